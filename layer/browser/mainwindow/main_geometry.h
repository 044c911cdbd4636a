// Geometry of the catalog browser's main dialog, without the platform: where
// the panes and splitter bars go for each layout type, how the splitters
// follow a size change and mirror on a layout swap, and how a splitter drag
// bar is centred on the mouse and kept inside its limits.
#pragma once

namespace krbrowser {

// Edges as in a window rectangle.
struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Edges&) const = default;
};

// A window's place: origin and size as given to a move.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Place&) const = default;
};

struct MainPanes {
  Place catalog;         // catalog dialog
  Place data_list;       // parts data list
  Place view_container;  // view container
  Place command_panel;   // the strip at the right
  Place bar_v;           // vertical splitter bar
  Place bar_h;           // horizontal splitter bar
};

constexpr int kCommandPanelWidth = 80;
constexpr int kLayoutTypes = 6;

// The splitter bars' thickness from the system frame size.
int SplitterBarSize(int frame_size);

// The panes for layout type 0..5 (any other type lays out as 0) in the
// client area `c` (its top already below a toolbar), with the vertical bar's
// left edge at c.left + x, the horizontal bar's top edge at y and bars bx
// wide and by high.
MainPanes LayoutMainPanes(int type, const Edges& c, int x, int y, int bx, int by);

// The splitters of a new main dialog from the saved ones: a missing (0),
// negative or too large saved position gives a third of the client size.
void InitialSplitters(int saved_x, int saved_y, int width, int height, int* x, int* y);

// Proportional resizing: the splitters follow the client area from `last` to
// `now`; the vertical one stays at least 90 pixels from the left edge, the
// horizontal one at least 60 below the top and at most 90 above the bottom.
// A zero `last` edge leaves that splitter where it is.
void FollowClientSize(const Edges& last, const Edges& now, double* x, double* y);

// The splitter state of a main dialog between size changes.
struct SplitterState {
  double x = 0, y = 0;  // splitter positions, unrounded
  Edges last;           // client area at the previous size change
  bool ready = false;   // laid out once: size changes move the splitters
  bool locked = false;  // re-parenting: size changes are ignored
};
// A size change to `now`: false (nothing changes) while locked or for a
// client area without width or height; otherwise the splitters follow when
// the dialog is ready (*lay_out tells), and `now` becomes the last area.
bool FollowResize(SplitterState* s, const Edges& now, bool* lay_out);

// Mirroring the splitters when the layout type is swapped: `panel_right` is
// the command panel's client width.
double FlipSplitterX(double x, int client_right, int panel_right);
double FlipSplitterY(double y, int client_bottom);

// The limits of a splitter drag in a client area.
Edges DragLimit(const Edges& client);

// Splitter drag bars: orientation 1 is a vertical bar moved horizontally, 2 a
// horizontal bar moved vertically; a drag bar is kDragBarWidth thick.
constexpr int kDragVertical = 1;
constexpr int kDragHorizontal = 2;
constexpr int kDragBarWidth = 4;
// The drag bar centred on `at` (x for a vertical bar, y for a horizontal one),
// keeping the other two edges of `bar`.
Edges CentreDragBar(int orientation, const Edges& bar, int at);
// The drag bar moved back inside the limit: its leading edge goes to the
// limit's first edge when it lies before it, else to the limit's last edge
// when its trailing edge lies past that; the thickness stays.
Edges ClampDragBar(int orientation, const Edges& bar, const Edges& limit);

}  // namespace krbrowser
