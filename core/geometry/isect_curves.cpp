// Intersections of segments with circles, arcs, ellipses and elliptic arcs,
// of circles and arcs with each other, and the distances to the curves.
#include <cmath>
#include <initializer_list>

#include "geometry/bxrisect.h"
#include "geometry/isect_compare.h"

using bxr::to_degrees;
using bxr::to_radians;

namespace {

using bxr::isect::eq;
using bxr::isect::in_range;

struct Pt {
  double x, y;
};

// Up to two candidate points and how many of them were written.
struct Found {
  Pt p[2];
  int n = 0;
  void add(Pt q) {
    if (n < 2) p[n++] = q;
  }
};

double clamp_unit(double v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); }

Pt on_circle(double cx, double cy, double r, double deg) {
  double a = to_radians(deg);
  return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

// The point of an ellipse at parameter angle t (degrees).
Pt on_ellipse(double cx, double cy, double rx, double ry, double theta, double t) {
  double a = to_radians(t), th = to_radians(theta);
  double x = rx * std::cos(a), y = ry * std::sin(a);
  return {cx + x * std::cos(th) - y * std::sin(th), cy + x * std::sin(th) + y * std::cos(th)};
}

// Writes the found points into the pointer pairs; the count written.
int write(const Found& f, double* x1, double* y1, double* x2, double* y2) {
  if (f.n > 0) {
    *x1 = f.p[0].x;
    *y1 = f.p[0].y;
  }
  if (f.n > 1) {
    *x2 = f.p[1].x;
    *y2 = f.p[1].y;
  }
  return f.n;
}

// Candidates of a line with a circle at the origin (segment relative to the
// centre); tangent points come once.
Found line_circle(double r, double x1, double y1, double x2, double y2) {
  Found c;
  bool vertical = eq(x1, x2);
  Found cand;
  bool single = false;
  if (vertical) {
    double d = x1;
    int order = bxrCompLen(r - std::fabs(d), 0.0);
    if (order < 0) return c;
    if (order == 0) {
      cand.add({d, 0.0});
      single = true;
    } else {
      double s = std::sqrt(r * r - d * d);
      cand.add({d, -s});
      cand.add({d, s});
    }
  } else {
    double k = (y2 - y1) / (x2 - x1);
    double b = y1 - k * x1;
    double disc = 4 * k * k * b * b - 4 * (k * k + 1) * (b * b - r * r);
    int order = bxrCompLen(disc, 0.0);
    if (order < 0) return c;
    if (order == 0) {
      disc = 0.0;
      single = true;
    }
    double s = std::sqrt(disc);
    double xa = (-2 * b * k - s) / (2 * (k * k + 1));
    double xb = (s - 2 * b * k) / (2 * (k * k + 1));
    cand.add({xa, k * xa + b});
    if (!single) cand.add({xb, k * xb + b});
  }
  // Distinct points only: a second candidate equal to the first is the same
  // tangent point (a vertical chord has equal x but two points).
  if (cand.n == 2 && bxrIsSameDot(cand.p[0].x, cand.p[0].y, cand.p[1].x, cand.p[1].y)) cand.n = 1;
  for (int i = 0; i < cand.n; ++i) {
    bool inside = vertical ? in_range(y1, y2, cand.p[i].y) : in_range(x1, x2, cand.p[i].x);
    if (inside) c.add(cand.p[i]);
  }
  return c;
}

// Candidates of a segment with a proper ellipse, in absolute coordinates,
// before the on-segment test.
Found line_ellipse_candidates(double cx, double cy, double rx, double ry, double theta,
                              double x1, double y1, double x2, double y2) {
  Found cand;
  double th = to_radians(theta), c = std::cos(th), s = std::sin(th);
  auto to_frame = [&](double& x, double& y) {
    double dx = x - cx, dy = y - cy;
    x = dx * c + dy * s;
    y = -dx * s + dy * c;
  };
  to_frame(x1, y1);
  to_frame(x2, y2);
  if (eq(x1, x2)) {
    double x = x1;
    if (std::fabs(x) > std::fabs(rx)) return cand;
    double t = std::acos(clamp_unit(x / rx));
    cand.add({x, ry * std::sin(t)});
    cand.add({x, -ry * std::sin(t)});
  } else if (eq(y1, y2)) {
    double y = y1;
    if (std::fabs(y) > std::fabs(ry)) return cand;
    double t = std::asin(clamp_unit(y / ry));
    cand.add({rx * std::cos(t), y});
    cand.add({-rx * std::cos(t), y});
  } else {
    double k = (y2 - y1) / (x2 - x1);
    double b = y1 - k * x1;
    double a = k * k / (ry * ry) + 1 / (rx * rx);
    double bq = 2 * k * b / (ry * ry);
    double cq = b * b / (ry * ry) - 1;
    double disc = bq * bq - 4 * a * cq;
    if (disc < 0) return cand;
    double xa = (std::sqrt(disc) - bq) / (2 * a);
    double xb = (-bq - std::sqrt(disc)) / (2 * a);
    cand.add({xa, k * xa + b});
    cand.add({xb, k * xb + b});
  }
  for (int i = 0; i < cand.n; ++i) {
    double x = cand.p[i].x, y = cand.p[i].y;
    cand.p[i] = {cx + x * c - y * s, cy + x * s + y * c};
  }
  return cand;
}

// True when the direction lies in the sweep from start to end, both taken
// as given (end may exceed 360).
bool in_linear_sweep(double start, double end, double dir) {
  double d = dir;
  bxrcheckangle(&d, nullptr);
  double s = start;
  for (int i = 0; d < s - 1e-4 && i < 8; ++i) d += 360.0;
  for (int i = 0; d - 360.0 >= s - 1e-4 && i < 8; ++i) d -= 360.0;
  return bxrCompAng(d, s) >= 0 && bxrCompAng(d, end) <= 0;
}

// Sweep of an elliptic arc as directions: start + theta to end + theta, one
// turn further when start is not below end.
bool in_ellarc_sweep(double theta, double start, double end, double dir) {
  double length = (start < end ? end : end + 360.0) - start;
  double s = start + theta;
  bxrcheckangle(&s, nullptr);
  return in_linear_sweep(s, s + length, dir);
}

// Keeps the points whose direction from (cx, cy) passes the test; writes
// them and their directions.
template <typename Keep>
int keep_points(const Found& f, double cx, double cy, Keep keep, double* a1, double* a2,
                double* x1, double* y1, double* x2, double* y2) {
  Found k;
  double dirs[2];
  for (int i = 0; i < f.n; ++i) {
    double d = bxrGetangle(cx, cy, f.p[i].x, f.p[i].y);
    if (!keep(d)) continue;
    dirs[k.n] = d;
    k.add(f.p[i]);
  }
  if (k.n > 0) *a1 = dirs[0];
  if (k.n > 1) *a2 = dirs[1];
  return write(k, x1, y1, x2, y2);
}

}  // namespace

extern "C" {

// ---- Segments and circles ---------------------------------------------------------

int BxrLineCircle(double cx, double cy, double r, double* x1, double* y1, double* x2, double* y2) {
  if (!x1 || !y1 || !x2 || !y2) return -1;
  Found f = line_circle(r, *x1 - cx, *y1 - cy, *x2 - cx, *y2 - cy);
  for (int i = 0; i < f.n; ++i) {
    f.p[i].x += cx;
    f.p[i].y += cy;
  }
  return write(f, x1, y1, x2, y2);
}

int BxrLineArc(double cx, double cy, double r, double* start, double* end, double* x1, double* y1,
               double* x2, double* y2) {
  if (!start || !end || !x1 || !y1 || !x2 || !y2) return -1;
  Found f = line_circle(r, *x1 - cx, *y1 - cy, *x2 - cx, *y2 - cy);
  for (int i = 0; i < f.n; ++i) {
    f.p[i].x += cx;
    f.p[i].y += cy;
  }
  double s = *start, e = *end;
  return keep_points(
      f, cx, cy, [&](double d) { return BxrIsinAngle(s, e, d) != 0; }, start, end, x1, y1, x2, y2);
}

// ---- Segments and ellipses ----------------------------------------------------------

int BxrLineEllipse(double cx, double cy, double rx, double ry, double theta, double* x1,
                   double* y1, double* x2, double* y2) {
  if (!x1 || !y1 || !x2 || !y2) return -1;
  if (eq(ry, 0.0) || eq(rx, 0.0)) {
    // The ellipse is its other axis.
    bool alongX = eq(ry, 0.0);
    double half = alongX ? rx : ry;
    double a = to_radians(alongX ? theta : theta + 90.0);
    double dx = half * std::cos(a), dy = half * std::sin(a);
    return BxrLineLine(cx - dx, cy - dy, cx + dx, cy + dy, x1, y1, x2, y2);
  }
  Found cand = line_ellipse_candidates(cx, cy, rx, ry, theta, *x1, *y1, *x2, *y2);
  Found f;
  for (int i = 0; i < cand.n; ++i)
    if (BxrPotLine(*x1, *y1, *x2, *y2, cand.p[i].x, cand.p[i].y) == 1) f.add(cand.p[i]);
  return write(f, x1, y1, x2, y2);
}

int BxrLineEllArc(double cx, double cy, double rx, double ry, double theta, double* start,
                  double* end, double* x1, double* y1, double* x2, double* y2) {
  if (!start || !end || !x1 || !y1 || !x2 || !y2) return -1;
  double p[4] = {*x1, *y1, *x2, *y2};
  int r = BxrLineEllipse(cx, cy, rx, ry, theta, &p[0], &p[1], &p[2], &p[3]);
  Found f;
  bool degenerate = eq(ry, 0.0) || eq(rx, 0.0);
  int n = degenerate ? (r == 1 || r == 2 ? r : 0) : r;
  for (int i = 0; i < n; ++i) f.add({p[2 * i], p[2 * i + 1]});
  double s = *start, e = *end;
  return keep_points(
      f, cx, cy, [&](double d) { return in_ellarc_sweep(theta, s, e, d); }, start, end, x1, y1,
      x2, y2);
}

// ---- Circles and arcs -------------------------------------------------------------------

int BxrCircleCircle(double* x1, double* y1, double r1, double* x2, double* y2, double r2) {
  if (!x1 || !y1 || !x2 || !y2) return -1;
  double ax = *x1, ay = *y1, bx = *x2, by = *y2;
  double d = std::hypot(bx - ax, by - ay);
  double phi = bxrGetangle(ax, ay, bx, by);
  int result;
  Found f;
  if (int o = bxrCompLen(d + r1, r2); o <= 0) {
    if (o < 0) return 10;
    result = 11;
  } else if (int o2 = bxrCompLen(d + r2, r1); o2 <= 0) {
    if (o2 < 0) return 20;
    result = 21;
  } else if (int o3 = bxrCompLen(r1 + r2, d); o3 <= 0) {
    if (o3 < 0) return 0;
    result = 31;
  } else {
    result = 2;
  }
  if (result == 2) {
    double w = to_degrees(std::acos(clamp_unit((d * d + r1 * r1 - r2 * r2) / (2 * r1 * d))));
    for (double a : {phi - w, phi + w}) {
      if (bxrIsequalofAng(a, 0.0)) a = 0.0;
      bxrcheckangle(&a, nullptr);
      f.add(on_circle(ax, ay, r1, a));
    }
  } else {
    f.add(on_circle(ax, ay, r1, phi));
  }
  // A point that misses circle 2 is taken on the other side of circle 1.
  for (int i = 0; i < f.n; ++i) {
    if (BxrPotCircle(bx, by, r2, f.p[i].x, f.p[i].y) == 1) continue;
    double a = bxrGetangle(ax, ay, f.p[i].x, f.p[i].y) - 180.0;
    bxrcheckangle(&a, nullptr);
    f.p[i] = on_circle(ax, ay, r1, a);
  }
  write(f, x1, y1, x2, y2);
  return result;
}

}  // extern "C"

namespace {

// Reduces a circle-circle result to the sweeps that the test accepts; the
// inputs are restored when no point is left.
template <typename InSweeps>
int reduce(int result, double* x1, double* y1, double* x2, double* y2, const double saved[4],
           InSweeps in_sweeps, bool touchToZero) {
  auto restore = [&]() {
    *x1 = saved[0];
    *y1 = saved[1];
    *x2 = saved[2];
    *y2 = saved[3];
  };
  if (result == 2) {
    Found f;
    Pt p[2] = {{*x1, *y1}, {*x2, *y2}};
    for (const Pt& q : p)
      if (in_sweeps(q)) f.add(q);
    if (f.n == 0) {
      restore();
      return 0;
    }
    write(f, x1, y1, x2, y2);
    if (f.n == 1) {
      *x2 = saved[2];
      *y2 = saved[3];
    }
    return f.n;
  }
  if (result == 11 || result == 21 || result == 31) {
    Pt q{*x1, *y1};
    if (in_sweeps(q)) return result;
    restore();
    if (touchToZero) return 0;
    return result == 11 ? 10 : (result == 21 ? 20 : 0);
  }
  return result;
}

}  // namespace

extern "C" {

int BxrCircleArc(double* x1, double* y1, double r1, double* x2, double* y2, double r2,
                 double start, double end) {
  if (!x1 || !y1 || !x2 || !y2) return -1;
  const double saved[4] = {*x1, *y1, *x2, *y2};
  double ax = *x2, ay = *y2;
  int result = BxrCircleCircle(x1, y1, r1, x2, y2, r2);
  return reduce(
      result, x1, y1, x2, y2, saved,
      [&](Pt q) { return BxrIsinAngle(start, end, bxrGetangle(ax, ay, q.x, q.y)) != 0; }, false);
}

int BxrArcArc(double* x1, double* y1, double r1, double start1, double end1, double* x2,
              double* y2, double r2, double start2, double end2) {
  if (!x1 || !y1 || !x2 || !y2) return -1;
  const double saved[4] = {*x1, *y1, *x2, *y2};
  double ax = *x1, ay = *y1, bx = *x2, by = *y2;
  int result = BxrCircleCircle(x1, y1, r1, x2, y2, r2);
  return reduce(
      result, x1, y1, x2, y2, saved,
      [&](Pt q) {
        return BxrIsinAngle(start1, end1, bxrGetangle(ax, ay, q.x, q.y)) &&
               BxrIsinAngle(start2, end2, bxrGetangle(bx, by, q.x, q.y));
      },
      true);
}

// ---- Distances ------------------------------------------------------------------------

double BxrDistToCircle(double cx, double cy, double r, double px, double py) {
  return std::fabs(std::hypot(px - cx, py - cy) - r);
}

double BxrDistToArc(double cx, double cy, double r, double start, double end, double px,
                    double py) {
  if (BxrIsinAngle(start, end, bxrGetangle(cx, cy, px, py)))
    return BxrDistToCircle(cx, cy, r, px, py);
  Pt s = on_circle(cx, cy, r, start), e = on_circle(cx, cy, r, end);
  return std::fmin(std::hypot(px - s.x, py - s.y), std::hypot(px - e.x, py - e.y));
}

double BxrDistToEllipse(double cx, double cy, double rx, double ry, double theta, double px,
                        double py) {
  double phi = bxratan(px - cx, py - cy);
  double th = theta;
  bxrcheckangle(&phi, &th);
  double m = to_radians(phi - th);
  double rr = std::sqrt(std::pow(rx * std::cos(m), 2) + std::pow(ry * std::sin(m), 2));
  return std::fabs(std::hypot(px - cx, py - cy) - rr);
}

double BxrDistToEllArc(double cx, double cy, double rx, double ry, double theta, double start,
                       double end, double px, double py) {
  if (in_ellarc_sweep(theta, start, end, bxrGetangle(cx, cy, px, py)))
    return BxrDistToEllipse(cx, cy, rx, ry, theta, px, py);
  double s = start, e = end;
  bxrcheckellipseAngle(&s, &e, rx, ry);
  Pt a = on_ellipse(cx, cy, rx, ry, theta, s), b = on_ellipse(cx, cy, rx, ry, theta, e);
  return std::fmin(std::hypot(px - a.x, py - a.y), std::hypot(px - b.x, py - b.y));
}

// The start point of an elliptic arc (used by the rectangle test).
void bxrEllArcStartPoint(double cx, double cy, double rx, double ry, double theta, double start,
                         double end, double* x, double* y) {
  double s = start, e = end;
  bxrcheckellipseAngle(&s, &e, rx, ry);
  Pt p = on_ellipse(cx, cy, rx, ry, theta, s);
  *x = p.x;
  *y = p.y;
}

}  // extern "C"
