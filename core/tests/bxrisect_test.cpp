// Intersections, distances and rectangle tests: the documented cases, and
// properties over many generated elements (every reported point lies on
// both elements; the caller's rectangle is never changed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "geometry/bxrisect.h"

namespace bxrisect_test {

namespace {

// Four doubles, used both as the second segment's ends and as the four in/out pointers.
struct P4 {
  double a, b, c, d;
};

TEST(GeometryIsect, LineLine) {
  struct Case {
    P4 first, second;
    int result;
    P4 out;  // the pointers afterwards
  } cases[] = {
      {{0, 0, 2, 2}, {0, 2, 2, 0}, 1, {1, 1, 2, 0}},
      {{0, 0, 1, 1}, {2, 0, 3, -1}, 0, {1, 1, 3, -1}},
      {{0, 0, 2, 0}, {1, 0, 3, 0}, 2, {1, 0, 2, 0}},
      {{0, 0, 1, 0}, {1, 0, 2, 0}, 1, {1, 0, 2, 0}},
      {{5, -1, 5, 1}, {0, 0, 1, 0}, 4, {5, 0, 1, 0}},
      {{0, 0, 1, 0}, {5, -1, 5, 1}, 3, {5, 0, 5, 1}},
      {{0, 0, 1, 0}, {5, 2, 5, 3}, 5, {5, 0, 5, 3}},
      {{0, 0, 0, 4}, {0, 2, 0, 9}, 2, {0, 2, 0, 4}},
      {{0, 0, 0, 4}, {1, 2, 1, 9}, 0, {1, 2, 1, 9}},
      {{0, 0, 0, 0}, {0, 0, 1, 1}, 0, {0, 0, 1, 1}},
      {{0, 0, 1, 1}, {0, 1, 1, 2}, 0, {0, 1, 1, 2}},
  };
  // The second segment goes in through the pointers and the results come back in them. Result 1
  // writes the point into the first pair and leaves the second. Result 2 writes the overlap's two
  // ends. Results 3, 4 and 5 write the crossing of the extended lines, lying on the second segment
  // only, on the first only, or on neither. Parallel or degenerate input returns 0 and leaves the
  // pointers unchanged.
  for (const Case& c : cases) {
    P4 p = c.second;
    EXPECT_EQ(BxrLineLine(c.first.a, c.first.b, c.first.c, c.first.d, &p.a, &p.b, &p.c, &p.d),
              c.result);
    EXPECT_NEAR(p.a, c.out.a, 1e-9);
    EXPECT_NEAR(p.b, c.out.b, 1e-9);
    EXPECT_NEAR(p.c, c.out.c, 1e-9);
    EXPECT_NEAR(p.d, c.out.d, 1e-9);
  }
  EXPECT_EQ(BxrLineLine(0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST(GeometryIsect, CurvesAndCircles) {
  double x1 = -2, y1 = 1, x2 = 2, y2 = 1;
  // A tangent yields a single point, in the first pair.
  EXPECT_EQ(BxrLineCircle(0, 0, 1, &x1, &y1, &x2, &y2), 1);  // a tangent counts once
  EXPECT_NEAR(x1, 0, 1e-9);
  EXPECT_NEAR(y1, 1, 1e-9);
  double vx1 = 0.5, vy1 = -3, vx2 = 0.5, vy2 = 3;  // a vertical chord: two points
  EXPECT_EQ(BxrLineCircle(0, 0, 1, &vx1, &vy1, &vx2, &vy2), 2);
  EXPECT_NEAR(vy1, -std::sqrt(0.75), 1e-9);
  EXPECT_NEAR(vy2, std::sqrt(0.75), 1e-9);
  double ex1 = -3, ey1 = 0, ex2 = 3, ey2 = 0;
  EXPECT_EQ(BxrLineEllipse(0, 0, 2, 1, 0, &ex1, &ey1, &ex2, &ey2), 2);
  EXPECT_NEAR(ex1, 2, 1e-9);
  EXPECT_NEAR(ex2, -2, 1e-9);
  // An arc keeps the points in its sweep; the angle pointers get directions.
  double s = 0, e = 90, ax1 = -2, ay1 = 0.5, ax2 = 2, ay2 = 0.5;
  // Of the two crossings of y = 0.5, only the one at 30 degrees lies within 0..90, and s receives
  // its direction.
  EXPECT_EQ(BxrLineArc(0, 0, 1, &s, &e, &ax1, &ay1, &ax2, &ay2), 1);
  EXPECT_NEAR(ax1, std::sqrt(0.75), 1e-9);
  EXPECT_NEAR(s, 30, 1e-6);

  struct CC {
    double x1, y1, r1, x2, y2, r2;
    int result;
    double px, py;
  } cc[] = {
      {0, 0, 1, 2, 0, 1, 31, 1, 0},
      {0, 0, 1, 0.5, 0, 0.5, 21, 1, 0},
      {0, 0, 1, 0, 0, 1, 11, 1, 0},
      {0, 0, 1, 1, 0, 1, 2, 0.5, -std::sqrt(0.75)},
      {0, 0, 1, 5, 0, 1, 0, 0, 0},
      {0, 0, 1, 0, 0, 3, 10, 0, 0},
  };
  // The codes are 31 for touching outside, 21 for touching inside, 11 for equal circles, 2 for two
  // crossings, 10 when one circle lies inside the other, and 0 when they are apart. The point
  // lands in the first centre pointers; with two crossings, the lower one comes first.
  for (const CC& c : cc) {
    double a = c.x1, b = c.y1, d = c.x2, f = c.y2;
    EXPECT_EQ(BxrCircleCircle(&a, &b, c.r1, &d, &f, c.r2), c.result);
    if (c.result == 2 || c.result > 10) {
      EXPECT_NEAR(a, c.px, 1e-9);
      EXPECT_NEAR(b, c.py, 1e-9);
    }
  }
  // An arc over the upper half keeps only the upper crossing, moved first.
  double a = 0, b = 0, d = 1, f = 0;
  EXPECT_EQ(BxrCircleArc(&a, &b, 1, &d, &f, 1, 0, 180), 1);
  EXPECT_NEAR(b, std::sqrt(0.75), 1e-9);
  double g = 0, h = 0, k = 1, m = 0;
  // The circles cross at 60 and 300 degrees as seen from the first centre, and neither angle lies
  // within 180..270, so the result is 0.
  EXPECT_EQ(BxrArcArc(&g, &h, 1, 180, 270, &k, &m, 1, 0, 180), 0);
  EXPECT_EQ(g, 0);  // nothing written
}

TEST(GeometryIsect, PointTestsDistancesAndUtilities) {
  // BxrPotLine gives 1 on the segment, 2 on its extension and 0 off the line. BxrPotRect takes
  // {left, top, right, bottom} and gives 2 on an edge, 1 inside and 0 outside.
  EXPECT_EQ(BxrPotArc(0, 0, 1, 0, 90, 0, -1), 4);
  EXPECT_EQ(BxrPotArc(0, 0, 1, 0, 90, 0.1, 0.1), 2);
  EXPECT_EQ(BxrPotLine(0, 0, 10, 10, 20, 20), 2);
  EXPECT_EQ(BxrPotLine(0, 0, 10, 10, 5, 5), 1);
  EXPECT_EQ(BxrPotLine(0, 0, 10, 10, 5, 6), 0);
  const double rect[4] = {0, 10, 10, 0};
  EXPECT_EQ(BxrPotRect(rect, 10, 5), 2);
  EXPECT_EQ(BxrPotRect(rect, 5, 5), 1);
  EXPECT_EQ(BxrPotRect(rect, 11, 5), 0);
  // The point lies at 270 degrees, outside the sweep, so the distance is to the nearer arc end,
  // (11,10): sqrt(1 + 4).
  EXPECT_NEAR(BxrDistToArc(10, 10, 1, 0, 90, 10, 8), std::sqrt(5.0), 1e-9);
  EXPECT_NEAR(BxrDistToLine(0, 0, 10, 0, 5, 3), 3, 1e-9);
  // The distance to the line is signed, and turns negative when the foot falls beyond the
  // segment's end. BxrMinDistToLine then measures to the nearer end instead: from (13,4) to (10,0)
  // is 5.
  EXPECT_NEAR(BxrDistToLine(0, 0, 10, 0, 15, 3), -3, 1e-9);
  EXPECT_NEAR(BxrMinDistToLine(0, 0, 10, 0, 13, 4), 5, 1e-9);
  EXPECT_NEAR(BxrDistToEllipse(0, 0, 4, 2, 0, 6, 0), 2, 1e-9);
  EXPECT_NEAR(BxrDistToEllipse(0, 0, 4, 2, 90, 0, 6), 2, 1e-9);
  // The point (0,-5) is outside the quarter arc, so the nearest point is the arc end at (4,0),
  // which gives hypot(4, 5).
  EXPECT_NEAR(BxrDistToEllArc(0, 0, 4, 2, 0, 0, 90, 0, -5), std::hypot(4, 5), 1e-9);
  EXPECT_EQ(bxrGetLineY(5, 7, 0, 3, 10, 3), 7);
  EXPECT_EQ(bxrGetLineY(5, 7, 0, 0, 10, 10), 5);
  EXPECT_EQ(bxrGetLineX(5, 7, 0, 0, 10, 10), 7);
  double x1 = 3, y1 = 1, x2 = 1, y2 = 2;
  // The endpoints are swapped so that x1 <= x2; the call returns 1 after a swap. The bottom-to-top
  // call then orders by y in the same way.
  EXPECT_EQ(LineLeftToRight(&x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(LineBottomToTop(&x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(y1, 1);
  EXPECT_EQ(LineLeftToRight(nullptr, &y1, &x2, &y2), 0);
}

TEST(GeometryIsect, RectangleTests) {
  struct Case {
    const char* name;
    int result;
    int (*test)(double*);
  } cases[] = {
      {"circle enclosing", 0, [](double* r) { return BxrCircleRect(r, 5, 5, 20); }},
      {"circle inside", 1, [](double* r) { return BxrCircleRect(r, 5, 5, 2); }},
      {"circle crossing", 2, [](double* r) { return BxrCircleRect(r, 0, 5, 2); }},
      {"line inside", 1, [](double* r) { return BxrLineRect(r, 1, 1, 2, 2); }},
      {"line through", 2, [](double* r) { return BxrLineRect(r, -5, 5, 15, 5); }},
      {"line apart", 0, [](double* r) { return BxrLineRect(r, 20, 20, 30, 30); }},
      {"arc crossing", 2, [](double* r) { return BxrArcRect(r, 0, 0, 5, 0, 90); }},
      {"arc outside its sweep", 0, [](double* r) { return BxrArcRect(r, 0, 0, 5, 180, 270); }},
      {"ellipse inside", 1, [](double* r) { return BxrEllipseRect(r, 5, 5, 3, 1, 30); }},
      {"ellipse crossing", 2, [](double* r) { return BxrEllipseRect(r, 10, 5, 3, 1, 0); }},
      {"elliptic arc crossing", 2,
       [](double* r) { return BxrEllArcRect(r, 10, 5, 3, 1, 0, 0, 180); }},
      {"elliptic arc inside", 1,
       [](double* r) { return BxrEllArcRect(r, 5, 5, 3, 1, 0, 0, 180); }},
  };
  // A result of 0 means no contact, which includes a circle that wholly encloses the rectangle; 1
  // means inside and 2 means crossing an edge. Each case gets a fresh rectangle, which must come
  // back unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double rect[4] = {0, 10, 10, 0};
    EXPECT_EQ(c.test(rect), c.result);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 10);
    EXPECT_EQ(rect[2], 10);
    EXPECT_EQ(rect[3], 0);
  }
}

// ---- Properties ------------------------------------------------------------------

class Generated : public ::testing::Test {
 protected:
  // Uniform in [lo, hi), drawn from the fixed-seed generator, so a failure reproduces with the
  // same loop index.
  double v(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  double coarse() { return std::round(v(-20, 20)); }  // integral: exact ties happen
  std::mt19937 rng{4017};
};

TEST_F(Generated, ReportedPointsLieOnBothElements) {
  for (int i = 0; i < 4000; ++i) {
    double x1 = coarse(), y1 = coarse(), x2 = coarse(), y2 = coarse();
    double cx = v(-10, 10), cy = v(-10, 10), r = v(0.5, 15);
    // Segment and segment.
    double p[4] = {coarse(), coarse(), coarse(), coarse()};
    const double q[4] = {p[0], p[1], p[2], p[3]};
    // q keeps the second segment's ends because BxrLineLine overwrites p.
    int n = BxrLineLine(x1, y1, x2, y2, &p[0], &p[1], &p[2], &p[3]);
    // Only results 1 and 2 report points on both segments; results 3 to 5 lie off at least one of
    // them, so they are skipped.
    if (n == 1 || n == 2) {
      for (int k = 0; k < n; ++k) {
        EXPECT_NE(BxrPotLine(x1, y1, x2, y2, p[2 * k], p[2 * k + 1]), 0) << i;
        EXPECT_LE(BxrMinDistToLine(q[0], q[1], q[2], q[3], p[2 * k], p[2 * k + 1]), 1e-4) << i;
      }
    }
    // Segment and circle.
    double s[4] = {x1, y1, x2, y2};
    n = BxrLineCircle(cx, cy, r, &s[0], &s[1], &s[2], &s[3]);
    for (int k = 0; k < n; ++k) {
      EXPECT_LE(BxrDistToCircle(cx, cy, r, s[2 * k], s[2 * k + 1]), 1e-4) << i;
      EXPECT_LE(BxrMinDistToLine(x1, y1, x2, y2, s[2 * k], s[2 * k + 1]), 1e-4) << i;
    }
    // Segment and ellipse (tolerance along the curve is wider: the distance
    // measure is exact on the axes only).
    double rx = v(0.5, 10), ry = v(0.5, 10), th = v(0, 360);
    double t[4] = {x1, y1, x2, y2};
    n = BxrLineEllipse(cx, cy, rx, ry, th, &t[0], &t[1], &t[2], &t[3]);
    for (int k = 0; k < n; ++k) {
      // The point is turned by -th into the ellipse's own axes, where it must satisfy u²/rx² +
      // w²/ry² = 1.
      double dx = t[2 * k] - cx, dy = t[2 * k + 1] - cy, a = bxr::to_radians(-th);
      double u = dx * std::cos(a) - dy * std::sin(a), w = dx * std::sin(a) + dy * std::cos(a);
      EXPECT_NEAR(u * u / (rx * rx) + w * w / (ry * ry), 1.0, 1e-6) << i;
      EXPECT_LE(BxrMinDistToLine(x1, y1, x2, y2, t[2 * k], t[2 * k + 1]), 1e-4) << i;
    }
    // Circle and circle, circle and arc.
    double a1 = cx, b1 = cy, a2 = v(-10, 10), b2 = v(-10, 10), r2 = v(0.5, 15);
    const double c2x = a2, c2y = b2;
    double st = v(0, 360), en = v(0, 360);
    n = BxrCircleArc(&a1, &b1, r, &a2, &b2, r2, st, en);
    // Result 2 gives two points. Result 1 and the touching or equal codes 11, 21 and 31 give one
    // point in the first pair; any other code gives none.
    int points = n == 2 ? 2 : (n == 1 || n == 11 || n == 21 || n == 31 ? 1 : 0);
    double pts[4] = {a1, b1, a2, b2};
    for (int k = 0; k < points; ++k) {
      EXPECT_LE(BxrDistToCircle(cx, cy, r, pts[2 * k], pts[2 * k + 1]), 1e-4) << i;
      EXPECT_LE(BxrDistToArc(c2x, c2y, r2, st, en, pts[2 * k], pts[2 * k + 1]), 1e-4) << i;
    }
  }
}

TEST_F(Generated, RectangleTestsLeaveTheRectangleUnchanged) {
  for (int i = 0; i < 2000; ++i) {
    double l = coarse(), b = coarse();
    // Using fabs keeps top >= bottom and right >= left; integral values make corners and edges
    // meet exactly.
    double rect[4] = {l, b + std::fabs(coarse()), l + std::fabs(coarse()), b};
    const double copy[4] = {rect[0], rect[1], rect[2], rect[3]};
    BxrLineRect(rect, coarse(), coarse(), coarse(), coarse());
    BxrCircleRect(rect, coarse(), coarse(), v(0.5, 10));
    BxrArcRect(rect, coarse(), coarse(), v(0.5, 10), v(0, 360), v(0, 360));
    BxrEllipseRect(rect, coarse(), coarse(), v(0, 10), v(0, 10), v(0, 360));
    BxrEllArcRect(rect, coarse(), coarse(), v(0, 10), v(0, 10), v(0, 360), v(0, 360), v(0, 360));
    for (int k = 0; k < 4; ++k) ASSERT_EQ(rect[k], copy[k]) << i;
  }
}

}  // namespace

}  // namespace bxrisect_test
