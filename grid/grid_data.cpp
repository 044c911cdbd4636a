/*
 * Builds the grid model and keeps its four cell blocks (corner, line headers, top header, body)
 * consistent. Build clamps the parameters, rejects layouts too large for int coordinates and lays
 * the blocks edge to edge. Whole-grid (col, row) indexes are split into a block and its (line,
 * position) by LocateW, and every whole-grid operation here goes through CellW. The body's current
 * cell is mirrored into the line headers' current line and the top header's current position, and
 * SelectInBlock reads those mirrors back. Line and position edits always change a header block and
 * the body together, then renumber the header when numbering is on.
 */
#include "grid_data.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "grid_text.h"

namespace {

// Largest pixel extent a built grid may reach, so that every later
// coordinate sum stays far inside the int range.
constexpr int64_t kMaxExtent = INT_MAX / 4;
constexpr int kMaxPositionWidth = 100000;

// Sets a block's type, position count, line height and background and empties its lines; the block
// holds no cells until Layout runs on it.
void PlaceBlock(GridCellBlock& b, GridBlockType type, int lines, int positions, int line_height,
                GridColor background) {
  b.type = type;
  b.positions = positions;
  b.line_height = line_height;
  b.background = background;
  b.lines.clear();
  (void)lines;  // the lines are made by Layout
}

}  // namespace

// A negative text height also gives the default; the frame height is added as given.
int GridDefaultLineHeight(int text_height, int frame_height) {
  if (text_height <= 0) return GRID_DEFAULT_LINE_HEIGHT;
  return text_height + frame_height;
}

// ---- Building ------------------------------------------------------------------

std::unique_ptr<GridData> GridData::Build(const GridBuildParams& p) {
  // Counts are clamped before any arithmetic, so the body is always built with at least one line
  // and one position and the fixed counts are never negative.
  int body_cols = std::max(1, p.body_cols);
  int body_rows = std::max(1, p.body_rows);
  int fixed_cols = std::max(0, p.fixed_cols);
  int fixed_rows = std::max(0, p.fixed_rows);
  // Line numbering adds a header position (a fixed row) and position numbering adds a header line
  // (a fixed col); the INT_MAX guard keeps the increment from overflowing.
  if (p.line_numbering && fixed_rows < INT_MAX) ++fixed_rows;
  if (p.position_numbering && fixed_cols < INT_MAX) ++fixed_cols;
  int lh = p.line_height > 0 ? p.line_height : GRID_DEFAULT_LINE_HEIGHT;

  // Lines stack downward at lh each and positions run across at 80 each, plus one spare position
  // and two line heights; the defaults (1+1 cols, 1+1 rows, lh 20) give height 40 and width
  // 3*80+40 = 280.
  int64_t height = (static_cast<int64_t>(fixed_cols) + body_cols) * lh;
  int64_t width = (static_cast<int64_t>(fixed_rows) + body_rows + 1) * GRID_POSITION_WIDTH +
                  2 * static_cast<int64_t>(lh);
  // A null result here means the layout is too large, not that memory ran out; callers get the
  // same null for both.
  if (height > kMaxExtent || width > kMaxExtent) return nullptr;

  try {
    // The constructor is private, so Build is the only way to get a model; bad_alloc from here or
    // from any vector below ends in the catch and returns null.
    std::unique_ptr<GridData> g(new GridData);
    g->no_focus = p.no_focus;

    PlaceBlock(g->corner, GRID_BLOCK_CORNER, fixed_cols, fixed_rows, lh, p.face_color);
    PlaceBlock(g->line_headers, GRID_BLOCK_LINE_HEADERS, body_cols, fixed_rows, lh, p.face_color);
    PlaceBlock(g->top_header, GRID_BLOCK_TOP_HEADER, fixed_cols, body_rows, lh, p.face_color);
    PlaceBlock(g->body, GRID_BLOCK_BODY, body_cols, body_rows, lh, p.window_color);
    g->line_headers.line_numbering = p.line_numbering ? 1 : 0;
    g->top_header.position_numbering = p.position_numbering ? 1 : 0;

    // Widths: 80 each; with line numbering the line headers' first position
    // is twice the line height wide (the corner keeps 80 there).
    std::vector<int> corner_w(static_cast<size_t>(fixed_rows), GRID_POSITION_WIDTH);
    std::vector<int> header_w = corner_w;
    if (p.line_numbering && !header_w.empty()) header_w[0] = 2 * lh;
    std::vector<int> body_w(static_cast<size_t>(body_rows), GRID_POSITION_WIDTH);

    // Blocks edge to edge: the corner at (0, 0), the line headers below it,
    // the top header right of it, the body right of and below the corner, or
    // right of the line headers, or below the top header.
    int corner_right = fixed_rows * GRID_POSITION_WIDTH;
    int corner_bottom = fixed_cols * lh;
    // The corner sits at (0, 0); the line headers start at the corner's bottom edge and the top
    // header at its right edge.
    g->corner.Layout(fixed_cols, 0, 0, corner_w);
    g->line_headers.Layout(body_cols, 0, corner_bottom, header_w);
    g->top_header.Layout(fixed_cols, corner_right, 0, body_w);
    int bx = 0, by = 0;
    GridRect r;
    // The body origin comes from the first block that has bounds. With fixed_cols 0 and fixed_rows
    // 1 the corner has no lines, so the body starts at the line headers' right edge (80) and their
    // top (0). With no header blocks at all it stays at (0, 0).
    if (g->corner.Bounds(&r)) {
      bx = r.right;
      by = r.bottom;
    } else if (g->line_headers.Bounds(&r)) {
      bx = r.right;
      by = r.top;
    } else if (g->top_header.Bounds(&r)) {
      bx = r.left;
      by = r.bottom;
    }
    g->body.Layout(body_cols, bx, by, body_w);

    // Numbering runs after Layout so that the numbers are written into cells that already exist.
    if (p.line_numbering) g->line_headers.RenumberLines();
    if (p.position_numbering) g->top_header.RenumberPositions();
    return g;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

GridData::~GridData() { Destroy(); }

// Every cell is emptied before its line vector is cleared, so item data and list texts are
// released through the cell. A second call finds no lines and only resets the fields again.
void GridData::Destroy() {
  h_bar_shown = v_bar_shown = 0;
  v_offset = h_offset = 0;
  setting_text = resize_guard = enter_flags = 0;
  copy_mark_line = copy_mark_position = -1;
  non_grid_pattern = no_focus = left_arm = right_arm = header_click = 0;
  current_block = GRID_BLOCK_BODY;
  for (GridCellBlock* b : {&corner, &top_header, &line_headers, &body}) {
    for (auto& line : b->lines)
      for (GridCell& c : line) c.Empty();
    b->lines.clear();
    b->positions = 0;
    b->current_line = b->current_position = 0;
    b->first_visible_line = b->first_visible_position = 0;
  }
  options.Clear();
  commands.Clear();
  line_types.Clear();
  colors.clear();
}

// ---- Lookup --------------------------------------------------------------------

GridCellBlock* GridData::Block(int type) {
  switch (type) {
    case GRID_BLOCK_CORNER: return &corner;
    case GRID_BLOCK_LINE_HEADERS: return &line_headers;
    case GRID_BLOCK_TOP_HEADER: return &top_header;
    case GRID_BLOCK_BODY: return &body;
    default: return nullptr;
  }
}

bool GridData::LocateW(int col, int row, GridCellRef* out) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return false;
  int fc = FixedCols(), fr = FixedRows();
  GridCellRef ref;
  if (col < fc) {
    ref = row < fr ? GridCellRef{&corner, col, row} : GridCellRef{&top_header, col, row - fr};
  } else {
    ref = row < fr ? GridCellRef{&line_headers, col - fc, row}
                   : GridCellRef{&body, col - fc, row - fr};
  }
  // The block is still asked for the cell, so a block with fewer cells than the counts suggest
  // gives false; out is written only on success.
  if (!ref.block->Cell(ref.line, ref.position)) return false;
  if (out) *out = ref;
  return true;
}

GridCell* GridData::CellW(int col, int row) {
  GridCellRef ref;
  return LocateW(col, row, &ref) ? ref.block->Cell(ref.line, ref.position) : nullptr;
}

GridCell* GridData::CurrentCell() {
  GridCellBlock* b = CurrentBlock();
  return b ? b->Cell(b->current_line, b->current_position) : nullptr;
}

// ---- Current cell ----------------------------------------------------------------

int GridData::CurrentColW() {
  GridCellBlock* b = CurrentBlock();
  if (!b) return 0;
  if (b->type == GRID_BLOCK_CORNER || b->type == GRID_BLOCK_TOP_HEADER) return b->current_line;
  return b->current_line + FixedCols();
}

int GridData::CurrentRowW() {
  GridCellBlock* b = CurrentBlock();
  if (!b) return 0;
  if (b->type == GRID_BLOCK_CORNER || b->type == GRID_BLOCK_LINE_HEADERS) return b->current_position;
  return b->current_position + FixedRows();
}

void GridData::SetCurrentBodyCell(int line, int position, int* old_line, int* old_position) {
  if (old_line) *old_line = body.current_line;
  if (old_position) *old_position = body.current_position;
  body.current_line = line;
  body.current_position = position;
  // The header mirrors are what SelectInBlock reads when a header cell is chosen, so they must
  // follow every body move.
  line_headers.current_line = line;
  top_header.current_position = position;
}

bool GridData::SelectInBlock(int type, int a, int b, int* body_line, int* body_position) {
  int l, p;
  switch (type) {
    case GRID_BLOCK_BODY:
      l = a;
      p = b;
      break;
    case GRID_BLOCK_TOP_HEADER:
      l = line_headers.current_line;
      p = b;
      break;
    case GRID_BLOCK_LINE_HEADERS:
      l = a;
      p = top_header.current_position;
      break;
    case GRID_BLOCK_CORNER:
      l = body.current_line;
      p = body.current_position;
      break;
    default:
      return false;
  }
  // An unknown type has already returned above, so current_block only ever holds one of the four
  // block types. The body's own current cell is left for the caller's SetCurrentBodyCell.
  current_block = static_cast<GridBlockType>(type);
  if (type != GRID_BLOCK_BODY) {
    GridCellBlock* blk = Block(type);
    blk->current_line = a;
    blk->current_position = b;
  }
  if (body_line) *body_line = l;
  if (body_position) *body_position = p;
  return true;
}

// ---- Geometry and scrolling ----------------------------------------------------

GridRect GridData::ScrolledRect(int type, const GridRect& r) const {
  GridRect s = r;
  // Offsets are 0 or negative, so adding them moves cells left and up; the corner never moves. For
  // example, h_offset -160 puts a body cell at left 240 on screen at 80.
  if (type == GRID_BLOCK_BODY || type == GRID_BLOCK_TOP_HEADER) {
    s.left += h_offset;
    s.right += h_offset;
  }
  if (type == GRID_BLOCK_BODY || type == GRID_BLOCK_LINE_HEADERS) {
    s.top += v_offset;
    s.bottom += v_offset;
  }
  return s;
}

int GridData::SetFirstVisibleLine(int k) {
  if (k < 0) k = 0;
  body.first_visible_line = k;
  line_headers.first_visible_line = k;
  int old = v_offset;
  GridRect r;
  const GridCell* first = body.Cell(0, 0);
  int ref = top_header.Bounds(&r) ? r.bottom : (first ? first->rect.top : 0);
  // Only the target is clamped to the last line; first_visible_line keeps k. When the body has no
  // cell there, the offset falls back to 0.
  const GridCell* target = body.Cell(std::min(k, BodyCols() - 1), 0);
  v_offset = target ? -(target->rect.top - ref) : 0;
  return v_offset - old;
}

int GridData::SetFirstVisiblePosition(int k) {
  if (k < 0) k = 0;
  body.first_visible_position = k;
  top_header.first_visible_position = k;
  int old = h_offset;
  GridRect r;
  const GridCell* first = body.Cell(0, 0);
  int ref = line_headers.Bounds(&r) ? r.right : (first ? first->rect.left : 0);
  const GridCell* target = body.Cell(0, std::min(k, BodyRows() - 1));
  h_offset = target ? -(target->rect.left - ref) : 0;
  return h_offset - old;
}

// In each whole-grid line, the cell at position r gets width w and every later cell keeps its own
// width but is moved to start at its predecessor's right edge. With 80-wide cells at 80, 160 and
// 240, setting r = 1 to 120 gives [160, 280) and [280, 360). A missing cell stops the shift for
// that line.
int GridData::SetPositionWidth(int r, int w) {
  w = std::clamp(w, 0, kMaxPositionWidth);
  for (int col = 0; col < ColCount(); ++col) {
    GridCell* prev = CellW(col, r);
    if (!prev) continue;
    prev->rect.right = prev->rect.left + w;
    for (int row = r + 1; row < RowCount(); ++row) {
      GridCell* c = CellW(col, row);
      if (!c) break;
      int width = c->rect.Width();
      c->rect.left = prev->rect.right;
      c->rect.right = c->rect.left + width;
      prev = c;
    }
  }
  return ColCount();
}

// ---- Lines and positions ---------------------------------------------------------

int GridData::InsertLine(int i) {
  // i must exist in both blocks, so inserting can never add a new last line; AppendLine does that.
  if (i < 0 || i >= line_headers.LineCount() || i >= body.LineCount()) return 0;
  try {
    line_headers.ReserveLine();
    body.ReserveLine();
    // Both new lines are made before either PutLine, so the two blocks are changed together at the
    // end of the try block. A bad_alloc in any step inside it returns 0.
    std::vector<GridCell> header_line = line_headers.NewLine(i);
    std::vector<GridCell> body_line = body.NewLine(i);
    line_headers.PutLine(i, std::move(header_line));
    body.PutLine(i, std::move(body_line));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (line_headers.line_numbering) line_headers.RenumberLines();
  return 1;
}

int GridData::AppendLine() {
  // AppendLine needs at least one existing line in each block and leaves any header numbers
  // unchanged.
  if (line_headers.lines.empty() || body.lines.empty()) return 0;
  try {
    line_headers.ReserveLine();
    body.ReserveLine();
    std::vector<GridCell> header_line = line_headers.NewLine(line_headers.LineCount());
    std::vector<GridCell> body_line = body.NewLine(body.LineCount());
    line_headers.PutLine(line_headers.LineCount(), std::move(header_line));
    body.PutLine(body.LineCount(), std::move(body_line));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int GridData::DeleteLine(int i) {
  if (i < 0 || i >= line_headers.LineCount() || i >= body.LineCount()) return 0;
  line_headers.DeleteLine(i);
  body.DeleteLine(i);
  if (line_headers.line_numbering) line_headers.RenumberLines();
  return 1;
}

int GridData::InsertPosition(int j, bool after) {
  if (j < 0 || j >= top_header.positions || j >= body.positions) return 0;
  // Only the reservations are inside the catch. After they succeed, both blocks insert the
  // position.
  try {
    top_header.ReservePosition();
    body.ReservePosition();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  top_header.InsertPosition(j, after);
  body.InsertPosition(j, after);
  if (top_header.position_numbering) top_header.RenumberPositions();
  return 1;
}

int GridData::DeletePosition(int j) {
  if (j < 0 || j >= top_header.positions || j >= body.positions) return 0;
  top_header.DeletePosition(j);
  body.DeletePosition(j);
  if (top_header.position_numbering) top_header.RenumberPositions();
  return 1;
}

// ---- Cells ------------------------------------------------------------------------

int GridData::CopyCell(int src_col, int src_row, int dst_col, int dst_row) {
  GridCell* a = CellW(src_col, src_row);
  GridCell* b = CellW(dst_col, dst_row);
  if (!a || !b) return 0;
  try {
    // A bad_alloc from the copy gives 0.
    b->CopyFrom(*a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void GridData::InheritLineModes(int c) {
  if (c < 0 || c >= ColCount()) return;
  int from = -1;  // -1: mode 1
  // The first line (c = 0) gets the default box mode. Most lines copy the line before them. The
  // first body line (c == FixedCols()) copies the line after it instead, so it takes a body mode
  // rather than a header's. With FixedCols 1, c = 1 copies col 2, or falls back to the box mode
  // when col 2 does not exist.
  if (c <= 0) {
    from = -1;
  } else if (c != FixedCols()) {
    from = c - 1;
  } else if (c + 1 < ColCount()) {
    from = c + 1;
  }
  for (int row = 0; row < RowCount(); ++row) {
    GridCell* cell = CellW(c, row);
    if (!cell) continue;
    const GridCell* src = from >= 0 ? CellW(from, row) : nullptr;
    cell->edit_mode = src ? src->edit_mode : GRID_EDIT_BOX;
  }
}

void GridData::InheritPositionModes(int r, int m) {
  if (r < 0 || r >= RowCount()) return;
  int from = -1;
  if (r <= 0) {
    from = -1;
  } else if (r != FixedRows()) {
    from = r - 1;
  } else if (r + 1 < RowCount()) {
    from = r + 1;
  }
  for (int col = 0; col < ColCount(); ++col) {
    GridCell* cell = CellW(col, r);
    if (!cell) continue;
    const GridCell* src = from >= 0 ? CellW(col, from) : nullptr;
    int mode = src ? src->edit_mode : GRID_EDIT_BOX;
    // The extra bits m go only to cells in lines at or past FixedCols() (line headers and body).
    // With m = 4 and an inherited mode 1, those cells get 5, while corner and top header cells get
    // 1.
    cell->edit_mode = col < FixedCols() ? mode : (mode | m);
  }
}

int GridData::SetLineEditMode(int col, int mode) {
  if (col < 0 || col >= ColCount()) return 0;
  // Starting at FixedRows() leaves the header positions of the line unchanged; SetPositionEditMode
  // skips header lines in the same way.
  for (int row = FixedRows(); row < RowCount(); ++row) {
    if (GridCell* c = CellW(col, row)) c->edit_mode = mode;
  }
  return 1;
}

int GridData::SetPositionEditMode(int row, int mode) {
  if (row < 0 || row >= RowCount()) return 0;
  for (int col = FixedCols(); col < ColCount(); ++col) {
    if (GridCell* c = CellW(col, row)) c->edit_mode = mode;
  }
  return 1;
}
