/*
 * Holds the window-side rules that read a GridData and window measurements and return plain
 * values. They cover scroll-bar ranges and steps, the strips exposed by a scroll, the first line
 * and position that bring the current cell into view, hit tests, key and edge-arming decisions,
 * in-place editor sizes, escape expansion and the edit-data dialog's button and mode choices. Cell
 * rectangles are unscrolled, so functions that compare against the client area add v_offset and
 * h_offset themselves or through ScrolledRect. GridShowCellTarget moves the model's first visible
 * line and position while it searches and sets them back from their saved values before returning.
 */
#include "grid_rules.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "kr_port.h"
#include "grid_text.h"

// ---- Scroll bars ------------------------------------------------------------

GridBarRange GridHorzRange(const GridData& g, int client_width) {
  GridBarRange out;
  const GridCellBlock& b = g.body;
  GridRect r;
  // The horizontal bar appears only with at least two positions and when the body's right edge
  // reaches the client width. Max is the count of positions from the first one that reaches that
  // width. With right edges 160, 240, 320, 400 and 480 and a width of 300, i = 2 and max = 3.
  if (!b.Bounds(&r) || b.positions < 2 || r.right < client_width) return out;
  out.shown = true;
  for (int i = 0; i < b.positions; ++i) {
    const GridCell* c = b.Cell(0, i);
    if (c && c->rect.right >= client_width) {
      out.max = b.positions - i;
      break;
    }
  }
  return out;
}

GridBarRange GridVertRange(const GridData& g, int client_height) {
  GridBarRange out;
  const GridCellBlock& b = g.body;
  GridRect r;
  if (!b.Bounds(&r) || r.bottom < client_height) return out;
  out.shown = true;
  for (int i = 0; i < b.LineCount(); ++i) {
    const GridCell* c = b.Cell(i, 0);
    if (c && c->rect.bottom >= client_height) {
      out.max = b.LineCount() - i;
      break;
    }
  }
  return out;
}

int GridProportionalPos(int first_visible, int old_max, int new_max) {
  // A zero old range gives position 0. Otherwise the position is scaled: first_visible 3 of 6 onto
  // 4 gives 2. The result is kept in 0 .. new_max, and a negative new_max gives 0.
  if (old_max == 0) return 0;
  double v = static_cast<double>(first_visible) / old_max * new_max;
  int p = v >= INT_MAX ? INT_MAX : (v <= INT_MIN ? INT_MIN : static_cast<int>(v));
  return std::clamp(p, 0, std::max(0, new_max));
}

int GridScrollStep(int code, int thumb_pos, int bar_pos) {
  switch (code) {
    case GRID_SB_LINEUP:
    // Page keys move by one, the same as line keys; the thumb gives the full distance.
    case GRID_SB_PAGEUP: return -1;
    case GRID_SB_LINEDOWN:
    case GRID_SB_PAGEDOWN: return 1;
    case GRID_SB_THUMBPOSITION: return thumb_pos - bar_pos;
    default: return 0;
  }
}

bool GridScrollAllowed(int bar_pos, int d, int bar_max) {
  // The sum is taken in long long so that bar_pos + d cannot overflow before the range test.
  long long p = static_cast<long long>(bar_pos) + d;
  return p >= 0 && p <= bar_max;
}

namespace {

// Indexes of the body's lines (vertical) or positions whose scrolled extent
// meets [s0, s1).
GridSpan ExposedSpan(const GridData& g, bool vertical, int amount, int a0, int a1, int before,
                     int after) {
  GridSpan span;
  if (amount == 0 || a1 <= a0) return span;
  int s0, s1;
  // A negative amount moved content up or left, so the new strip is the last |amount| pixels of
  // the area. With area [40, 400) and amount -60, the strip is [340, 400). A positive amount
  // exposes the first pixels instead.
  if (amount < 0) {
    s0 = std::max(a0, a1 + amount);
    s1 = a1;
  } else {
    s0 = a0;
    s1 = std::min(a1, a0 + amount);
  }
  const GridCellBlock& b = g.body;
  int count = vertical ? b.LineCount() : b.positions;
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i) {
    const GridCell* c = vertical ? b.Cell(i, 0) : b.Cell(0, i);
    if (!c) continue;
    // Cells are tested at their scrolled place using the current offsets, so the offsets must
    // already hold the new scroll.
    int lo = vertical ? c->rect.top + g.v_offset : c->rect.left + g.h_offset;
    int hi = vertical ? c->rect.bottom + g.v_offset : c->rect.right + g.h_offset;
    if (hi > s0 && lo < s1) {
      if (first < 0) first = i;
      last = i;
    }
  }
  // When no cell meets the strip, first and last are both count (one past the last index). An
  // empty body gives 0.
  if (first < 0) {
    // Only the strip past the block came into view.
    first = last = count;
  } else {
    // The strip may also reach past the last index.
    const GridCell* c = vertical ? b.Cell(count - 1, 0) : b.Cell(0, count - 1);
    int end = c ? (vertical ? c->rect.bottom + g.v_offset : c->rect.right + g.h_offset) : 0;
    if (end < s1) last = count;
  }
  // The span is widened by the margins (4 before and 2 after for lines, 2 each for positions), so
  // last may lie past the last index.
  span.first = std::max(0, first - before);
  span.last = last + after;
  return span;
}

}  // namespace

GridSpan GridExposedLines(const GridData& g, int amount, int area_begin, int area_end) {
  return ExposedSpan(g, true, amount, area_begin, area_end, 4, 2);
}

GridSpan GridExposedPositions(const GridData& g, int amount, int area_begin, int area_end) {
  return ExposedSpan(g, false, amount, area_begin, area_end, 2, 2);
}

bool GridShowCellTarget(GridData& g, int client_width, int client_height, int v_max, int h_max,
                        int* line, int* position) {
  GridCellBlock& b = g.body;
  const GridCell* cell = b.Cell(b.current_line, b.current_position);
  const GridCell* origin = b.Cell(0, 0);
  if (!cell || !origin) return false;
  const int area_left = origin->rect.left, area_top = origin->rect.top;
  const int save_line = b.first_visible_line, save_pos = b.first_visible_position;
  const GridRect cr = cell->rect;
  int fl = save_line, fp = save_pos;

  if (cr.Height() <= client_height - area_top) {
    // Bounded: the loop ends at the latest when the value leaves the range.
    while (fl >= 0 && fl <= v_max) {
      int top = cr.top + g.v_offset, bottom = cr.bottom + g.v_offset;
      int step = top < area_top ? -1 : (bottom > client_height ? 1 : 0);
      if (step == 0) break;
      fl += step;
      g.SetFirstVisibleLine(fl);
    }
  }
  if (cr.Width() <= client_width - area_left) {
    while (fp >= 0 && fp <= h_max) {
      int left = cr.left + g.h_offset, right = cr.right + g.h_offset;
      int step = left < area_left ? -1 : (right > client_width ? 1 : 0);
      if (step == 0) break;
      fp += step;
      g.SetFirstVisiblePosition(fp);
    }
  }
  // The model's first visible line and position are set back from the saved values, so only the
  // outputs carry the result.
  g.SetFirstVisibleLine(save_line);
  g.SetFirstVisiblePosition(save_pos);
  *line = std::clamp(fl, 0, std::max(0, v_max));
  *position = std::clamp(fp, 0, std::max(0, h_max));
  return true;
}

// ---- Hit test ---------------------------------------------------------------

GridHit GridHitTest(GridData& g, int x, int y) {
  static const int kOrder[] = {GRID_BLOCK_CORNER, GRID_BLOCK_LINE_HEADERS, GRID_BLOCK_TOP_HEADER,
                               GRID_BLOCK_BODY};
  // Blocks are tried corner first and the body last. Within a block, the position comes from any
  // cell whose x-range holds x and the line from any cell whose y-range holds y. Edges are
  // inclusive, so a point on a shared edge goes to the lower index. A block where only one of them
  // matches gives no hit, and the search moves on.
  for (int type : kOrder) {
    GridCellBlock* b = g.Block(type);
    int line = -1, pos = -1;
    for (int l = std::max(0, b->first_visible_line); l < b->LineCount(); ++l) {
      for (int p = std::max(0, b->first_visible_position); p < b->positions; ++p) {
        const GridCell* c = b->Cell(l, p);
        if (!c) continue;
        GridRect r = g.ScrolledRect(type, c->rect);
        if (pos < 0 && r.left <= x && x <= r.right) pos = p;
        if (line < 0 && r.top <= y && y <= r.bottom) line = l;
        if (line >= 0 && pos >= 0) return GridHit{type, line, pos};
      }
    }
  }
  return GridHit{};
}

GridHit GridHeaderClickToBody(const GridData& g, const GridHit& hit) {
  switch (hit.block) {
    // A top header click keeps the body's current line and a line header click keeps its position;
    // the corner goes to body cell (0, 0).
    case GRID_BLOCK_TOP_HEADER: return GridHit{GRID_BLOCK_BODY, g.body.current_line, hit.position};
    case GRID_BLOCK_LINE_HEADERS:
      return GridHit{GRID_BLOCK_BODY, hit.line, g.body.current_position};
    case GRID_BLOCK_CORNER: return GridHit{GRID_BLOCK_BODY, 0, 0};
    default: return hit;
  }
}

// ---- Keys ---------------------------------------------------------------------

bool GridEdgeRuleMoves(int key, int text_length, int sel_start, int sel_end, int* left_arm,
                       int* right_arm) {
  // With empty text the caret leaves at once. Otherwise the caret must sit at the text's edge and
  // the key must be pressed there twice: the first press only arms it, the second moves and
  // disarms it. Other keys always move.
  if (text_length <= 0) return true;
  if (key == GRID_KEY_LEFT) {
    if (sel_start > 0) return false;
    if (!*left_arm) {
      *left_arm = 1;
      return false;
    }
    *left_arm = 0;
    return true;
  }
  if (key == GRID_KEY_RIGHT) {
    if (sel_end < text_length) return false;
    if (!*right_arm) {
      *right_arm = 1;
      return false;
    }
    *right_arm = 0;
    return true;
  }
  return true;
}

bool GridKeyTarget(GridData& g, int key, int* line, int* position) {
  GridCellBlock* b = g.CurrentBlock();
  if (!b) return false;
  const int l = b->current_line, p = b->current_position;
  const int last_line = b->LineCount() - 1, last_pos = b->positions - 1;
  // The corner allows neither direction, so every key gives false there. Line headers move only
  // vertically and the top header only horizontally.
  const bool lines_move = b->type == GRID_BLOCK_BODY || b->type == GRID_BLOCK_LINE_HEADERS;
  const bool positions_move = b->type == GRID_BLOCK_BODY || b->type == GRID_BLOCK_TOP_HEADER;
  int nl = l, np = p;
  switch (key) {
    case GRID_KEY_PAGE_UP:
      if (!lines_move) return false;
      // Page Up and Page Down jump to the first and last line, not by a page; line and position
      // are written only when true is returned.
      nl = 0;
      break;
    case GRID_KEY_PAGE_DOWN:
      if (!lines_move) return false;
      nl = last_line;
      break;
    case GRID_KEY_HOME:
      if (!positions_move) return false;
      np = 0;
      break;
    case GRID_KEY_END:
      if (!positions_move) return false;
      np = last_pos;
      break;
    case GRID_KEY_UP:
      if (!lines_move || l <= 0) return false;
      nl = l - 1;
      break;
    case GRID_KEY_DOWN:
      if (!lines_move || l >= last_line) return false;
      nl = l + 1;
      break;
    case GRID_KEY_LEFT:
      if (!positions_move || p <= 0) return false;
      np = p - 1;
      break;
    case GRID_KEY_RIGHT:
      if (!positions_move || p >= last_pos) return false;
      np = p + 1;
      break;
    default:
      return false;
  }
  *line = nl;
  *position = np;
  return true;
}

// ---- In-place editors ---------------------------------------------------------

int GridChooseItem(const std::vector<std::string>& items, const char* text) {
  // Items are matched in three steps: an exact text match, then the first item with the same
  // leading number, then the number used as an index. With items "1 Red" and "2 Green", the text
  // "2" picks index 1 by its leading number.
  const char* t = text ? text : "";
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i)
    if (items[i] == t) return i;
  int number = GridLeadingNumber(t);
  for (int i = 0; i < n; ++i)
    if (GridLeadingNumber(items[i].c_str()) == number) return i;
  return number >= 0 && number < n ? number : -1;
}

GridSize GridEditBoxSize(int w, int h, int text_width, int cx_frame) {
  GridSize s;
  s.height = h - 2;
  s.width = w - cx_frame / 2;
  // With w 80 and frame 4 the box is 78 wide; text 74 pixels wide reaches 78 - 4, so the box
  // becomes 74 + 8 = 82.
  if (text_width >= s.width - cx_frame) s.width = text_width + 2 * cx_frame;
  return s;
}

GridComboSize GridComboPlacement(int w, int h, int cx_frame) {
  GridComboSize s;
  s.item_height = h - 8;
  s.width = std::max(w - cx_frame / 3, 40);
  // The drop-down is ten items tall: h 20 gives item height 12 and total height 120.
  s.total_height = 10 * (h - 8);
  return s;
}

int GridDropListWidth(int list_width, int widest_text, int cx_frame, int cx_vscroll) {
  // -1 means the width is left as it is: either the list is already wider than 100 or it already
  // fits. Otherwise the needed width is capped at 100. For example, list 60, text 70, frame 4 and
  // scroll bar 17 gives 95.
  if (list_width > 100) return -1;
  int need = widest_text + 2 * cx_frame + cx_vscroll;
  if (need < list_width) return -1;
  return std::min(need, 100);
}

std::string GridExpandEscapes(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p;) {
    // A byte that kr_is_lead_byte accepts is copied with its following byte, so that second byte
    // is never read as a backslash. An unknown escape keeps its backslash, and the next character
    // is copied on the next turn.
    if (kr_is_lead_byte(*p) && p[1]) {
      out.append(p, 2);
      p += 2;
      continue;
    }
    if (*p == '\\') {
      char c = p[1];
      char r = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == '\\' ? '\\' : 0;
      if (r) {
        out.push_back(r);
        p += 2;
        continue;
      }
    }
    out.push_back(*p++);
  }
  return out;
}

bool GridTextClipped(int text_width, int cell_width, int cx_dlg_frame) {
  // Text counts as clipped once it comes within one dialog frame of the cell width, not only when
  // it overflows it.
  return text_width >= cell_width - cx_dlg_frame;
}

// ---- Edit-data dialog ---------------------------------------------------------

GridEditButtons GridEditDataButtons(int n, int s, bool has_text) {
  GridEditButtons b;
  // Without typed text, only Remove All and Sort are offered, and both need a non-empty list. With
  // text, Add is always on and the others follow n and the selection s. With n 3 and s 2, Up is on
  // and Down is off.
  if (!has_text) {
    b.remove_all = n > 0;
    b.sort = n > 0;
    return b;
  }
  b.add = true;
  if (n >= 1) {
    b.remove = s >= 0;
    b.replace = s >= 0;
    b.remove_all = true;
  }
  if (n >= 2) {
    b.up = s > 0;
    b.down = s >= 0 && s < n - 1;
    b.sort = true;
  }
  return b;
}

int GridEditDataMode(int check_state, int items, int old_mode) {
  // The checked state gives a combo (editable) or a plain box, and the unchecked state gives a
  // drop list or no editor, depending on whether there are items. Any other state keeps the old
  // mode.
  if (check_state == 1) return items > 0 ? GRID_EDIT_COMBO : GRID_EDIT_BOX;
  if (check_state == 0) return items > 0 ? GRID_EDIT_DROPLIST : GRID_EDIT_NONE;
  return old_mode;
}
