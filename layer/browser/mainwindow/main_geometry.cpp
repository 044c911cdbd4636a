// Geometry of the catalog browser's main dialog.
#include "main_geometry.h"

#include <cmath>
#include <cstdlib>

namespace krbrowser {

namespace {

// The panes of a column of the layout: one full-height pane, or an upper
// and a lower one with the horizontal bar between them.
struct ColumnPanes {
  Place MainPanes::*upper;
  Place MainPanes::*lower;  // null: `upper` has the full height
};

struct TypeLayout {
  ColumnPanes left, right;
};

constexpr TypeLayout kTypes[kLayoutTypes] = {
    {{&MainPanes::catalog, nullptr}, {&MainPanes::data_list, &MainPanes::view_container}},
    {{&MainPanes::data_list, &MainPanes::view_container}, {&MainPanes::catalog, nullptr}},
    {{&MainPanes::catalog, nullptr}, {&MainPanes::view_container, &MainPanes::data_list}},
    {{&MainPanes::view_container, &MainPanes::data_list}, {&MainPanes::catalog, nullptr}},
    {{&MainPanes::catalog, &MainPanes::data_list}, {&MainPanes::view_container, nullptr}},
    {{&MainPanes::view_container, nullptr}, {&MainPanes::catalog, &MainPanes::data_list}},
};

// Places the panes of one column at x, `w` wide; the horizontal bar takes
// `bar_w`.
void place_column(const ColumnPanes& col, int x, int w, int bar_w, const Edges& c, int y, int by,
                  MainPanes* p) {
  if (!col.lower) {
    p->*col.upper = {x, c.top, w, std::abs(c.bottom - c.top)};
    return;
  }
  p->*col.upper = {x, c.top, w, std::abs(y - c.top)};
  p->bar_h = {x, y, bar_w, by};
  p->*col.lower = {x, y + by, w, std::abs(c.bottom - y - by)};
}

}  // namespace

int SplitterBarSize(int frame_size) {
  return static_cast<int>(std::trunc(1.5 * frame_size)) - 3;
}

MainPanes LayoutMainPanes(int type, const Edges& c, int x, int y, int bx, int by) {
  if (type < 0 || type >= kLayoutTypes) type = 0;
  MainPanes p;
  const int height = std::abs(c.bottom - c.top);
  p.command_panel = {c.right - kCommandPanelWidth, c.top, kCommandPanelWidth, height};
  p.bar_v = {c.left + x, c.top, bx, height};
  const TypeLayout& t = kTypes[type];
  place_column(t.left, c.left, x, x, c, y, by, &p);
  // The right column's width as computed goes to the panes of a column that
  // holds the catalog dialog; the other panes and the bar take its magnitude.
  const int w = c.right - c.left - x - bx - kCommandPanelWidth;
  const bool raw = t.right.upper == &MainPanes::catalog;
  place_column(t.right, c.left + x + bx, raw ? w : std::abs(w), std::abs(w), c, y, by, &p);
  return p;
}

void InitialSplitters(int saved_x, int saved_y, int width, int height, int* x, int* y) {
  *x = saved_x <= 0 || saved_x >= width ? width / 3 : saved_x;
  *y = saved_y <= 0 || saved_y >= height ? height / 3 : saved_y;
}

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

double FlipSplitterX(double x, int client_right, int panel_right) {
  const double w = client_right - panel_right;
  return x < w - 5 ? std::fabs(w - x) : x;
}

double FlipSplitterY(double y, int client_bottom) {
  const double d = client_bottom - y;
  return d - 10 > 0 ? std::fabs(d) : y;
}

Edges DragLimit(const Edges& client) {
  return {client.left + 90, client.top + 60, std::abs(client.right - 140),
          std::abs(client.bottom - 90)};
}

namespace {

// The leading and trailing edges of a drag bar along the way it moves.
struct Axis {
  int Edges::*lead;
  int Edges::*trail;
};

Axis axis_of(int orientation) {
  return orientation == kDragVertical ? Axis{&Edges::left, &Edges::right}
                                      : Axis{&Edges::top, &Edges::bottom};
}

}  // namespace

Edges CentreDragBar(int orientation, const Edges& bar, int at) {
  const Axis a = axis_of(orientation);
  Edges b = bar;
  b.*a.lead = at - kDragBarWidth / 2;
  b.*a.trail = at + kDragBarWidth / 2;
  return b;
}

Edges ClampDragBar(int orientation, const Edges& bar, const Edges& limit) {
  const Axis a = axis_of(orientation);
  Edges b = bar;
  const int thickness = b.*a.trail - b.*a.lead;
  if (b.*a.lead < limit.*a.lead)
    b.*a.lead = limit.*a.lead;
  else if (b.*a.trail > limit.*a.trail)
    b.*a.lead = limit.*a.trail;
  else
    return b;
  b.*a.trail = b.*a.lead + thickness;
  return b;
}

}  // namespace krbrowser
