// Geometry of the browser's main dialog: pane placement by layout type, the
// splitters' start, proportional resizing and mirroring, and the splitter
// drag bar's centring and limits.
#include <gtest/gtest.h>

#include <ostream>

#include "main_geometry.h"

namespace krbrowser {
std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << "(" << p.x << "," << p.y << "," << p.w << "," << p.h << ")";
}
std::ostream& operator<<(std::ostream& os, const Edges& e) {
  return os << "[" << e.left << "," << e.top << "," << e.right << "," << e.bottom << "]";
}
}  // namespace krbrowser

namespace {

using krbrowser::Edges;
using krbrowser::Place;

// The case of a 1000 x 700 client area, splitters at a third (333, 233),
// bars 3 pixels thick, no toolbar: the right column starts at 336 and is
// 1000 - 333 - 3 - 80 = 584 wide.
struct LayoutCase {
  int type;
  Place catalog, data_list, view_container, bar_h;
};

TEST(MainLayout, PanesOfEveryLayoutType) {
  const Place full_left{0, 0, 333, 700}, full_right{336, 0, 584, 700};
  const Place upper_left{0, 0, 333, 233}, bar_left{0, 233, 333, 3}, lower_left{0, 236, 333, 464};
  const Place upper_right{336, 0, 584, 233}, bar_right{336, 233, 584, 3},
      lower_right{336, 236, 584, 464};
  const LayoutCase cases[] = {
      {0, full_left, upper_right, lower_right, bar_right},
      {1, full_right, upper_left, lower_left, bar_left},
      {2, full_left, lower_right, upper_right, bar_right},
      {3, full_right, lower_left, upper_left, bar_left},
      {4, upper_left, lower_left, full_right, bar_left},
      {5, upper_right, lower_right, full_left, bar_right},
      // A stored type outside 0..5 lays out as 0.
      {6, full_left, upper_right, lower_right, bar_right},
      {-1, full_left, upper_right, lower_right, bar_right},
  };
  for (const LayoutCase& c : cases) {
    const krbrowser::MainPanes p = krbrowser::LayoutMainPanes(c.type, {0, 0, 1000, 700}, 333, 233, 3, 3);
    EXPECT_EQ(p.catalog, c.catalog) << "type " << c.type;
    EXPECT_EQ(p.data_list, c.data_list) << "type " << c.type;
    EXPECT_EQ(p.view_container, c.view_container) << "type " << c.type;
    EXPECT_EQ(p.bar_h, c.bar_h) << "type " << c.type;
    // The command panel is always the 80-pixel strip at the right.
    EXPECT_EQ(p.command_panel, (Place{920, 0, 80, 700})) << "type " << c.type;
    EXPECT_EQ(p.bar_v, (Place{333, 0, 3, 700})) << "type " << c.type;
  }
}

TEST(MainLayout, ToolbarTopAndTooNarrowRightColumn) {
  // Below a toolbar every pane starts at its bottom.
  krbrowser::MainPanes p = krbrowser::LayoutMainPanes(0, {0, 30, 1000, 700}, 333, 233, 3, 3);
  EXPECT_EQ(p.command_panel, (Place{920, 30, 80, 670}));
  EXPECT_EQ(p.catalog, (Place{0, 30, 333, 670}));
  EXPECT_EQ(p.data_list, (Place{336, 30, 584, 203}));
  EXPECT_EQ(p.view_container, (Place{336, 236, 584, 464}));

  // The right column's width comes out negative (400 - 333 - 3 - 80 = -16):
  // the catalog dialog of types 1, 3 and 5 and the data list of type 5 take
  // it as it is, every other pane and the bar its magnitude.
  p = krbrowser::LayoutMainPanes(0, {0, 0, 400, 300}, 333, 100, 3, 3);
  EXPECT_EQ(p.data_list.w, 16);
  EXPECT_EQ(p.view_container.w, 16);
  p = krbrowser::LayoutMainPanes(1, {0, 0, 400, 300}, 333, 100, 3, 3);
  EXPECT_EQ(p.catalog.w, -16);
  p = krbrowser::LayoutMainPanes(5, {0, 0, 400, 300}, 333, 100, 3, 3);
  EXPECT_EQ(p.catalog.w, -16);
  EXPECT_EQ(p.data_list.w, -16);
  EXPECT_EQ(p.bar_h.w, 16);
  p = krbrowser::LayoutMainPanes(4, {0, 0, 400, 300}, 333, 100, 3, 3);
  EXPECT_EQ(p.view_container.w, 16);
}

TEST(MainLayout, BarThicknessFromTheFrameSize) {
  EXPECT_EQ(krbrowser::SplitterBarSize(4), 3);
  EXPECT_EQ(krbrowser::SplitterBarSize(5), 4);  // 7.5 truncated
  EXPECT_EQ(krbrowser::SplitterBarSize(3), 1);
}

TEST(MainLayout, SplittersStartAtTheSavedPlaceOrAThird) {
  struct Case {
    int saved_x, saved_y, x, y;
  } cases[] = {
      {0, 0, 333, 233},        // nothing saved
      {-5, -1, 333, 233},      // negative
      {1000, 700, 333, 233},   // at the client's edge
      {4000, 900, 333, 233},   // wider than the client
      {999, 699, 999, 699},    // just inside
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    krbrowser::InitialSplitters(c.saved_x, c.saved_y, 1000, 700, &x, &y);
    EXPECT_EQ(x, c.x) << c.saved_x;
    EXPECT_EQ(y, c.y) << c.saved_y;
  }
  int x = 0, y = 0;
  krbrowser::InitialSplitters(0, 0, 1001, 701, &x, &y);  // thirds truncate
  EXPECT_EQ(x, 333);
  EXPECT_EQ(y, 233);
}

TEST(MainLayout, SplittersFollowTheClientSizeWithinTheirMargins) {
  struct Case {
    Edges now;
    double x, y;
  } cases[] = {
      {{0, 0, 1000, 700}, 333, 233},        // same size: nothing moves
      {{0, 0, 500, 350}, 166.5, 116.5},     // half the size
      {{0, 0, 2000, 1400}, 666, 466},
      {{0, 0, 200, 700}, 90, 233},          // at least 90 from the left
      {{0, 0, 1000, 170}, 333, 60},         // at least 60 below the top ...
      {{0, 0, 1000, 100}, 333, 10},         // ... but never more than |B - 90|
      {{0, 0, 1000, 2000}, 333, 665.714},   // Y stays 90 above the bottom
  };
  for (const Case& c : cases) {
    double x = 333, y = 233;
    krbrowser::FollowClientSize({0, 0, 1000, 700}, c.now, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-3) << c.now;
    EXPECT_NEAR(y, c.y, 1e-3) << c.now;
  }
  // Y is held |B - 90| from the top when it would pass it.
  double x = 333, y = 650;
  krbrowser::FollowClientSize({0, 0, 1000, 700}, {0, 0, 1000, 700}, &x, &y);
  EXPECT_EQ(y, 610);
  // Without a last edge a splitter stays.
  x = 333;
  y = 233;
  krbrowser::FollowClientSize({0, 0, 0, 0}, {0, 0, 500, 350}, &x, &y);
  EXPECT_EQ(x, 333);
  EXPECT_EQ(y, 233);
}

TEST(MainLayout, ResizeSkipsZeroSizeAndLockedAndWaitsForTheFirstLayout) {
  krbrowser::SplitterState s;
  s.x = 333;
  s.y = 233;
  bool lay_out = true;
  // Before the first layout only the area is recorded.
  EXPECT_TRUE(krbrowser::FollowResize(&s, {0, 0, 1000, 700}, &lay_out));
  EXPECT_FALSE(lay_out);
  EXPECT_EQ(s.last, (Edges{0, 0, 1000, 700}));
  s.ready = true;
  // A minimised host (no width or no height) changes nothing.
  for (const Edges& empty : {Edges{0, 0, 0, 0}, Edges{0, 0, 1000, 0}, Edges{0, 0, 0, 700}}) {
    EXPECT_FALSE(krbrowser::FollowResize(&s, empty, &lay_out)) << empty;
    EXPECT_FALSE(lay_out);
    EXPECT_EQ(s.last, (Edges{0, 0, 1000, 700}));
    EXPECT_EQ(s.x, 333);
  }
  // Restored to the same size, the splitters are where they were.
  EXPECT_TRUE(krbrowser::FollowResize(&s, {0, 0, 1000, 700}, &lay_out));
  EXPECT_TRUE(lay_out);
  EXPECT_EQ(s.x, 333);
  EXPECT_EQ(s.y, 233);
  // Halving twice and doubling back keeps the unrounded positions.
  krbrowser::FollowResize(&s, {0, 0, 500, 350}, &lay_out);
  krbrowser::FollowResize(&s, {0, 0, 1000, 700}, &lay_out);
  EXPECT_DOUBLE_EQ(s.x, 333);
  EXPECT_DOUBLE_EQ(s.y, 233);
  // While re-parenting nothing follows and nothing is stored.
  s.locked = true;
  EXPECT_FALSE(krbrowser::FollowResize(&s, {0, 0, 500, 350}, &lay_out));
  EXPECT_EQ(s.last, (Edges{0, 0, 1000, 700}));
}

TEST(MainLayout, SplittersMirror) {
  // X mirrors within the area left of the command panel (1000 - 80 = 920)
  // unless it lies within 5 pixels of its right end.
  EXPECT_EQ(krbrowser::FlipSplitterX(333, 1000, 80), 587);
  EXPECT_EQ(krbrowser::FlipSplitterX(914, 1000, 80), 6);
  EXPECT_EQ(krbrowser::FlipSplitterX(915, 1000, 80), 915);
  EXPECT_EQ(krbrowser::FlipSplitterX(587, 1000, 80), 333);  // twice gives it back
  // Y mirrors unless it lies within 10 pixels of the bottom.
  EXPECT_EQ(krbrowser::FlipSplitterY(233, 700), 467);
  EXPECT_EQ(krbrowser::FlipSplitterY(689, 700), 11);
  EXPECT_EQ(krbrowser::FlipSplitterY(690, 700), 690);
}

TEST(SplitterDrag, LimitsOfTheMainDialog) {
  EXPECT_EQ(krbrowser::DragLimit({0, 0, 1000, 700}), (Edges{90, 60, 860, 610}));
  // A client area smaller than the margins gives magnitudes.
  EXPECT_EQ(krbrowser::DragLimit({0, 0, 100, 50}), (Edges{90, 60, 40, 40}));
}

TEST(SplitterDrag, BarCentredOnTheMouseAndKeptInItsLimit) {
  const Edges limit{90, 60, 860, 610};
  struct Case {
    int orientation;
    Edges bar;
    int at;
    Edges centred, clamped;
  } cases[] = {
      // The vertical bar 333..336 centred on its centre 334.
      {1, {333, 0, 336, 700}, 334, {332, 0, 336, 700}, {332, 0, 336, 700}},
      // Before the left limit: its left edge goes to the limit.
      {1, {333, 0, 336, 700}, 50, {48, 0, 52, 700}, {90, 0, 94, 700}},
      // Past the right limit: its left edge goes onto the right limit.
      {1, {333, 0, 336, 700}, 900, {898, 0, 902, 700}, {860, 0, 864, 700}},
      {1, {333, 0, 336, 700}, 858, {856, 0, 860, 700}, {856, 0, 860, 700}},
      // The horizontal bar likewise with top and bottom.
      {2, {336, 233, 920, 236}, 234, {336, 232, 920, 236}, {336, 232, 920, 236}},
      {2, {336, 233, 920, 236}, 10, {336, 8, 920, 12}, {336, 60, 920, 64}},
      {2, {336, 233, 920, 236}, 700, {336, 698, 920, 702}, {336, 610, 920, 614}},
  };
  for (const Case& c : cases) {
    const Edges centred = krbrowser::CentreDragBar(c.orientation, c.bar, c.at);
    EXPECT_EQ(centred, c.centred) << c.orientation << " at " << c.at;
    EXPECT_EQ(krbrowser::ClampDragBar(c.orientation, centred, limit), c.clamped)
        << c.orientation << " at " << c.at;
  }
}

}  // namespace
