// The picking grid: laying the 64 x 64 cells over the current element
// store, finding the cell of a point, and registering every element in the
// cells it passes through.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "bxrfacade.h"
#include "geometry/bxrgeom.h"
#include "geometry/bxrisect.h"
#include "geometry/bxrpick.h"
#include "programs/bxrprg.h"

namespace {

constexpr int kSide = kShowBlockSide;
constexpr double kCellFactor = 0.015625;  // 1/64
// A cell's array never grows past this (far beyond any real drawing).
constexpr int32_t kMaxCellCount = 1 << 28;

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Bisection over the rows (columns alike); -1 when the value lies in none.
// lo(i)/hi(i) give the bounds of row or column i.
template <typename Lo, typename Hi>
int search(double v, Lo lo, Hi hi) {
  if (bxr::comp_len(v, lo(0)) <= 0) return 0;
  if (bxr::comp_len(v, hi(kSide - 1)) >= 0) return kSide - 1;
  int a = 0;
  int b = kSide - 1;  // the last row, never one past it
  while (a <= b) {
    const int mid = a + (b - a) / 2;
    const int below = bxr::comp_len(v, lo(mid));
    const int above = bxr::comp_len(v, hi(mid));
    if (below >= 0 && above <= 0) return mid;
    if (below <= 0) {
      b = mid - 1;
    } else if (above >= 0) {
      a = mid + 1;
    } else {
      return -1;  // a value no comparison places (not a number)
    }
  }
  return -1;
}

int row_of(const ShowBlock* g, double y) {
  return search(y, [g](int i) { return g[i * kSide].bottom; },
                [g](int i) { return g[i * kSide].top; });
}

int col_of(const ShowBlock* g, double x) {
  return search(x, [g](int j) { return g[j].left; }, [g](int j) { return g[j].right; });
}

// Grows a cell's array: capacity is the next power of two of the count.
bool append(ShowBlock& cell, int32_t ele) {
  if (cell.count < 0 || cell.count >= kMaxCellCount) return false;
  const int32_t n = cell.count;
  if (!cell.eles || n == 0 || (n >= 4 && (n & (n - 1)) == 0)) {
    const size_t want = n < 4 ? 4 : static_cast<size_t>(n) * 2;
    auto* grown = static_cast<int32_t*>(std::realloc(cell.eles, want * sizeof(int32_t)));
    if (!grown) return false;  // the cell keeps what it had
    cell.eles = grown;
  }
  cell.eles[n] = ele;
  cell.count = n + 1;
  return true;
}

struct Range {
  int r0, r1, c0, c1;
};

Range range_of(ShowBlock* g, double x1, double y1, double x2, double y2) {
  const int a = BxrGetShowBlockIndex(g, x1, y1);
  const int b = BxrGetShowBlockIndex(g, x2, y2);
  if (a < 0 || b < 0) return {1, 0, 1, 0};  // empty
  const int ra = a / kSide, ca = a % kSide, rb = b / kSide, cb = b % kSide;
  return {ra < rb ? ra : rb, ra < rb ? rb : ra, ca < cb ? ca : cb, ca < cb ? cb : ca};
}

bool one_cell(const Range& r) { return r.r0 == r.r1 && r.c0 == r.c1; }

// Cosine and sine of the whole degrees that arcs are sampled at, computed
// once exactly as a sample computes them (the same value of the same
// function), so a sample from the table is the sample itself.
class DegreeTable {
 public:
  static constexpr int kLow = -720, kHigh = 1440;
  DegreeTable() {
    for (int i = kLow; i <= kHigh; ++i) {
      const double t = bxr::to_radians(i);
      cos_[i - kLow] = std::cos(t);
      sin_[i - kLow] = std::sin(t);
    }
  }
  void at(int64_t degree, double* c, double* s) const {
    if (degree >= kLow && degree <= kHigh) {
      *c = cos_[degree - kLow];
      *s = sin_[degree - kLow];
    } else {
      const double t = bxr::to_radians(static_cast<double>(degree));
      *c = std::cos(t);
      *s = std::sin(t);
    }
  }
  static const DegreeTable& get() {
    static const DegreeTable table;
    return table;
  }

 private:
  double cos_[kHigh - kLow + 1];
  double sin_[kHigh - kLow + 1];
};

// Finds the cell of a point for a registration: the first row of the range,
// upwards, whose bounds hold y, and in it the first column whose bounds hold
// x, all compared with the length tolerance.
//
// A grid laid out by bxrShowBlock_ini has the same column bounds in every row
// and bounds that never decrease, so the rows (columns) holding a value are
// consecutive: the first of them is found from an estimate of the value's
// row by stepping down while the row below still holds it. Cell bounds set
// any other way are scanned row by row and cell by cell.
class CellFinder {
 public:
  explicit CellFinder(const ShowBlock* g) : g_(g), regular_(is_regular(g)) {
    if (!regular_) return;
    row_scale_ = scale(g[0].bottom, g[(kSide - 1) * kSide].top);
    col_scale_ = scale(g[0].left, g[kSide - 1].right);
  }

  bool regular() const { return regular_; }

  // False when no cell of the range holds the point.
  bool find(const Range& r, double x, double y, int* row, int* col) const {
    if (r.r0 < 0 || r.r1 > kSide - 1 || r.c0 < 0 || r.c1 > kSide - 1) return false;
    if (!regular_) return scan(r, x, y, row, col);
    *row = first_holding(y, r.r0, r.r1, estimate(y, g_[0].bottom, row_scale_), Rows{g_});
    if (*row < 0) return false;
    *col = first_holding(x, r.c0, r.c1, estimate(x, g_[0].left, col_scale_), Cols{g_});
    return *col >= 0;
  }

 private:
  struct Rows {
    const ShowBlock* g;
    double lo(int i) const { return g[i * kSide].bottom; }
    double hi(int i) const { return g[i * kSide].top; }
  };
  struct Cols {
    const ShowBlock* g;
    double lo(int j) const { return g[j].left; }
    double hi(int j) const { return g[j].right; }
  };

  static bool is_regular(const ShowBlock* g) {
    for (int i = 0; i < kSide; ++i) {
      const ShowBlock& first = g[i * kSide];
      if (!finite(first.bottom, first.top) || !finite(g[i].left, g[i].right)) return false;
      if (i > 0 && (first.bottom < g[(i - 1) * kSide].bottom || first.top < g[(i - 1) * kSide].top ||
                    g[i].left < g[i - 1].left || g[i].right < g[i - 1].right))
        return false;
      for (int j = 0; j < kSide; ++j) {
        const ShowBlock& c = g[i * kSide + j];
        if (c.bottom != first.bottom || c.top != first.top || c.left != g[j].left ||
            c.right != g[j].right)
          return false;
      }
    }
    return true;
  }

  // Cells per unit along one axis, 0 when the extent gives none.
  static double scale(double lo, double hi) {
    const double span = hi - lo;
    return span > 0 && std::isfinite(span) ? kSide / span : 0.0;
  }
  static int estimate(double v, double lo, double scale) {
    const double k = (v - lo) * scale;
    if (!(k > 0)) return 0;  // also NaN
    return k >= kSide - 1 ? kSide - 1 : static_cast<int>(k);
  }

  template <typename Axis>
  static bool holds(const Axis& a, int i, double v) {
    return bxr::comp_len(v, a.lo(i)) >= 0 && bxr::comp_len(v, a.hi(i)) <= 0;
  }

  // The lowest index of first..last whose bounds hold v; -1 when none does.
  template <typename Axis>
  static int first_holding(double v, int first, int last, int guess, const Axis& a) {
    int k = guess < first ? first : guess > last ? last : guess;
    if (bxr::comp_len(v, a.lo(k)) < 0) {
      // Below: the holding indices, if any, lie further down.
      while (k > first && bxr::comp_len(v, a.lo(k)) < 0) --k;
      if (!holds(a, k, v)) return -1;
    } else if (bxr::comp_len(v, a.hi(k)) > 0) {
      // Above: the first index that holds v going up is the lowest.
      while (k < last && bxr::comp_len(v, a.hi(k)) > 0) ++k;
      return holds(a, k, v) ? k : -1;
    }
    while (k > first && holds(a, k - 1, v)) --k;
    return k;
  }

  bool scan(const Range& r, double x, double y, int* row, int* col) const {
    for (int i = r.r0; i <= r.r1; ++i) {
      const ShowBlock& rowCell = g_[i * kSide];
      if (bxr::comp_len(y, rowCell.bottom) < 0 || bxr::comp_len(y, rowCell.top) > 0) continue;
      for (int j = r.c0; j <= r.c1; ++j) {
        const ShowBlock& cell = g_[i * kSide + j];
        if (bxr::comp_len(x, cell.left) < 0 || bxr::comp_len(x, cell.right) > 0) continue;
        *row = i;
        *col = j;
        return true;
      }
    }
    return false;
  }

  const ShowBlock* g_;
  bool regular_;
  double row_scale_ = 0, col_scale_ = 0;
};

// Registers the elements of the store one by one in the record's grid.
class Registrar {
 public:
  explicit Registrar(ShowBlockReg* reg) : reg_(reg), cells_(reg->grid) {}

  // Registers one point of the current element in the first cell of the
  // range that holds it; a point in the cell of the element's last
  // registration adds nothing.
  void point(const Range& r, double x, double y) {
    // Most points of an element fall deep inside the cell of the point
    // before, where no other cell can hold them.
    if (inside_.ele == reg_->current && x > inside_.x0 && x < inside_.x1 && y > inside_.y0 &&
        y < inside_.y1)
      return;
    if (!finite(x, y)) return;
    int i, j;
    if (!cells_.find(r, x, y, &i, &j)) return;
    if (reg_->lastEle != reg_->current || reg_->lastRow != i || reg_->lastCol != j) {
      if (!append(reg_->grid[i * kSide + j], reg_->current)) return;
      reg_->lastEle = reg_->current;
      reg_->lastRow = i;
      reg_->lastCol = j;
    }
    if (cells_.regular()) inside_ = Interior::of(reg_->grid[i * kSide + j], reg_->current);
  }

  void line(lineEle l) {
    const Range r = range_of(reg_->grid, l.x1, l.y1, l.x2, l.y2);
    point(r, l.x1, l.y1);
    if (one_cell(r)) return;
    // Samples at fixed fractions of the line from its lower (left) end, that
    // end included: counted, so a line far from the origin, whose step
    // vanishes beside its coordinates, still ends. A horizontal line's
    // samples keep its own y.
    // Consecutive samples lie at most a 64th of the line's length apart.
    const double apart = std::hypot(l.x2 - l.x1, l.y2 - l.y1) / kSide;
    const double slack = rounding(std::fabs(l.x1) + std::fabs(l.y1) + std::fabs(l.x2) +
                                  std::fabs(l.y2));
    if (bxrIsequalofLen(l.x1, l.x2)) {
      if (l.y1 > l.y2) dSWAP(&l.y1, &l.y2);
      const double step = std::fabs(l.y2 - l.y1) / kSide;
      for (int k = 0; k < kSide; ++k) {
        const double y = l.y1 + k * step;
        if (!(y < l.y2)) break;
        point(r, l.x1, y);
        k += static_cast<int>(skippable(l.x1, y, apart, slack, kSide));
      }
    } else {
      LineLeftToRight(&l.x1, &l.y1, &l.x2, &l.y2);
      const double step = std::fabs(l.x2 - l.x1) / kSide;
      for (int k = 0; k < kSide; ++k) {
        const double x = l.x1 + k * step;
        if (!(x < l.x2)) break;
        const double y = bxrGetLineY(x, l.y1, l.x1, l.y1, l.x2, l.y2);
        point(r, x, y);
        k += static_cast<int>(skippable(x, y, apart, slack, kSide));
      }
    }
    point(r, l.x2, l.y2);
  }

  void arc(const arcEle& a) {
    const double r0 = std::fabs(a.r);
    const Range r = range_of(reg_->grid, a.cx - r0, a.cy - r0, a.cx + r0, a.cy + r0);
    double start = a.start;
    double end = a.end;
    if (start > end) end += 360.0;
    auto at = [&a](double c, double s, double* x, double* y) {
      *x = a.cx + a.r * c;
      *y = a.cy + a.r * s;
    };
    point(r, a.cx, a.cy);
    ends(r, start, end, at);
    if (!one_cell(r)) degrees(r, start, end, at, r0, std::fabs(a.cx) + std::fabs(a.cy));
  }

  void ellarc(const ellarcEle& e) {
    const double m = std::fmax(std::fabs(e.rx), std::fabs(e.ry));
    const Range r = range_of(reg_->grid, e.cx - m, e.cy - m, e.cx + m, e.cy + m);
    point(r, e.cx, e.cy);
    double start = e.start;
    double end = e.end;
    bxrcheckellipseAngle(&start, &end, e.rx, e.ry);
    const double th = bxr::to_radians(e.angle);
    const double cth = std::cos(th), sth = std::sin(th);
    auto at = [&](double c, double s, double* x, double* y) {
      const double px = e.rx * c, py = e.ry * s;
      *x = e.cx + px * cth - py * sth;
      *y = e.cy + px * sth + py * cth;
    };
    ends(r, start, end, at);
    if (!one_cell(r)) degrees(r, start, end, at, m, std::fabs(e.cx) + std::fabs(e.cy));
  }

 private:
  // A bound of the rounding in a point computed from coordinates of this
  // magnitude (and in the distances between such points).
  static double rounding(double magnitude) { return (magnitude + 1.0) * (64 * DBL_EPSILON); }

  // How many of the samples that follow the point just registered can be
  // passed over: each lies at most `apart` (plus `slack` for rounding) from
  // the one before, so while they stay deep inside the cell of the
  // element's last registration they would add nothing. At most `limit`.
  int64_t skippable(double x, double y, double apart, double slack, int64_t limit) const {
    if (inside_.ele != reg_->current || !(apart > 0)) return 0;
    const double dx = x - inside_.x0 < inside_.x1 - x ? x - inside_.x0 : inside_.x1 - x;
    const double dy = y - inside_.y0 < inside_.y1 - y ? y - inside_.y0 : inside_.y1 - y;
    const double room = (dx < dy ? dx : dy) - 2 * slack;
    if (!(room > apart)) return 0;
    const double n = room / apart;  // samples k + 1 .. k + floor(n) stay inside
    return n >= static_cast<double>(limit) ? limit : static_cast<int64_t>(n);
  }

  // The start and end points of an arc (parameter angles in degrees).
  template <typename At>
  void ends(const Range& r, double start, double end, At at) {
    double x, y;
    for (double t : {start, end}) {
      const double rad = bxr::to_radians(t);
      at(std::cos(rad), std::sin(rad), &x, &y);
      point(r, x, y);
    }
  }

  // Whole degrees strictly between start and end (at most two turns) of a
  // curve whose points move at most `radius` per radian, around a centre of
  // the given magnitude.
  template <typename At>
  void degrees(const Range& r, double start, double end, At at, double radius, double centre) {
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    const DegreeTable& table = DegreeTable::get();
    const int64_t from = static_cast<int64_t>(bxrdoubletoint(start)) + 1;
    const int64_t to = static_cast<int64_t>(bxrdoubletoint(end + 0.5)) - 1;
    const int64_t last = to < from + 719 ? to : from + 719;
    const double turn = std::fmax(std::fabs(static_cast<double>(from)), std::fabs(static_cast<double>(last)));
    const double apart = radius * (bxr::kPi / 180.0);
    const double slack = rounding(centre + radius * (1.0 + bxr::to_radians(turn)));
    for (int64_t i = from; i <= last; ++i) {
      double c, s, x, y;
      table.at(i, &c, &s);
      at(c, s, &x, &y);
      point(r, x, y);
      i += skippable(x, y, apart, slack, 720);
    }
  }

  // The part of a cell that the tolerance of its bounds leaves to it alone
  // (empty for a cell narrower than twice the tolerance), for one element.
  struct Interior {
    int ele = -1;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    static Interior of(const ShowBlock& c, int ele) {
      // Beyond the tolerance and the rounding that bxr::comp_len allows at
      // these magnitudes, with room for the rounding of the sums below.
      const double magnitude =
          std::fmax(std::fmax(std::fabs(c.left), std::fabs(c.right)),
                    std::fmax(std::fabs(c.bottom), std::fabs(c.top)));
      const double m = bxr::kLenTolerance + (bxr::kLenTolerance + magnitude) * (16 * DBL_EPSILON);
      return {ele, c.left + m, c.right - m, c.bottom + m, c.top - m};
    }
  };

  ShowBlockReg* reg_;
  CellFinder cells_;
  Interior inside_;
};

}  // namespace

extern "C" {

int bxrShowBlock_ini(const double* /*rect*/, ShowBlock* grid) {
  if (!grid) return 0;
  double maxX = 0, maxY = 0, minX = 0, minY = 0;
  if (EleData* s = bxr::current_store()) bxrGetCurrentDrawLimit(&maxX, &maxY, &minX, &minY, s);
  if (!finite(minX, minY) || !finite(maxX, maxY)) maxX = maxY = minX = minY = 0.0;
  double side = std::fmax(std::fabs(maxX - minX), std::fabs(maxY - minY)) * kCellFactor;
  if (!std::isfinite(side)) side = 0.0;
  bxrShowBlock_free(grid);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      ShowBlock& c = grid[i * kSide + j];
      c.left = minX + j * side;
      c.right = minX + (j + 1) * side;
      c.bottom = minY + i * side;
      c.top = minY + (i + 1) * side;
      c.eles = nullptr;
      c.count = 0;
    }
  return 1;
}

void bxrShowBlock_free(ShowBlock* grid) {
  if (!grid) return;
  for (int i = 0; i < kShowBlockCells; ++i) {
    std::free(grid[i].eles);
    grid[i].eles = nullptr;
    grid[i].count = 0;
  }
}

int BxrGetShowBlockIndex(ShowBlock* grid, double x, double y) {
  if (!grid || !finite(x, y)) return -1;
  const ShowBlock* g = grid;
  const int lastRow = (kSide - 1) * kSide;  // 4032
  if (bxr::comp_len(y, g[0].bottom) < 0) {
    if (bxr::comp_len(x, g[0].left) < 0) return 0;
    if (bxr::comp_len(x, g[kSide - 1].right) > 0) return kSide - 1;
    const int c = col_of(g, x);
    return c < 0 ? 0 : c;
  }
  if (bxr::comp_len(y, g[lastRow].top) > 0) {
    if (bxr::comp_len(x, g[lastRow].left) < 0) return lastRow;
    if (bxr::comp_len(x, g[kShowBlockCells - 1].right) > 0) return kShowBlockCells - 1;
    const int c = col_of(g, x);
    return lastRow + (c < 0 ? 0 : c);
  }
  const int r = row_of(g, y);
  int c = col_of(g, x);
  if (c < 0) c = 0;
  if (r < 0) return c;
  return r * kSide + c;
}

int bxrRegShowBlock(ShowBlock* /*grid*/, ShowBlockReg* reg) {
  EleData* s = bxr::current_store();
  const int n = s ? bxrgeteledata_count(s) : 0;
  if (n <= 0 || !reg || !reg->grid) return 0;
  Registrar add(reg);
  for (int i = 0; i < n; ++i) {
    reg->current = i;
    switch (bxrgeteledata_type(i, s)) {
      case BXR_ELE_POINT:
      case BXR_ELE_TEXT: {
        pointEle p;  // a text registers at its insertion point, which leads its payload
        if (bxrgetpointEle(i, &p, s)) {
          const int k = BxrGetShowBlockIndex(reg->grid, p.x, p.y);
          add.point(k < 0 ? Range{1, 0, 1, 0} : Range{k / kSide, k / kSide, k % kSide, k % kSide},
                    p.x, p.y);
        }
        break;
      }
      case BXR_ELE_LINE: {
        lineEle l;
        if (bxrgetlineEle(i, &l, s)) add.line(l);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle c;
        if (bxrgetcircleEle(i, &c, s)) add.arc(arcEle{c.cx, c.cy, c.r, 0.0, 360.0});
        break;
      }
      case BXR_ELE_ARC: {
        arcEle a;
        if (bxrgetarcEle(i, &a, s)) add.arc(a);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e;
        if (bxrgetellcirEle(i, &e, s))
          add.ellarc(ellarcEle{e.cx, e.cy, e.rx, e.ry, e.angle, 0.0, 360.0});
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e;
        if (bxrgetellarcEle(i, &e, s)) add.ellarc(e);
        break;
      }
      default:
        break;
    }
  }
  return 1;
}

}  // extern "C"
