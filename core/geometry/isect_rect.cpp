// Position of an element relative to a rectangle: 0 apart, 1 inside, 2
// crossing or touching the border. Each edge is intersected with the element
// (left, right, top, bottom); without a crossing one point of the element
// decides. The caller's rectangle is only read: the edges are passed to the
// intersection routines through a working copy.
#include <cmath>

#include "geometry/bxrisect.h"

namespace {

struct Edge {
  double x1, y1, x2, y2;
};

// The four edges in test order.
void edges_of(const double* r, Edge out[4]) {
  double left = r[0], top = r[1], right = r[2], bottom = r[3];
  out[0] = {left, bottom, left, top};
  out[1] = {right, bottom, right, top};
  out[2] = {left, top, right, top};
  out[3] = {left, bottom, right, bottom};
}

// 2 when any edge meets the element (the intersection result 1 or 2), else
// the point test of (px, py).
template <typename Meets>
int classify(const double* rect, Meets meets, double px, double py) {
  if (!rect) return 0;
  Edge e[4];
  edges_of(rect, e);
  for (Edge& edge : e) {
    int r = meets(edge);
    if (r == 1 || r == 2) return 2;
  }
  return BxrPotRect(rect, px, py);
}

}  // namespace

extern "C" {

int BxrLineRect(const double* rect, double x1, double y1, double x2, double y2) {
  return classify(
      rect, [&](Edge& e) { return BxrLineLine(x1, y1, x2, y2, &e.x1, &e.y1, &e.x2, &e.y2); }, x1,
      y1);
}

int BxrCircleRect(double* rect, double cx, double cy, double r) {
  return classify(
      rect, [&](Edge& e) { return BxrLineCircle(cx, cy, r, &e.x1, &e.y1, &e.x2, &e.y2); }, cx,
      cy + r);
}

int BxrArcRect(double* rect, double cx, double cy, double r, double start, double end) {
  double a = bxr::to_radians(start);
  return classify(
      rect,
      [&](Edge& e) {
        double s = start, t = end;
        return BxrLineArc(cx, cy, r, &s, &t, &e.x1, &e.y1, &e.x2, &e.y2);
      },
      cx + r * std::cos(a), cy + r * std::sin(a));
}

int BxrEllipseRect(double* rect, double cx, double cy, double rx, double ry, double theta) {
  double a = bxr::to_radians(theta);
  return classify(
      rect,
      [&](Edge& e) { return BxrLineEllipse(cx, cy, rx, ry, theta, &e.x1, &e.y1, &e.x2, &e.y2); },
      cx + rx * std::cos(a), cy + rx * std::sin(a));
}

int BxrEllArcRect(double* rect, double cx, double cy, double rx, double ry, double theta,
                  double start, double end) {
  double px = 0, py = 0;
  bxrEllArcStartPoint(cx, cy, rx, ry, theta, start, end, &px, &py);
  return classify(
      rect,
      [&](Edge& e) {
        double s = start, t = end;
        return BxrLineEllArc(cx, cy, rx, ry, theta, &s, &t, &e.x1, &e.y1, &e.x2, &e.y2);
      },
      px, py);
}

}  // extern "C"
