// The picking grid over the current element store: layout, cell of a point,
// registration, the nearest element, snapping and selection by rectangle.
// The grid lives on the heap with exactly 4096 cells, so the sanitizer sees
// any index past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "geometry/bxrpick.h"

namespace pick_grid_test {

namespace {

// A drawing of its own made current, filled by the callback, then a grid
// laid out and filled over it.
struct Picking {
  bxrcurrentdb db{};
  std::vector<ShowBlock> grid = std::vector<ShowBlock>(kShowBlockCells, ShowBlock{});
  explicit Picking(const std::function<void()>& draw) {
    bxrcurrentdbini(1, &db);
    bxr::set_current_db(&db);
    bxr_NewDrawView(9);
    draw();
    bxrShowBlock_ini(nullptr, grid.data());
    ShowBlockReg reg{grid.data(), 0, -1, -1, -1};
    registered = bxrRegShowBlock(grid.data(), &reg);
  }
  ~Picking() {
    bxrShowBlock_free(grid.data());
    bxrcurrentdbfree(&db);
    bxr::set_current_db(nullptr);
  }
  ShowBlock* g() { return grid.data(); }
  int cell(double x, double y) { return BxrGetShowBlockIndex(g(), x, y); }
  // Number of times element e is registered anywhere.
  int times(int e) {
    int n = 0;
    for (const ShowBlock& c : grid)
      for (int k = 0; k < c.count; ++k) n += c.eles[k] == e;
    return n;
  }
  int registered = 0;
};

TEST(PickGrid, LayoutIsSquareOverTheExtents) {
  Picking p([] { bxr_addline(1, 0, 0, 0, 100, 50); });
  ASSERT_EQ(p.registered, 1);
  const ShowBlock* g = p.g();
  EXPECT_DOUBLE_EQ(g[1].left - g[0].left, 1.5625);
  EXPECT_DOUBLE_EQ(g[64].bottom - g[0].bottom, 1.5625);
  EXPECT_DOUBLE_EQ(g[4095].top, 100.0);  // the upper half of the rows lies above the drawing
  EXPECT_DOUBLE_EQ(g[4095].right, 100.0);
  struct Case {
    double x, y;
    int cell;
  };
  const Case cases[] = {
      {-1e9, -1e9, 0},     {1e9, -1e9, 63},  {-1e9, 1e9, 4032}, {1e9, 1e9, 4095},
      {0.5, 0.5, 0},       {99.9, 0.5, 63},  {2.0, 0.5, 1},     {0.5, 2.0, 64},
      {50.0, -1e9, 31},    {-5, 10.0, 6 * 64},
  };
  for (const Case& c : cases) EXPECT_EQ(p.cell(c.x, c.y), c.cell) << c.x << "," << c.y;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(p.cell(nan, 1), -1);  // refused
  EXPECT_EQ(p.cell(1, inf), -1);
  EXPECT_EQ(BxrGetShowBlockIndex(nullptr, 1, 1), -1);
}

TEST(PickGrid, EmptyDrawingHasCellsOfZeroSize) {
  Picking p([] {});
  EXPECT_EQ(p.registered, 0);
  EXPECT_EQ(p.g()[4095].right, 0.0);
  EXPECT_EQ(p.cell(5, 5), 4095);
  double sx = 1, sy = 1;
  EXPECT_EQ(bxrSearchEle(p.g(), 0, 0, 0, &sx, &sy), -1);
  EXPECT_EQ(bxrGetSearchEleIndex(p.g(), 0, 0, 0), -1);
  EXPECT_EQ(bxrShowBlock_ini(nullptr, nullptr), 0);
}

TEST(PickGrid, RegistrationByKind) {
  Picking p([] {
    bxr_addline(1, 0, 0, 0, 64, 64);   // 0: diagonal across the grid
    bxr_addline(1, 0, 10.2, 10.2, 10.5, 10.4);  // 1: inside one cell
    bxr_addcircle(1, 0, 32, 32, 10);   // 2
    bxr_addpoint(1, 5, 60);            // 3
    bxr_addellcir(1, 0, 20, 40, 8, 3, 30);  // 4
    bxr_addline(1, 0, 50, 2, 50, 30);  // 5: vertical
  });
  ASSERT_EQ(p.registered, 1);
  EXPECT_EQ(p.times(1), 1);  // first end only; the second end adds nothing
  EXPECT_EQ(p.times(3), 1);
  EXPECT_GE(p.times(0), 64);  // one per cell of the diagonal
  EXPECT_GT(p.times(2), 30);
  EXPECT_GT(p.times(4), 10);
  EXPECT_GE(p.times(5), 28);
  // Every registered index is an element of the store, every count bounded.
  for (const ShowBlock& c : p.grid)
    for (int k = 0; k < c.count; ++k) EXPECT_TRUE(c.eles[k] >= 0 && c.eles[k] < 6);
  // Laying out again releases the arrays; free keeps the bounds.
  bxrShowBlock_ini(nullptr, p.g());
  EXPECT_EQ(p.times(0), 0);
  bxrShowBlock_free(p.g());
  EXPECT_EQ(p.g()[4095].right, 64.0);
  bxrShowBlock_free(nullptr);
}

// A line crossing the grid is registered in every cell it passes, whatever
// its slope and direction: a horizontal line not only in the cells of its
// ends, a line drawn right to left (top to bottom) in the cell of its left
// (lower) end too.
TEST(PickGrid, LinesAreRegisteredAlongTheirWholeLength) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
  } cases[] = {
      {"horizontal", 0.5, 32.5, 63.5, 32.5},
      {"horizontal, right to left", 63.5, 10.5, 0.5, 10.5},
      {"vertical", 20.5, 0.5, 20.5, 63.5},
      {"vertical, top to bottom", 40.5, 63.5, 40.5, 0.5},
      {"diagonal", 0.5, 0.5, 63.5, 63.5},
      {"diagonal, right to left", 63.5, 0.5, 0.5, 63.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picking p([&c] {
      bxr_addpoint(1, 0, 0);  // the drawing spans 0..64 both ways: cells of side 1
      bxr_addpoint(1, 64, 64);
      bxr_addline(1, 0, c.x1, c.y1, c.x2, c.y2);
    });
    // A reversed line returns to the cell of its first end (and a sample on
    // a cell corner goes to the lowest cell holding it): at least 64.
    EXPECT_GE(p.times(2), 64);
    for (int k = 0; k < 64; ++k) {
      const double t = (k + 0.5) / 64;
      const int cell = p.cell(c.x1 + t * (c.x2 - c.x1), c.y1 + t * (c.y2 - c.y1));
      const ShowBlock& b = p.g()[cell];
      EXPECT_TRUE(std::find(b.eles, b.eles + b.count, 2) != b.eles + b.count) << "cell " << cell;
    }
  }
}

TEST(PickGrid, FarAwayShortLineEnds) {
  Picking p([] {
    bxr_addpoint(1, 2e17, 0);
    bxr_addline(1, 0, 1e17 - 16, 0, 1e17 + 16, 0);
  });
  EXPECT_EQ(p.registered, 1);
  EXPECT_GE(p.times(1), 1);
}

TEST(PickGrid, NearestElementSearchesTheClickedCellOnly) {
  Picking p([] {
    bxr_addline(1, 0, 0, 0, 64, 0);     // 0: along the bottom row
    bxr_addpoint(1, 30.5, 1.2);         // 1: in cell (1, 30)
    bxr_addline(1, 0, 0, 64, 64, 64);   // 2: bounds the drawing
  });
  // The click at (30.5, 0.9) is in row 0, which holds the long line; the
  // point is nearer but lies in row 1.
  const int c = p.cell(30.5, 0.9);
  EXPECT_EQ(c / 64, 0);
  EXPECT_EQ(bxrGetSearchEleIndex(p.g(), c, 30.5, 0.9), 0);
  EXPECT_EQ(bxrGetSearchEleIndex(p.g(), p.cell(30.5, 1.2), 30.5, 1.2), 1);
  // An empty cell widens its window to the nearest filled cells.
  EXPECT_NE(bxrGetSearchEleIndex(p.g(), p.cell(20, 30), 20, 30), -1);
  // Indices beyond the grid are clamped to it; negative ones fail.
  EXPECT_NE(bxrGetSearchEleIndex(p.g(), 1 << 30, 63, 63), -1);
  EXPECT_EQ(bxrGetSearchEleIndex(p.g(), -1, 1, 1), -1);
  EXPECT_EQ(bxrGetSearchEleIndex(nullptr, 0, 1, 1), -1);
  double sx, sy;
  EXPECT_EQ(bxrSearchEle(p.g(), 1 << 30, 63, 63, &sx, &sy), 2);
}

TEST(PickGrid, TiesBetweenEqualDistances) {
  Picking points([] {
    bxr_addpoint(1, 0.2, 0.5);
    bxr_addpoint(1, 0.8, 0.5);
    bxr_addline(1, 0, 0, 64, 64, 64);
  });
  EXPECT_EQ(bxrGetSearchEleIndex(points.g(), 0, 0.5, 0.5), 0);  // the first point
  Picking lines([] {
    bxr_addline(1, 0, 0.1, 0, 0.1, 1);
    bxr_addline(1, 0, 0.9, 0, 0.9, 1);
    bxr_addline(1, 0, 0, 64, 64, 64);
  });
  EXPECT_EQ(bxrGetSearchEleIndex(lines.g(), 0, 0.5, 0.5), 1);  // the second line
}

TEST(PickGrid, SnapPoints) {
  Picking p([] {
    bxr_addline(1, 0, 10, 10, 30, 30);  // 0
    bxr_addline(1, 0, 10, 30, 30, 10);  // 1: crosses 0 at (20, 20)
    bxr_addcircle(1, 0, 50, 50, 5);     // 2
    bxr_addline(1, 0, 0, 64, 64, 64);   // 3
  });
  struct Case {
    double qx, qy;
    int ele;
    double sx, sy;
  };
  const Case cases[] = {
      {0, 0, -1, 0, 0},             // the origin wins at the origin
      {20.3, 20.2, 0, 20, 20},      // the crossing, offered for the first line
      {10.2, 10.1, 0, 10, 10},      // an end
      {54.8, 50.3, 2, 55, 50},      // a quadrant point
      {50.2, 50.1, 2, 50, 50},      // the centre
  };
  for (const Case& c : cases) {
    double sx = -1, sy = -1;
    EXPECT_EQ(bxrSearchEle(p.g(), p.cell(c.qx, c.qy), c.qx, c.qy, &sx, &sy), c.ele) << c.qx;
    EXPECT_NEAR(sx, c.sx, 1e-9) << c.qx;
    EXPECT_NEAR(sy, c.sy, 1e-9) << c.qx;
  }
  double sx = 7, sy = 7;
  EXPECT_EQ(bxrSearchEle(p.g(), 0, 1, 1, nullptr, &sy), -1);
  // A negative cell: the nearer of origin and measuring corner only.
  EXPECT_EQ(bxrSearchEle(p.g(), -1, 1, 1, &sx, &sy), -1);
  EXPECT_EQ(sx, 0.0);
  BxrGDist_SetStartPos(3, 4);
  BxrGDist_SetEndPos(6, 9);
  EXPECT_EQ(bxrSearchEle(nullptr, 0, 6.1, 4.1, &sx, &sy), -1);
  EXPECT_EQ(sx, 6.0);  // x of the end, y of the start
  EXPECT_EQ(sy, 4.0);
}

TEST(PickGrid, SelectionByRectangle) {
  Picking p([] {
    bxr_addline(1, 0, 1, 1, 2, 2);      // 0 inside
    bxr_addline(1, 0, 0, 5, 10, 5);     // 1 crossing
    bxr_addcircle(1, 0, 5, 5, 20);      // 2 encloses the rectangle
    bxr_addpoint(1, 40, 40);            // 3 outside
  });
  const double rect[4] = {0.5, 6, 6, 0.5};  // left, top, right, bottom
  EXPECT_EQ(bxrGetSearchEleByRect(rect, 7), 1);
  const int want[] = {7, 7, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bxr_geteledata_status(i), want[i]) << i;
  EXPECT_EQ(rect[0], 0.5);
  EXPECT_EQ(bxrGetSearchEleByRect(nullptr, 7), 0);
}

}  // namespace

}  // namespace pick_grid_test
