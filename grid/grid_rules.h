// The window rules of the grid that need no window: scroll bar ranges and
// positions, which lines and positions a scroll exposes, how far the grid
// scrolls to show its current cell, the hit test, the key table with the
// edge rule of the arrow keys, the choice of a list item for a cell text, the
// editor geometry, the drop-down width, the tool-tip escapes and the rules of
// the edit-data dialog. The window code measures and calls these; they are
// tested natively.
#pragma once

#include <string>
#include <vector>

#include "grid_data.h"

// Virtual-key codes the grid acts on (the system's values).
enum GridKey {
  GRID_KEY_ENTER = 0x0D,
  GRID_KEY_PAGE_UP = 0x21,
  GRID_KEY_PAGE_DOWN = 0x22,
  GRID_KEY_END = 0x23,
  GRID_KEY_HOME = 0x24,
  GRID_KEY_LEFT = 0x25,
  GRID_KEY_UP = 0x26,
  GRID_KEY_RIGHT = 0x27,
  GRID_KEY_DOWN = 0x28,
};

// ---- Scroll bars ------------------------------------------------------------

struct GridBarRange {
  bool shown = false;
  int max = 0;  // range 0 .. max
};

// Horizontal bar: hidden when the body's unscrolled right edge is left of the
// client width or the body has fewer than two positions; otherwise the range
// is positions - i for the first position i whose right edge reaches the
// client width (0 when none does).
GridBarRange GridHorzRange(const GridData& g, int client_width);
// Vertical bar: hidden when the body's unscrolled bottom is above the client
// height; otherwise lines - i for the first line i whose bottom reaches it.
GridBarRange GridVertRange(const GridData& g, int client_height);

// The position a bar takes when its range changes from 0 .. old_max to
// 0 .. new_max: trunc(first_visible / old_max * new_max), 0 when old_max is
// 0, kept within 0 .. new_max.
int GridProportionalPos(int first_visible, int old_max, int new_max);

// A scroll message's step: -1 for line up / page up, +1 for line down / page
// down, the difference to the current position for the thumb position; 0
// for thumb tracking and every other code (nothing moves).
enum GridScrollCode {
  GRID_SB_LINEUP = 0,
  GRID_SB_LINEDOWN = 1,
  GRID_SB_PAGEUP = 2,
  GRID_SB_PAGEDOWN = 3,
  GRID_SB_THUMBPOSITION = 4,
  GRID_SB_THUMBTRACK = 5,
};
int GridScrollStep(int code, int thumb_pos, int bar_pos);

// Whether a bar at bar_pos may move by d within 0 .. bar_max.
bool GridScrollAllowed(int bar_pos, int d, int bar_max);

// A span of lines or positions to repaint; empty when first > last. A last
// index at or beyond the block's count stands for the strip past its end.
struct GridSpan {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
};

// After the body has been scrolled by `amount` pixels (negative: contents
// moved up or left), the lines (vertical) or positions of the body whose
// scrolled extent meets the strip that came into view within the area
// [area_begin, area_end), widened by `before` and `after` indexes (4 and 2
// for lines, 2 and 2 for positions) and kept at or above 0. A strip past the
// last line gives the index of the line count (the strip below the block).
GridSpan GridExposedLines(const GridData& g, int amount, int area_begin, int area_end);
GridSpan GridExposedPositions(const GridData& g, int amount, int area_begin, int area_end);

// How far the grid scrolls to show the body's current cell inside the area
// from the body's unscrolled top-left corner to (client_width,
// client_height): the first visible line and position it reaches, clamped to
// the bars' maxima. The model's scroll state is left as it was. False when
// there is no current body cell.
bool GridShowCellTarget(GridData& g, int client_width, int client_height, int v_max, int h_max,
                        int* line, int* position);

// ---- Hit test ---------------------------------------------------------------

struct GridHit {
  int block = -1;  // GridBlockType, -1 when nothing was hit
  int line = 0;
  int position = 0;
};
// Tries corner, line headers, top header and body in that order; in a block
// walks the cells from its first visible line and position with their
// scrolled rectangles; the first cell whose horizontal span (edges included)
// holds x gives the position, the first whose vertical span holds y the line.
GridHit GridHitTest(GridData& g, int x, int y);

// With the header-click flag a header hit becomes a body cell: top header
// (body's current line, hit position), line headers (hit line, body's current
// position), corner (0, 0).
GridHit GridHeaderClickToBody(const GridData& g, const GridHit& hit);

// ---- Keys ---------------------------------------------------------------------

// The edge rule of the left and right arrows, judged on edit box 1001's text
// length and selection. Returns whether the key moves; updates the arms.
bool GridEdgeRuleMoves(int key, int text_length, int sel_start, int sel_end, int* left_arm,
                       int* right_arm);

// The cell of the current block that a key moves to (block's own indexes).
// False when the key does nothing in the current block or at its edge. The
// left and right arrows answer as if the edge rule allowed the move.
bool GridKeyTarget(GridData& g, int key, int* line, int* position);

// ---- In-place editors ---------------------------------------------------------

// The item a list chooses for a cell text: the item equal to the text; else
// the first item with the same leading number; else the item at the index
// of the text's leading number; -1 when none.
int GridChooseItem(const std::vector<std::string>& items, const char* text);

// Size of edit box 1001 over a cell of width w and height h whose text is
// text_width pixels wide.
struct GridSize {
  int width = 0;
  int height = 0;
};
GridSize GridEditBoxSize(int w, int h, int text_width, int cx_frame);

// Placement of a combo box over a cell of width w and height h.
struct GridComboSize {
  int width = 0;
  int item_height = 0;   // height of the selection field
  int total_height = 0;  // with the dropped list
};
GridComboSize GridComboPlacement(int w, int h, int cx_frame);

// New width of a dropped list, or -1 to leave it: only lists at most 100
// pixels wide are widened, to the widest item text plus two frames and the
// scroll bar, at most 100 pixels.
int GridDropListWidth(int list_width, int widest_text, int cx_frame, int cx_vscroll);

// The cell's tool-tip text with "\n", "\r", "\t" and "\\" turned into line
// feed, carriage return, tab and backslash; double-byte characters of the
// current code page pass whole.
std::string GridExpandEscapes(const char* text);

// Whether the grid's tip shows a cell's own text: its measured width is at
// least the cell width less the dialog frame.
bool GridTextClipped(int text_width, int cell_width, int cx_dlg_frame);

// ---- Edit-data dialog ---------------------------------------------------------

struct GridEditButtons {
  bool add = false;
  bool remove = false;
  bool replace = false;
  bool up = false;
  bool down = false;
  bool remove_all = false;
  bool sort = false;
};
// With n items, the selected index s (-1 none) and whether the edit holds text.
GridEditButtons GridEditDataButtons(int n, int s, bool has_text);

// The edit mode written back: check state 1 (ticked) gives 3 with items, else
// 1; 0 (clear) gives 2 with items, else 0; any other state keeps old_mode.
int GridEditDataMode(int check_state, int items, int old_mode);
