// Registration in the picking grid, cell by cell: every cell must hold the
// same element indices, in the same order, as the registration rule written
// out plainly (each sample point of an element goes to the first cell of the
// element's range, rows upwards, then columns, whose bounds hold it within
// the length tolerance; consecutive points of an element in one cell count
// once; a line is sampled from its lower or left end). Drawings of every element kind, with points on cell borders, cells
// smaller than the tolerance and drawings far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "geometry/bxrgeom.h"
#include "geometry/bxrisect.h"
#include "geometry/bxrpick.h"
#include "programs/bxrprg.h"
#include "programs/prg_internal.h"

namespace pick_grid_register_test {

namespace {

// Grid index k stands for row k / kSide and column k % kSide, and the rule below reads it that
// way.
constexpr int kSide = kShowBlockSide;
using Cells = std::vector<std::vector<int>>;

// The rule, over the bounds of the laid-out grid.
class PlainRule {
 public:
  // The rule walks the store in element order, samples each element, and appends the element's
  // index to the cell each sample falls in.
  explicit PlainRule(ShowBlock* g) : g_(g), cells_(kShowBlockCells) {}

  Cells run(EleData* s) {
    for (int i = 0; i < bxrgeteledata_count(s); ++i) {
      ele_ = i;
      switch (bxrgeteledata_type(i, s)) {
        case BXR_ELE_POINT:
        case BXR_ELE_TEXT: {
          pointEle p;
          if (!bxrgetpointEle(i, &p, s)) break;
          const int k = BxrGetShowBlockIndex(g_, p.x, p.y);
          // A point or text takes only the one cell its index names; outside the grid it registers
          // nowhere.
          if (k >= 0) point(k / kSide, k / kSide, k % kSide, k % kSide, p.x, p.y);
          break;
        }
        case BXR_ELE_LINE: {
          lineEle l;
          if (bxrgetlineEle(i, &l, s)) line(l);
          break;
        }
        case BXR_ELE_CIRCLE: {
          circleEle c;
          if (bxrgetcircleEle(i, &c, s)) arc(c.cx, c.cy, c.r, 0, 360);
          break;
        }
        case BXR_ELE_ARC: {
          arcEle a;
          if (bxrgetarcEle(i, &a, s)) arc(a.cx, a.cy, a.r, a.start, a.end);
          break;
        }
        case BXR_ELE_ELLIPSE: {
          ellcirEle e;
          if (bxrgetellcirEle(i, &e, s)) ellarc(e.cx, e.cy, e.rx, e.ry, e.angle, 0, 360);
          break;
        }
        case BXR_ELE_ELLARC: {
          ellarcEle e;
          if (bxrgetellarcEle(i, &e, s)) ellarc(e.cx, e.cy, e.rx, e.ry, e.angle, e.start, e.end);
          break;
        }
        default:
          break;
      }
    }
    return cells_;
  }

 private:
  // A negative index from either corner leaves an empty range (rows 1 to 0), so every later sample
  // of the element is dropped.
  void range(double x1, double y1, double x2, double y2) {
    const int a = BxrGetShowBlockIndex(g_, x1, y1), b = BxrGetShowBlockIndex(g_, x2, y2);
    if (a < 0 || b < 0) {
      r0_ = c0_ = 1;
      r1_ = c1_ = 0;
      return;
    }
    r0_ = std::min(a / kSide, b / kSide);
    r1_ = std::max(a / kSide, b / kSide);
    c0_ = std::min(a % kSide, b % kSide);
    c1_ = std::max(a % kSide, b % kSide);
  }
  bool one_cell() const { return r0_ == r1_ && c0_ == c1_; }

  void point(int r0, int r1, int c0, int c1, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    for (int i = r0; i <= r1; ++i) {
      // Rows are tried from r0 upwards and columns from left to right under the tolerance of
      // bxrCompLen; the first cell whose bounds hold the sample wins, so a sample on a shared
      // border goes to the lower or left cell.
      if (bxrCompLen(y, g_[i * kSide].bottom) < 0 || bxrCompLen(y, g_[i * kSide].top) > 0) continue;
      for (int j = c0; j <= c1; ++j) {
        const ShowBlock& c = g_[i * kSide + j];
        if (bxrCompLen(x, c.left) < 0 || bxrCompLen(x, c.right) > 0) continue;
        // Only a repeat of the last registration is skipped, so an element that leaves a cell and
        // comes back is listed there again.
        if (last_ele_ == ele_ && last_row_ == i && last_col_ == j) return;
        cells_[i * kSide + j].push_back(ele_);
        last_ele_ = ele_, last_row_ = i, last_col_ = j;
        return;
      }
    }
  }
  void point(double x, double y) { point(r0_, r1_, c0_, c1_, x, y); }

  void line(lineEle l) {
    range(l.x1, l.y1, l.x2, l.y2);
    point(l.x1, l.y1);
    // When both ends lie in one cell, the start has already registered the element.
    if (one_cell()) return;
    if (bxrIsequalofLen(l.x1, l.x2)) {
      // A vertical line is walked from its lower end: for y from 10 down to 0 the samples are 0,
      // 10 / kSide and so on, while they stay below 10.
      if (l.y1 > l.y2) std::swap(l.y1, l.y2);
      const double step = std::fabs(l.y2 - l.y1) / kSide;
      for (int k = 0; k < kSide && l.y1 + k * step < l.y2; ++k) point(l.x1, l.y1 + k * step);
    } else {
      // Other lines are ordered left to right and sampled at kSide even steps of x, with y taken
      // on the line.
      LineLeftToRight(&l.x1, &l.y1, &l.x2, &l.y2);
      const double step = std::fabs(l.x2 - l.x1) / kSide;
      for (int k = 0; k < kSide && l.x1 + k * step < l.x2; ++k) {
        const double x = l.x1 + k * step;
        point(x, bxrGetLineY(x, l.y1, l.x1, l.y1, l.x2, l.y2));
      }
    }
    // The stepped loops stop short of the far end, so the far end is sampled here.
    point(l.x2, l.y2);
  }

  void degrees(double start, double end, const std::function<void(double, double*, double*)>& at) {
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    // Samples fall on whole degrees after start and before end, as bxrdoubletoint gives them, and
    // are capped at 720 so that spans such as -700 to 700 stay bounded.
    for (int i = bxrdoubletoint(start) + 1, n = 0; i <= bxrdoubletoint(end + 0.5) - 1 && n < 720;
         ++i, ++n) {
      double x, y;
      at(bxr::to_radians(i), &x, &y);
      point(x, y);
    }
  }

  void arc(double cx, double cy, double r, double start, double end) {
    // The range is the square around the centre, sized by |r| so that a negative radius still
    // covers the circle.
    const double m = std::fabs(r);
    range(cx - m, cy - m, cx + m, cy + m);
    // A reversed arc is unrolled: 350 to 10 becomes 350 to 370, so the degree samples run through
    // 0.
    if (start > end) end += 360.0;
    auto at = [&](double t, double* x, double* y) {
      *x = cx + r * std::cos(t);
      *y = cy + r * std::sin(t);
    };
    double x, y;
    point(cx, cy);
    at(bxr::to_radians(start), &x, &y);
    point(x, y);
    at(bxr::to_radians(end), &x, &y);
    point(x, y);
    if (!one_cell()) degrees(start, end, at);
  }

  void ellarc(double cx, double cy, double rx, double ry, double angle, double start, double end) {
    // The larger semi-axis sizes a square range, which holds the ellipse whatever its turn.
    const double m = std::fmax(std::fabs(rx), std::fabs(ry));
    range(cx - m, cy - m, cx + m, cy + m);
    point(cx, cy);
    // The end samples and the degree walk both use the angles that bxrcheckellipseAngle leaves.
    bxrcheckellipseAngle(&start, &end, rx, ry);
    const double th = bxr::to_radians(angle), c = std::cos(th), s = std::sin(th);
    // Parameter t gives the unturned point (rx cos t, ry sin t), which is then rotated by angle
    // about the centre.
    auto at = [&](double t, double* x, double* y) {
      const double px = rx * std::cos(t), py = ry * std::sin(t);
      *x = cx + px * c - py * s;
      *y = cy + px * s + py * c;
    };
    double x, y;
    at(bxr::to_radians(start), &x, &y);
    point(x, y);
    at(bxr::to_radians(end), &x, &y);
    point(x, y);
    if (!one_cell()) degrees(start, end, at);
  }

  ShowBlock* g_;
  Cells cells_;
  // The last-registration fields start at -1, so the first sample of element 0 is never taken for
  // a repeat; the range starts empty, with rows 1 to 0.
  int ele_ = 0, last_ele_ = -1, last_row_ = -1, last_col_ = -1;
  int r0_ = 1, r1_ = 0, c0_ = 1, c1_ = 0;
};

// Draws with the callback into a drawing of its own, registers it and
// compares every cell with the plain rule.
void expect_rule(const std::string& name, const std::function<void()>& draw) {
  SCOPED_TRACE(name);
  // A fresh context made current gives the drawing its own store; clearing the current context at
  // the end keeps later tests away from the freed one.
  bxrcurrentdb db{};
  bxrcurrentdbini(1, &db);
  bxr::set_current_db(&db);
  bxr_NewDrawView(9);
  draw();
  std::vector<ShowBlock> grid(kShowBlockCells, ShowBlock{});
  // The rule reads the bounds of this same laid-out grid, so only the registration is compared.
  ASSERT_EQ(bxrShowBlock_ini(nullptr, grid.data()), 1);
  ShowBlockReg reg{grid.data(), 0, -1, -1, -1};
  bxrRegShowBlock(grid.data(), &reg);
  const Cells want = PlainRule(grid.data()).run(bxr::current_store());
  int differing = 0;
  // At most five differing cells are reported for each case.
  for (int k = 0; k < kShowBlockCells && differing < 5; ++k) {
    const std::vector<int> got(grid[k].eles, grid[k].eles + grid[k].count);
    if (got != want[k]) {
      ++differing;
      ADD_FAILURE() << "cell " << k << ": " << got.size() << " registrations, the rule gives "
                    << want[k].size();
    }
  }
  bxrShowBlock_free(grid.data());
  bxrcurrentdbfree(&db);
  bxr::set_current_db(nullptr);
}

// A mixed drawing of n random elements inside [x0, x0 + w] x [y0, y0 + h];
// with `grid_points`, coordinates fall on multiples of w / 64 (cell borders).
void random_drawing(unsigned seed, int n, double x0, double y0, double w, double h,
                    bool grid_points) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) {
    // u draws from 100000 even steps across [lo, hi).
    return lo + (hi - lo) * static_cast<double>(rng() % 100000) / 100000.0;
  };
  // With grid_points, rng() % 65 picks one of the positions 0 to 64, both outer borders included;
  // py uses the same count scaled to h, which gives steps of h / 64.
  auto px = [&] { return grid_points ? x0 + w / 64 * static_cast<double>(rng() % 65) : x0 + u(0, w); };
  auto py = [&] { return grid_points ? y0 + w / 64 * static_cast<double>(rng() % 65) * h / w : y0 + u(0, h); };
  const double size = std::fmin(w, h);
  for (int i = 0; i < n; ++i) {
    // Each of the eight values picks one kind, and 7 falls to the default, a horizontal line.
    switch (rng() % 8) {
      case 0: bxr_addline(1, 0, px(), py(), px(), py()); break;
      case 1: {
        const double x = px();
        bxr_addline(1, 0, x, py(), x, py());  // vertical
        break;
      }
      case 2: bxr_addcircle(1, 0, px(), py(), u(0, size / 3)); break;
      // Arc angles run from -400 to 400, so an arc may be reversed or span more than a whole turn.
      case 3: bxr_addarc(1, 0, px(), py(), u(0, size / 3), u(-400, 400), u(-400, 400)); break;
      case 4: bxr_addellcir(1, 0, px(), py(), u(0, size / 3), u(0, size / 4), u(0, 360)); break;
      case 5:
        bxr_addellarc(1, 0, px(), py(), u(0, size / 4), u(0, size / 3), u(-90, 90), u(0, 360),
                      u(0, 360));
        break;
      case 6: bxr_addpoint(1, px(), py()); break;
      default: {
        const double y = py();
        bxr_addline(1, 0, px(), y, px(), y);  // horizontal
        break;
      }
    }
  }
}

TEST(PickRegister, EveryCellHoldsWhatTheRuleGives) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"mixed", [] { random_drawing(1, 400, 0, 0, 1000, 600, false); }},
      {"on cell borders", [] { random_drawing(2, 400, 0, 0, 640, 640, true); }},
      {"off the origin", [] { random_drawing(3, 300, -5000, 2000, 300, 900, false); }},
      {"far from the origin", [] { random_drawing(4, 200, 1e7, -3e6, 50, 50, false); }},
      {"cells below the tolerance", [] { random_drawing(5, 200, 0, 0, 3e-4, 2e-4, false); }},
      {"one point", [] { bxr_addpoint(1, 5, 5); }},
      {"zero-size drawing", [] {
         // A line and a circle of zero size each have a range of a single cell.
         bxr_addline(1, 0, 0, 0, 0, 0);
         bxr_addcircle(1, 0, 0, 0, 0);
       }},
      {"whole turns and reversed arcs", [] {
         // The arc from 350 to 10 is reversed, -700 to 700 spans more than a whole turn, the
         // radius -9 is negative and the ellipse arc runs from 300 to 60; the diagonal line
         // crosses many cells.
         bxr_addarc(1, 0, 10, 10, 9, 350, 10);
         bxr_addarc(1, 0, 30, 30, 9, -700, 700);
         bxr_addarc(1, 0, 50, 10, -9, 0, 360);
         bxr_addellarc(1, 0, 30, 50, 9, 4, 45, 300, 60);
         bxr_addline(1, 0, 0, 0, 64, 64);
       }},
  };
  for (const Case& c : cases) expect_rule(c.name, c.draw);
}

}  // namespace

}  // namespace pick_grid_register_test
