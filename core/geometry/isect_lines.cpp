// Point tests, segment against segment, the perpendicular foot and the
// distances to a segment, and the small segment utilities.
#include <cmath>

#include "geometry/bxrisect.h"
#include "geometry/isect_compare.h"

namespace {

using bxr::isect::eq;
using bxr::isect::in_range;

// A segment as four values with the end of smaller x first.
struct Seg {
  double x1, y1, x2, y2;
  void left_to_right() { LineLeftToRight(&x1, &y1, &x2, &y2); }
  bool vertical() const { return eq(x1, x2); }
  double slope() const { return (y2 - y1) / (x2 - x1); }
};

}  // namespace

extern "C" {

// ---- Point tests ---------------------------------------------------------------

int BxrPotPot(double x1, double y1, double x2, double y2) {
  return bxrIsSameDot(x1, y1, x2, y2) ? 1 : 0;
}

int BxrPotLine(double x1, double y1, double x2, double y2, double px, double py) {
  if (bxrIsSameDot(x1, y1, x2, y2)) return bxrIsSameDot(px, py, x1, y1) ? 1 : 0;
  if (eq(x1, x2)) {
    if (!eq(px, x1)) return 0;
    return in_range(y1, y2, py) ? 1 : 2;
  }
  if (eq(y1, y2)) {
    if (!eq(py, y1)) return 0;
    return in_range(x1, x2, px) ? 1 : 2;
  }
  // The line's height at px, compared with a vertical tolerance.
  double ly = y1 + (y2 - y1) / (x2 - x1) * (px - x1);
  if (!eq(ly, py)) return 0;
  return in_range(x1, x2, px) && in_range(y1, y2, py) ? 1 : 2;
}

int BxrPotCircle(double cx, double cy, double r, double px, double py) {
  int order = bxrCompLen(std::hypot(px - cx, py - cy), r);
  return order == 0 ? 1 : (order < 0 ? 2 : 3);
}

int BxrPotArc(double cx, double cy, double r, double start, double end, double px, double py) {
  int code = BxrPotCircle(cx, cy, r, px, py);
  return BxrIsinAngle(start, end, bxrGetangle(cx, cy, px, py)) ? code : code + 3;
}

int BxrPotRect(const double* rect, double px, double py) {
  if (!rect) return 0;
  double left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
  if (bxrCompLen(px, left) < 0 || bxrCompLen(px, right) > 0 || bxrCompLen(py, bottom) < 0 ||
      bxrCompLen(py, top) > 0)
    return 0;
  if (eq(px, left) || eq(px, right) || eq(py, bottom) || eq(py, top)) return 2;
  return 1;
}

// ---- Segment against segment ---------------------------------------------------------

int BxrLineLine(double x1, double y1, double x2, double y2, double* x3, double* y3, double* x4,
                double* y4) {
  if (!x3 || !y3 || !x4 || !y4) return -1;
  Seg a{x1, y1, x2, y2}, b{*x3, *y3, *x4, *y4};
  if (bxrIsSameDot(a.x1, a.y1, a.x2, a.y2) || bxrIsSameDot(b.x1, b.y1, b.x2, b.y2)) return 0;
  a.left_to_right();
  b.left_to_right();
  bool av = a.vertical(), bv = b.vertical();
  if (av && bv) {
    double alo = std::fmin(a.y1, a.y2), ahi = std::fmax(a.y1, a.y2);
    double blo = std::fmin(b.y1, b.y2), bhi = std::fmax(b.y1, b.y2);
    double lo = std::fmax(alo, blo), hi = std::fmin(ahi, bhi);
    if (!eq(a.x1, b.x1) || bxrCompLen(lo, hi) > 0) return 0;
    *x3 = a.x1;
    *y3 = lo;
    *x4 = a.x1;
    *y4 = hi;
    return eq(lo, hi) ? 1 : 2;
  }
  if (av || bv) {
    const Seg& v = av ? a : b;
    const Seg& o = av ? b : a;
    double x = v.x1;
    double y = o.y1 + (x - o.x1) * o.slope();
    bool onA = av ? in_range(a.y1, a.y2, y) : in_range(a.x1, a.x2, x);
    bool onB = bv ? in_range(b.y1, b.y2, y) : in_range(b.x1, b.x2, x);
    *x3 = x;
    *y3 = y;
    if (onA && onB) return 1;
    if (onB) return 3;
    if (onA) return 4;
    return 5;
  }
  double m1 = a.slope(), m2 = b.slope();
  if (!eq(m1, m2)) {
    double x = (b.y1 - a.y1 + m1 * a.x1 - m2 * b.x1) / (m1 - m2);
    double y = a.y1 + m1 * (x - a.x1);
    *x3 = x;
    *y3 = y;
    return in_range(a.x1, a.x2, x) && in_range(b.x1, b.x2, x) ? 1 : 0;
  }
  double lo = std::fmax(a.x1, b.x1), hi = std::fmin(a.x2, b.x2);
  double ca = a.y1 - m1 * a.x1, cb = b.y1 - m2 * b.x1;
  if (bxrCompLen(lo, hi) > 0 || !eq(ca, cb)) return 0;
  *x3 = lo;
  *y3 = a.y1 + m1 * (lo - a.x1);
  if (eq(lo, hi)) return 1;
  *x4 = hi;
  *y4 = a.y1 + m1 * (hi - a.x1);
  return 2;
}

// ---- Perpendicular foot and distances ---------------------------------------------------

int BxrLinePerpendicularPos(double x1, double y1, double x2, double y2, double* px, double* py) {
  if (!px || !py) return -1;
  if (bxrIsSameDot(x1, y1, x2, y2)) {
    *px = x1;
    *py = y1;
    return 0;
  }
  if (eq(x1, x2)) {
    *px = x1;
    return in_range(y1, y2, *py) ? 1 : 0;
  }
  if (eq(y1, y2)) {
    *py = y1;
    return in_range(x1, x2, *px) ? 1 : 0;
  }
  double m = (y2 - y1) / (x2 - x1);
  double x = (*py - y1 + m * x1 + *px / m) / (m + 1 / m);
  double y = *py - (x - *px) / m;
  *px = x;
  *py = y;
  return in_range(x1, x2, x) && in_range(y1, y2, y) ? 1 : 0;
}

double BxrDistToLine(double x1, double y1, double x2, double y2, double px, double py) {
  double fx = px, fy = py;
  int on = BxrLinePerpendicularPos(x1, y1, x2, y2, &fx, &fy);
  double d = std::hypot(px - fx, py - fy);
  return on == 1 ? d : -d;
}

double BxrMinDistToLine(double x1, double y1, double x2, double y2, double px, double py) {
  double fx = px, fy = py;
  if (BxrLinePerpendicularPos(x1, y1, x2, y2, &fx, &fy) == 1) return std::hypot(px - fx, py - fy);
  return std::fmin(std::hypot(px - x1, py - y1), std::hypot(px - x2, py - y2));
}

// ---- Segment utilities ------------------------------------------------------------------

int LineLeftToRight(double* x1, double* y1, double* x2, double* y2) {
  if (!x1 || !y1 || !x2 || !y2 || !(*x1 > *x2)) return 0;
  dSWAP(x1, x2);
  dSWAP(y1, y2);
  return 1;
}

int LineBottomToTop(double* x1, double* y1, double* x2, double* y2) {
  if (!x1 || !y1 || !x2 || !y2 || !(*y1 > *y2)) return 0;
  dSWAP(x1, x2);
  dSWAP(y1, y2);
  return 1;
}

double bxrGetLineY(double x, double y, double x1, double y1, double x2, double y2) {
  if (eq(x1, x2) || eq(y1, y2)) return y;
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

double bxrGetLineX(double x, double y, double x1, double y1, double x2, double y2) {
  if (eq(x1, x2) || eq(y1, y2)) return x;
  return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}

}  // extern "C"
