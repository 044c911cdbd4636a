/*
 * Implements the cell operations and the structural edits of a block held as a vector of lines,
 * each a vector of cells with pixel rectangles. Edits keep the rectangles gap-free: a line insert
 * or delete shifts the lines below by a height, and a position insert or delete shifts the later
 * cells of every line by a width. Line inserts run in three steps: NewLine builds the line without
 * touching the block, ReserveLine preallocates, then PutLine inserts without allocating. If
 * allocation throws, the block is unchanged. New cells come from FreshCell, so they take the
 * block's background.
 */
#include "grid_cell.h"

#include <algorithm>

#include "grid_text.h"

// ---- GridCell ---------------------------------------------------------------

void GridCell::SetText(const char* s) { text = GridClampText(s); }

void GridCell::SetToolTipText(const char* s) { tool_tip_text = GridClampText(s); }

void GridCell::Empty() {
  list_texts.Clear();
  item_data.Release();
  text.clear();
  tool_tip_text.clear();
}

void GridCell::CopyFrom(GridCell& src) {
  // Without this guard, list_texts.Clear() below would empty src's list before it is read.
  if (&src == this) return;
  edit_mode = src.edit_mode;
  sel_list_type = src.sel_list_type;
  bg_color = src.bg_color;
  sub_cell_status = src.sub_cell_status;
  text_color = src.text_color;
  item_data.CopyFrom(src.item_data);
  text = src.text;
  tool_tip_text = src.tool_tip_text;
  list_texts.Clear();
  // MoveFirst returns false on an empty list; the do-while appends Current before each MoveNext,
  // so the first item is kept.
  if (src.list_texts.MoveFirst()) {
    do {
      list_texts.Append(src.list_texts.Current());
    } while (src.list_texts.MoveNext());
  }
}

// ---- GridCellBlock ------------------------------------------------------------

GridCell* GridCellBlock::Cell(int line, int position) {
  // A line shorter than positions also yields null for its missing cells.
  if (line < 0 || line >= LineCount() || position < 0 || position >= positions) return nullptr;
  std::vector<GridCell>& l = lines[line];
  return position < static_cast<int>(l.size()) ? &l[position] : nullptr;
}

const GridCell* GridCellBlock::Cell(int line, int position) const {
  // Shares the bounds checks of the non-const overload.
  return const_cast<GridCellBlock*>(this)->Cell(line, position);
}

bool GridCellBlock::Bounds(int line, int position, GridRect* out) const {
  // HasCells must hold first: with no lines, LineCount() - 1 is -1 and std::clamp's upper bound
  // would fall below its lower one.
  if (!HasCells() || !out) return false;
  // Example: with 3 lines of 2 positions, Bounds(10, 5) clamps to the cell (2, 1).
  line = std::clamp(line, 0, LineCount() - 1);
  position = std::clamp(position, 0, positions - 1);
  const GridCell* first = Cell(0, 0);
  const GridCell* last = Cell(line, position);
  if (!first || !last) return false;
  out->left = first->rect.left;
  out->top = first->rect.top;
  out->right = last->rect.right;
  out->bottom = last->rect.bottom;
  return true;
}

GridCell GridCellBlock::FreshCell() const {
  GridCell c;
  c.bg_color = background;
  return c;
}

void GridCellBlock::Layout(int count, int x, int y, const std::vector<int>& widths) {
  lines.clear();
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::vector<GridCell> line;
    line.reserve(static_cast<size_t>(positions));
    int left = x;
    for (int p = 0; p < positions; ++p) {
      GridCell c = FreshCell();
      int w = p < static_cast<int>(widths.size()) ? widths[p] : GRID_POSITION_WIDTH;
      c.rect = {left, y + i * line_height, left + w, y + (i + 1) * line_height};
      left += w;
      line.push_back(std::move(c));
    }
    lines.push_back(std::move(line));
  }
}

void GridCellBlock::ReserveLine() { lines.reserve(lines.size() + 1); }

void GridCellBlock::ReservePosition() {
  for (auto& line : lines) line.reserve(static_cast<size_t>(positions) + 1);
}

std::vector<GridCell> GridCellBlock::NewLine(int i) const {
  std::vector<GridCell> line;
  // Returns an empty line for an index outside 0..LineCount.
  if (i < 0 || i > LineCount()) return line;
  line.reserve(static_cast<size_t>(positions));
  if (i < LineCount()) {
    for (const GridCell& displaced : lines[i]) {
      GridCell c = FreshCell();
      c.rect = displaced.rect;
      line.push_back(std::move(c));
    }
    return line;
  }
  GridRect bounds;
  // Bounds is false for a block without cells, so an append needs at least one line to copy its
  // height and widths.
  if (!Bounds(&bounds)) return line;
  const std::vector<GridCell>& first = lines[0];
  int height = first[0].rect.Height();
  int left = bounds.left;
  for (int p = 0; p < positions; ++p) {
    GridCell c = FreshCell();
    int w = first[p].rect.Width();
    c.rect = {left, bounds.bottom, left + w, bounds.bottom + height};
    left += w;
    line.push_back(std::move(c));
  }
  if (line_numbering) line[0].text = GridFormatInt(LineCount() + 1);
  return line;
}

void GridCellBlock::PutLine(int i, std::vector<GridCell> line) noexcept {
  // Lines are shifted before the insert, so the new line, which already holds its final
  // rectangles, is not moved.
  for (int k = i; k < LineCount(); ++k) {
    for (GridCell& c : lines[k]) {
      c.rect.top += line_height;
      c.rect.bottom += line_height;
    }
  }
  lines.insert(lines.begin() + i, std::move(line));
}

bool GridCellBlock::AppendLine() {
  // With no lines, NewLine could not size the line.
  if (lines.empty()) return false;
  std::vector<GridCell> line = NewLine(LineCount());
  ReserveLine();
  PutLine(LineCount(), std::move(line));
  return true;
}

bool GridCellBlock::InsertLine(int i) {
  if (i < 0 || i >= LineCount()) return false;
  std::vector<GridCell> line = NewLine(i);
  ReserveLine();
  PutLine(i, std::move(line));
  return true;
}

bool GridCellBlock::DeleteLine(int i) {
  if (i < 0 || i >= LineCount()) return false;
  // The only line is emptied instead of removed, so the block keeps at least one line.
  if (LineCount() == 1) {
    for (GridCell& c : lines[0]) c.Empty();
    return true;
  }
  // The height is read before the erase, because the lines below move up by it.
  int height = lines[i].empty() ? 0 : lines[i][0].rect.Height();
  for (GridCell& c : lines[i]) c.Empty();
  lines.erase(lines.begin() + i);
  for (int k = i; k < LineCount(); ++k) {
    for (GridCell& c : lines[k]) {
      c.rect.top -= height;
      c.rect.bottom -= height;
    }
  }
  // Keeps the current line inside the shortened block.
  current_line = std::min(current_line, LineCount() - 1);
  return true;
}

bool GridCellBlock::InsertPosition(int j, bool after) {
  if (j < 0 || j >= positions) return false;
  ReservePosition();
  int at = after ? j + 1 : j;
  for (std::vector<GridCell>& line : lines) {
    // The new cell is one standard position wide and every later cell moves
    // right by that width, so the line stays gap-free whatever the
    // neighbour's width.
    const GridRect next_to = line[j].rect;
    GridCell c = FreshCell();
    int left = after ? next_to.right : next_to.left;
    c.rect = {left, next_to.top, left + GRID_POSITION_WIDTH, next_to.bottom};
    for (size_t k = static_cast<size_t>(at); k < line.size(); ++k) {
      line[k].rect.left += GRID_POSITION_WIDTH;
      line[k].rect.right += GRID_POSITION_WIDTH;
    }
    line.insert(line.begin() + at, std::move(c));
  }
  ++positions;
  return true;
}

bool GridCellBlock::DeletePosition(int j) {
  if (j < 0 || j >= positions) return false;
  if (positions == 1) {
    for (std::vector<GridCell>& line : lines) line[0].Empty();
    return true;
  }
  // The width of the first line's cell is used for every line.
  int width = lines.empty() ? 0 : lines[0][j].rect.Width();
  for (std::vector<GridCell>& line : lines) {
    line[j].Empty();
    line.erase(line.begin() + j);
    for (size_t k = static_cast<size_t>(j); k < line.size(); ++k) {
      line[k].rect.left -= width;
      line[k].rect.right -= width;
    }
  }
  --positions;
  // Keeps the current position inside the narrowed block.
  current_position = std::min(current_position, positions - 1);
  return true;
}

void GridCellBlock::RenumberLines() {
  // Without a position, lines[i][0] would not exist.
  if (positions <= 0) return;
  for (int i = 0; i < LineCount(); ++i) lines[i][0].text = GridFormatInt(i + 1);
}

void GridCellBlock::RenumberPositions() {
  if (lines.empty()) return;
  for (int p = 0; p < positions; ++p) lines[0][p].text = GridFormatInt(p + 1);
}
