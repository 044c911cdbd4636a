// The picking grid: laying the 64 x 64 cells over the current element
// store, finding the cell of a point, and registering every element in the
// cells it passes through.
#include <cmath>
#include <cstdlib>
#include <cstring>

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
  if (bxrCompLen(v, lo(0)) <= 0) return 0;
  if (bxrCompLen(v, hi(kSide - 1)) >= 0) return kSide - 1;
  int a = 0;
  int b = kSide - 1;  // the last row, never one past it
  while (a <= b) {
    const int mid = a + (b - a) / 2;
    const int below = bxrCompLen(v, lo(mid));
    const int above = bxrCompLen(v, hi(mid));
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

// Registers one point of the record's current element in the first cell of
// the range that holds it.
void reg_point(ShowBlockReg* reg, const Range& r, double x, double y) {
  if (!finite(x, y)) return;
  if (r.r0 < 0 || r.r1 > kSide - 1 || r.c0 < 0 || r.c1 > kSide - 1) return;
  ShowBlock* g = reg->grid;
  for (int i = r.r0; i <= r.r1; ++i) {
    const ShowBlock& rowCell = g[i * kSide];
    if (bxrCompLen(y, rowCell.bottom) < 0 || bxrCompLen(y, rowCell.top) > 0) continue;
    for (int j = r.c0; j <= r.c1; ++j) {
      ShowBlock& cell = g[i * kSide + j];
      if (bxrCompLen(x, cell.left) < 0 || bxrCompLen(x, cell.right) > 0) continue;
      if (reg->lastEle == reg->current && reg->lastRow == i && reg->lastCol == j) return;
      if (append(cell, reg->current)) {
        reg->lastEle = reg->current;
        reg->lastRow = i;
        reg->lastCol = j;
      }
      return;
    }
  }
}

void reg_line(ShowBlockReg* reg, lineEle l) {
  ShowBlock* g = reg->grid;
  const Range r = range_of(g, l.x1, l.y1, l.x2, l.y2);
  reg_point(reg, r, l.x1, l.y1);
  if (one_cell(r)) return;
  // Samples at fixed fractions of the line: counted, so a line far from the
  // origin, whose step vanishes beside its coordinates, still ends.
  if (bxrIsequalofLen(l.x1, l.x2)) {
    if (l.y1 > l.y2) dSWAP(&l.y1, &l.y2);
    const double step = std::fabs(l.y2 - l.y1) / kSide;
    for (int k = 1; k < kSide; ++k) {
      const double y = l.y1 + k * step;
      if (!(y < l.y2)) break;
      reg_point(reg, r, l.x1, y);
    }
    reg_point(reg, r, l.x2, l.y2);
  } else {
    LineLeftToRight(&l.x1, &l.y1, &l.x2, &l.y2);
    const double step = std::fabs(l.x2 - l.x1) / kSide;
    for (int k = 1; k < kSide; ++k) {
      const double x = l.x1 + k * step;
      if (!(x < l.x2)) break;
      reg_point(reg, r, x, bxrGetLineY(x, 0.0, l.x1, l.y1, l.x2, l.y2));
    }
    reg_point(reg, r, l.x2, l.y2);
  }
}

// Whole degrees strictly between start and end (at most two turns).
template <typename At>
void reg_degrees(ShowBlockReg* reg, const Range& r, double start, double end, At at) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  const int from = bxrdoubletoint(start) + 1;
  const int to = bxrdoubletoint(end + 0.5) - 1;
  for (int i = from, n = 0; i <= to && n < 720; ++i, ++n) {
    double x, y;
    at(bxr::to_radians(i), &x, &y);
    reg_point(reg, r, x, y);
  }
}

void reg_arc(ShowBlockReg* reg, const arcEle& a) {
  const double r0 = std::fabs(a.r);
  const Range r = range_of(reg->grid, a.cx - r0, a.cy - r0, a.cx + r0, a.cy + r0);
  double start = a.start;
  double end = a.end;
  if (start > end) end += 360.0;
  auto at = [&a](double t, double* x, double* y) {
    *x = a.cx + a.r * std::cos(t);
    *y = a.cy + a.r * std::sin(t);
  };
  double x, y;
  reg_point(reg, r, a.cx, a.cy);
  at(bxr::to_radians(start), &x, &y);
  reg_point(reg, r, x, y);
  at(bxr::to_radians(end), &x, &y);
  reg_point(reg, r, x, y);
  if (one_cell(r)) return;
  reg_degrees(reg, r, start, end, at);
}

void reg_ellarc(ShowBlockReg* reg, const ellarcEle& e) {
  const double m = std::fmax(std::fabs(e.rx), std::fabs(e.ry));
  const Range r = range_of(reg->grid, e.cx - m, e.cy - m, e.cx + m, e.cy + m);
  reg_point(reg, r, e.cx, e.cy);
  double start = e.start;
  double end = e.end;
  bxrcheckellipseAngle(&start, &end, e.rx, e.ry);
  const double th = bxr::to_radians(e.angle);
  const double c = std::cos(th), s = std::sin(th);
  auto at = [&](double t, double* x, double* y) {
    const double px = e.rx * std::cos(t), py = e.ry * std::sin(t);
    *x = e.cx + px * c - py * s;
    *y = e.cy + px * s + py * c;
  };
  double x, y;
  at(bxr::to_radians(start), &x, &y);
  reg_point(reg, r, x, y);
  at(bxr::to_radians(end), &x, &y);
  reg_point(reg, r, x, y);
  if (one_cell(r)) return;
  reg_degrees(reg, r, start, end, at);
}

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
  if (bxrCompLen(y, g[0].bottom) < 0) {
    if (bxrCompLen(x, g[0].left) < 0) return 0;
    if (bxrCompLen(x, g[kSide - 1].right) > 0) return kSide - 1;
    const int c = col_of(g, x);
    return c < 0 ? 0 : c;
  }
  if (bxrCompLen(y, g[lastRow].top) > 0) {
    if (bxrCompLen(x, g[lastRow].left) < 0) return lastRow;
    if (bxrCompLen(x, g[kShowBlockCells - 1].right) > 0) return kShowBlockCells - 1;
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
  for (int i = 0; i < n; ++i) {
    reg->current = i;
    const Range none{1, 0, 1, 0};
    switch (bxrgeteledata_type(i, s)) {
      case BXR_ELE_POINT:
      case BXR_ELE_TEXT: {
        pointEle p;  // a text registers at its insertion point, which leads its payload
        if (bxrgetpointEle(i, &p, s)) {
          const int k = BxrGetShowBlockIndex(reg->grid, p.x, p.y);
          reg_point(reg, k < 0 ? none : Range{k / kSide, k / kSide, k % kSide, k % kSide}, p.x,
                    p.y);
        }
        break;
      }
      case BXR_ELE_LINE: {
        lineEle l;
        if (bxrgetlineEle(i, &l, s)) reg_line(reg, l);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle c;
        if (bxrgetcircleEle(i, &c, s)) reg_arc(reg, arcEle{c.cx, c.cy, c.r, 0.0, 360.0});
        break;
      }
      case BXR_ELE_ARC: {
        arcEle a;
        if (bxrgetarcEle(i, &a, s)) reg_arc(reg, a);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e;
        if (bxrgetellcirEle(i, &e, s))
          reg_ellarc(reg, ellarcEle{e.cx, e.cy, e.rx, e.ry, e.angle, 0.0, 360.0});
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e;
        if (bxrgetellarcEle(i, &e, s)) reg_ellarc(reg, e);
        break;
      }
      default:
        break;
    }
  }
  return 1;
}

}  // extern "C"
