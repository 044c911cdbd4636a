// Geometry of the catalog browser's main dialog.
#include "main_geometry.h"

#include <cmath>
#include <cstdlib>

namespace krbrowser {

namespace {

// A column of the layout: its left edge and width, and the panes in it.
struct Column {
  int x;
  int w;
};

// The pane spans the client's full height, which is taken as a magnitude. A client with top and
// bottom reversed still gives a positive height.
Place full_height(const Column& col, const Edges& c) {
  return {col.x, c.top, col.w, std::abs(c.bottom - c.top)};
}

// A split column: the upper pane, the horizontal bar, the lower pane.
void split(const Column& col, const Edges& c, int y, int by, Place* upper, Place* lower,
           Place* bar) {
  *upper = {col.x, c.top, col.w, std::abs(y - c.top)};
  *bar = {col.x, y, col.w, by};
  *lower = {col.x, y + by, col.w, std::abs(c.bottom - y - by)};
}

}  // namespace

// For example, a frame size of 4 gives trunc(6.0) - 3 = 3, and a frame size of 3 gives trunc(4.5)
// - 3 = 1.
int SplitterBarSize(int frame_size) {
  return static_cast<int>(std::trunc(1.5 * frame_size)) - 3;
}

// Any out-of-range type falls back to 0. The command panel always takes the right edge at full
// height, and the vertical bar always starts at c.left + x. Only the catalog, data list, view
// container and horizontal bar are placed per type.
MainPanes LayoutMainPanes(int type, const Edges& c, int x, int y, int bx, int by) {
  if (type < 0 || type >= kLayoutTypes) type = 0;
  MainPanes p;
  const int height = std::abs(c.bottom - c.top);
  p.command_panel = {c.right - kCommandPanelWidth, c.top, kCommandPanelWidth, height};
  p.bar_v = {c.left + x, c.top, bx, height};
  const Column left{c.left, x};
  // The right column's width as computed; the catalog dialog (and the data
  // list of type 5) take it as it is, the other panes its magnitude.
  const int w = c.right - c.left - x - bx - kCommandPanelWidth;
  // w is negative when x + bx + kCommandPanelWidth is wider than the client.
  const Column right_raw{c.left + x + bx, w};
  const Column right{c.left + x + bx, std::abs(w)};
  switch (type) {
    case 0:
      p.catalog = full_height(left, c);
      split(right, c, y, by, &p.data_list, &p.view_container, &p.bar_h);
      break;
    case 1:
      split(left, c, y, by, &p.data_list, &p.view_container, &p.bar_h);
      p.catalog = full_height(right_raw, c);
      break;
    case 2:
      p.catalog = full_height(left, c);
      split(right, c, y, by, &p.view_container, &p.data_list, &p.bar_h);
      break;
    case 3:
      split(left, c, y, by, &p.view_container, &p.data_list, &p.bar_h);
      p.catalog = full_height(right_raw, c);
      break;
    case 4:
      split(left, c, y, by, &p.catalog, &p.data_list, &p.bar_h);
      p.view_container = full_height(right, c);
      break;
    case 5: {
      p.view_container = full_height(left, c);
      Place unused;
      // The catalog and data list are split from the signed-width column. The horizontal bar is
      // then taken from a second split over the positive width, and the throwaway panes go into
      // unused.
      split(right_raw, c, y, by, &p.catalog, &p.data_list, &unused);
      split(right, c, y, by, &unused, &unused, &p.bar_h);
      break;
    }
  }
  return p;
}

// A saved position of zero or less, or at or beyond the extent, resets to a third. For example,
// with width 900, a saved 0 or 950 gives 300, while a saved 420 is kept.
void InitialSplitters(int saved_x, int saved_y, int width, int height, int* x, int* y) {
  *x = saved_x <= 0 || saved_x >= width ? width / 3 : saved_x;
  *y = saved_y <= 0 || saved_y >= height ? height / 3 : saved_y;
}

// Does nothing and returns false while locked or when the new client has zero width or height. The
// first accepted call only records the size, because ready is false. lay_out is set only when the
// splitters were actually rescaled.
bool FollowResize(SplitterState* s, const Edges& now, bool* lay_out) {
  *lay_out = false;
  if (s->locked || now.right - now.left == 0 || now.bottom - now.top == 0) return false;
  if (s->ready) {
    FollowClientSize(s->last, now, &s->x, &s->y);
    *lay_out = true;
  }
  s->last = now;
  return true;
}

// Scales each splitter by the ratio of the new extent to the old one. For example, last.right 800,
// now.right 1000 and x 200 give 250. The y limits are applied floor first, so the bottom limit
// wins when the two cross.
void FollowClientSize(const Edges& last, const Edges& now, double* x, double* y) {
  if (last.right != 0) {
    *x = now.right * *x / last.right;
    if (*x <= now.left + 90) *x = now.left + 90;
  }
  if (last.bottom != 0) {
    *y = now.bottom * *y / last.bottom;
    const int low = std::abs(now.bottom - 90);
    if (*y <= now.top + 60) *y = now.top + 60;
    if (*y > low) *y = low;
  }
}

// Mirrors x across the width left of the panel unless it lies within 5 of that width. For example,
// client 1000 and panel 200 give w 800, so x 300 becomes 500 while x 797 stays.
double FlipSplitterX(double x, int client_right, int panel_right) {
  const double w = client_right - panel_right;
  return x < w - 5 ? std::fabs(w - x) : x;
}

// For example, with bottom 600, y 200 becomes 400, while y 595 stays because 5 - 10 is not above
// 0.
double FlipSplitterY(double y, int client_bottom) {
  const double d = client_bottom - y;
  return d - 10 > 0 ? std::fabs(d) : y;
}

// Keeps margins of 90 on the left, 60 on top, 140 on the right and 90 at the bottom. The right and
// bottom limits are magnitudes.
Edges DragLimit(const Edges& client) {
  return {client.left + 90, client.top + 60, std::abs(client.right - 140),
          std::abs(client.bottom - 90)};
}

// Only the edges along the drag axis move; the other two are kept. An odd kDragBarWidth loses one
// pixel to the integer half.
Edges CentreDragBar(int orientation, const Edges& bar, int at) {
  Edges b = bar;
  const int half = kDragBarWidth / 2;
  if (orientation == kDragVertical) {
    b.left = at - half;
    b.right = at + half;
  } else {
    b.top = at - half;
    b.bottom = at + half;
  }
  return b;
}

// A bar inside the limit is returned unchanged. Otherwise its near edge is set and its width kept.
// For example, with limit.left 90, a bar from 40 to 44 becomes 90 to 94, and a bar past
// limit.right starts at limit.right.
Edges ClampDragBar(int orientation, const Edges& bar, const Edges& limit) {
  Edges b = bar;
  if (orientation == kDragVertical) {
    const int w = b.right - b.left;
    if (b.left < limit.left)
      b.left = limit.left;
    else if (b.right > limit.right)
      b.left = limit.right;
    else
      return b;
    b.right = b.left + w;
  } else {
    const int h = b.bottom - b.top;
    if (b.top < limit.top)
      b.top = limit.top;
    else if (b.bottom > limit.bottom)
      b.top = limit.bottom;
    else
      return b;
    b.bottom = b.top + h;
  }
  return b;
}

}  // namespace krbrowser
