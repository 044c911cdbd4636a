// Tolerances, angles, transforms, placements and the measuring record.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/bxrgeom.h"

namespace bxrgeom_test {

namespace {

// Takes x and y by value, so transformPoint2 overwrites only the local copies. The result must
// match within 1e-12.
void expect_point(const matrix3x3& M, double x, double y, double ex, double ey) {
  transformPoint2(&x, &y, &M);
  EXPECT_NEAR(x, ex, 1e-12);
  EXPECT_NEAR(y, ey, 1e-12);
}

// Starts from bxrTranslate_ini so that any field not set here keeps its initialised value.
bxrTranslate placement(double x, double y, double angle, int mirror, double scale = 1.0) {
  bxrTranslate t;
  bxrTranslate_ini(&t);
  t.x = x;
  t.y = y;
  t.angle = angle;
  t.mirror = mirror;
  t.scale = scale;
  return t;
}

}  // namespace

// The length tolerance is absolute. A difference of about 1e-5 compares equal, whether near 0 or
// near 1e6, and a slightly larger one gives -1 when the first value is smaller and 1 when it is
// larger. The angle tolerance is wider: 359.9999 and 360 differ as lengths but are equal as
// angles, while 359.99989 differs in both.
TEST(Tolerance, ExactlyTheToleranceCountsAsEqual) {
  struct Case {
    double a, b;
    int len, ang;  // bxrCompLen, bxrCompAng
  } cases[] = {
      {1.0, 1.00001, 0, 0},
      {1.00001, 1.0, 0, 0},
      {1.0, 1.0000101, -1, 0},
      {1.0000101, 1.0, 1, 0},
      {1000.0, 1000.00001, 0, 0},
      {1000.0, 1000.0000101, -1, 0},
      {-5.0, -5.00001, 0, 0},
      {0.0, 1e-5, 0, 0},
      {0.0, 1.0001e-5, -1, 0},
      {359.9999, 360.0, -1, 0},
      {359.99989, 360.0, -1, -1},
      {1e6, 1e6 + 1e-5, 0, 0},
      {1e6, 1e6 + 1.2e-5, -1, 0},
  };
  // The boolean forms must agree with the three-way compares: 1 exactly when the compare gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(bxrCompLen(c.a, c.b), c.len) << c.a << " " << c.b;
    EXPECT_EQ(bxrIsequalofLen(c.a, c.b), c.len == 0 ? 1 : 0);
    EXPECT_EQ(bxrCompAng(c.a, c.b), c.ang) << c.a << " " << c.b;
    EXPECT_EQ(bxrIsequalofAng(c.a, c.b), c.ang == 0 ? 1 : 0);
  }
  // bxrIsSameDot applies the length tolerance to each coordinate. BxrIsinLenlimit accepts its two
  // limits in either order and widens them by the tolerance, so 5.00001 lies within 1..5 but
  // 0.99998 does not.
  EXPECT_EQ(bxrIsSameDot(1, 2, 1.00001, 1.99999), 1);
  EXPECT_EQ(bxrIsSameDot(1, 2, 1.00002, 2), 0);
  EXPECT_EQ(BxrIsinLenlimit(5, 1, 5.00001), 1);
  EXPECT_EQ(BxrIsinLenlimit(5, 1, 0.99998), 0);
  EXPECT_EQ(BxrIsinLenlimit(1, 5, 3), 1);
}

// bxrdoubletoint truncates toward zero, saturates at the int limits and maps NaN to 0. dSWAP with
// a null pointer must return without touching a.
TEST(Tolerance, SmallHelpers) {
  EXPECT_EQ(bxrdoubletoint(3e9), 2147483647);
  EXPECT_EQ(bxrdoubletoint(-3e9), -2147483647 - 1);
  EXPECT_EQ(bxrdoubletoint(-2.7), -2);
  EXPECT_EQ(bxrdoubletoint(2.7), 2);
  EXPECT_EQ(bxrdoubletoint(NAN), 0);
  double a = 1, b = 2;
  dSWAP(&a, &b);
  EXPECT_EQ(a, 2);
  int i = 1, j = 2;
  iSWAP(&i, &j);
  EXPECT_EQ(j, 1);
  dSWAP(&a, nullptr);
}

// bxrcheckangle normalises either pointer it is given into [0, 360): -30 becomes 330 and -720
// becomes 0. It returns 0 here.
TEST(Angles, NormaliseAndSweep) {
  struct {
    double in, out;
  } norm[] = {{-30, 330}, {360, 0}, {720, 0}, {359.5, 359.5}, {-720, 0}, {1e9, 1e9 - 4001 * 360.0}};
  for (const auto& n : norm) {
    double a = n.in;
    EXPECT_EQ(bxrcheckangle(&a, nullptr), 0);
    EXPECT_DOUBLE_EQ(a, n.out) << n.in;
  }
  double b = -10;
  bxrcheckangle(nullptr, &b);
  EXPECT_EQ(b, 350);
  struct {
    double s, e, a;
    int in;
  } sweeps[] = {{350, 10, 5, 1},  {10, 10, 10, 0},     {0, 360, 90, 0},  {10, 90, 45, 1},
                {10, 90, 95, 0},  {10, 90, 9.99995, 1}, {350, 10, 180, 0}, {350, 10, 350, 1},
                {-10, 10, 355, 1}, {90, 10, 45, 0}};
  // The sweep runs counterclockwise from start to end and may wrap through 0. For example, 350..10
  // holds 5 and 350 but not 180, and 90..10 does not hold 45. Equal start and end hold nothing,
  // and so does 0..360. The 1e-5 tolerance lets 9.99995 count as inside 10..90.
  for (const auto& s : sweeps) EXPECT_EQ(BxrIsinAngle(s.s, s.e, s.a), s.in) << s.s << " " << s.e << " " << s.a;
}

TEST(Angles, Directions) {
  struct {
    double dx, dy, deg;
  } atans[] = {{1, -1, -45}, {-1, 0, 180}, {0, 0, 0}, {0.000001, 1, 90}, {0, -2, 270}, {-1, -1, 225}, {1, 1, 45}};
  for (const auto& t : atans) EXPECT_NEAR(bxratan(t.dx, t.dy), t.deg, 1e-12) << t.dx << "," << t.dy;
  struct {
    double x1, y1, x2, y2, deg;
  } dirs[] = {{1, 1, 1, 1, 0}, {0, 0, 0, -1, 270}, {0, 0, 0, 1, 90}, {0, 0, 1, -1, 315},
              {0, 0, -1, 0, 180}, {0, 0, 1, -1e-300, 0}};
  // bxrGetangle stays in [0, 360). A direction just below the x axis, (1, -1e-300), must give 0,
  // not 360.
  for (const auto& d : dirs) {
    double g = bxrGetangle(d.x1, d.y1, d.x2, d.y2);
    EXPECT_NEAR(g, d.deg, 1e-9);
    EXPECT_LT(g, 360.0);
  }
}

// Equal start and end angles turn into a full 0..360 ellipse and return 1. A zero second radius
// sets both angles to 0. Otherwise each angle maps through tan t = tan θ · r1 / r2: with radii 1
// and 2, 45 becomes atan(0.5) in degrees, while 180 stays 180.
TEST(Angles, EllipseParameterAngles) {
  double s = 0, e = 0;
  EXPECT_EQ(bxrcheckellipseAngle(&s, &e, 2, 1), 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 360);
  s = 30, e = 60;
  bxrcheckellipseAngle(&s, &e, 2, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  s = 45, e = 180;
  bxrcheckellipseAngle(&s, &e, 1, 2);
  EXPECT_NEAR(s, std::atan(0.5) * 180 / bxr::kPi, 1e-12);
  EXPECT_NEAR(e, 180, 1e-12);
  EXPECT_EQ(bxrcheckellipseAngle(nullptr, &e, 1, 1), 0);
}

TEST(Angles, UnderPlacement) {
  struct Case {
    double rot;
    int mirror;
    double in, out;
  } one[] = {{30, 0, 10, 40}, {0, 1, 10, 170}, {0, 2, 10, 350}, {0, 3, 10, 190},
             {20, 4, 10, 30}, {20, 5, 350, 10}, {0, 1, 200, 340}};
  // Mirror code 1 gives 180 - a (10 becomes 170), code 2 gives -a (10 becomes 350), and code 3
  // gives 180 + a (10 becomes 190). In these cases, codes 4 and 5 only add the rotation: 350 + 20
  // wraps to 10.
  for (const auto& c : one) {
    bxrTranslate t = placement(0, 0, c.rot, c.mirror);
    double a = c.in;
    EXPECT_EQ(bxrChangeangle(&a, &t), 1);
    EXPECT_NEAR(a, c.out, 1e-12) << c.rot << " " << c.mirror;
  }
  EXPECT_EQ(bxrChangeangle(nullptr, nullptr), 0);
  struct Arc {
    double rot;
    int mirror;
    double s, e, rs, re;
  } arcs[] = {{90, 0, 0, 45, 90, 135}, {0, 1, 0, 45, 135, 180}, {0, 2, 10, 80, 280, 350},
              {0, 3, 10, 80, 190, 260}, {0, 0, 350, 370, 350, 10}};
  // A mirror reverses the direction of travel, so start and end swap. Under code 1, 0..45 becomes
  // 135..180; under code 2, 10..80 becomes 280..350. Code 3 keeps the order, and an end of 370 is
  // normalised to 10.
  for (const auto& c : arcs) {
    bxrTranslate t = placement(0, 0, c.rot, c.mirror);
    double s = c.s, e = c.e;
    bxrangleTranslate(&s, &e, &t);
    EXPECT_NEAR(s, c.rs, 1e-12);
    EXPECT_NEAR(e, c.re, 1e-12);
  }
}

TEST(Angles, EllipticArcRotatesTheAxisOnly) {
  bxrTranslate t = placement(3, 4, 30, 0, 2.0);
  double s = 10, e = 80, axis = 20;
  // The rotation of 30 moves into the axis (20 becomes 50), while start and end stay relative to
  // the axis.
  bxrEllAngleTranslate(&s, &e, &axis, &t);
  EXPECT_NEAR(axis, 50, 1e-12);
  EXPECT_NEAR(s, 10, 1e-12);
  EXPECT_NEAR(e, 80, 1e-12);
  EXPECT_EQ(t.angle, 0.0);  // the record passed in loses its rotation only
  EXPECT_EQ(t.x, 3);
  EXPECT_EQ(t.y, 4);
  EXPECT_EQ(t.scale, 2.0);
  // A mirror in x reflects the axis and reverses the relative sweep.
  bxrTranslate m = placement(0, 0, 0, 1);
  s = 10, e = 80, axis = 20;
  bxrEllAngleTranslate(&s, &e, &axis, &m);
  EXPECT_NEAR(axis, 160, 1e-12);
  EXPECT_NEAR(e - s, 70, 1e-12);
  EXPECT_NEAR(std::fmod(s + axis + 720, 360), 80, 1e-9);  // absolute start = mirrored old end
}

// reflect code 4 swaps x and y, code 5 swaps and negates them, and code 7 leaves the point alone.
// scales2(s, cx, cy) maps p to s·(p + c), so (0,0) goes to (2,2) at s = 2. scale2 scales about the
// centre c, so (2,2) goes to (3,4) with factors 2 and 3.
TEST(Matrices, Builders) {
  matrix3x3 M;
  EXPECT_EQ(matrix3x3SetIdentity(&M), 1);
  reflect(4, &M);
  expect_point(M, 1, 2, 2, 1);
  matrix3x3SetIdentity(&M);
  reflect(5, &M);
  expect_point(M, 1, 2, -2, -1);
  matrix3x3SetIdentity(&M);
  reflect(7, &M);
  expect_point(M, 1, 2, 1, 2);
  matrix3x3SetIdentity(&M);
  scales2(2, 1, 1, &M);
  expect_point(M, 0, 0, 2, 2);
  matrix3x3SetIdentity(&M);
  scales2(0.5, 1, 1, &M);
  expect_point(M, 0, 0, 0.5, 0.5);
  matrix3x3SetIdentity(&M);
  double c[2] = {1, 1};
  scale2(2, 3, c, &M);
  expect_point(M, 2, 2, 3, 4);
  matrix3x3SetIdentity(&M);
  rotate2(90, c, &M);
  expect_point(M, 2, 1, 1, 2);
  // Builders apply in the order called: translate, then rotate about (0, 0).
  matrix3x3SetIdentity(&M);
  translate2(1, 0, &M);
  rotates2(90, 0, 0, &M);
  expect_point(M, 0, 0, 0, 1);
  matrix3x3 A;
  matrix3x3SetIdentity(&A);
  translate2(5, 6, &A);
  // PreMultiply makes M apply first and A afterwards: (0,0) goes to (0,1) under M and then to
  // (5,7). The bottom row stays 0 0 1.
  matrix3x3PreMultiply(&A, &M);
  expect_point(M, 0, 0, 5, 7);
  EXPECT_EQ(M.m[2][0], 0);
  EXPECT_EQ(M.m[2][2], 1);
  double pts[4] = {0, 0, 1, 0};
  // The count is in points: 2 points use 4 doubles. (1,0) is translated to (2,0), turned to (0,2)
  // and moved to (5,8). A negative count must not write anything.
  transformPoints2(2, pts, &M);
  EXPECT_NEAR(pts[2], 5, 1e-12);
  EXPECT_NEAR(pts[3], 8, 1e-12);
  transformPoints2(-1, pts, &M);
}

TEST(Matrices, PlacementOfATranslateRecord) {
  struct Case {
    bxrTranslate t;
    int flags;
    double x, y, ex, ey;
  } cases[] = {
      {placement(10, 0, 0, 0), 7, 1, 1, 11, 1},
      {placement(10, 0, 0, 1), 7, 1, 1, -21, 1},   // moved by 2 x 10, then mirrored
      {placement(-10, 0, 0, 1), 7, 1, 1, 19, 1},   // stored -10: mirrored about x = 10
      {placement(0, 5, 0, 2), 7, 1, 1, 1, -11},
      {placement(0, 0, 90, 0), 7, 1, 0, 0, 1},
      {placement(1, 1, 90, 0), 7, 1, 0, 1, 2},     // translated to (2, 1), turned about (1, 1)
      {placement(1, 1, 0, 0, 2), 8, 2, 2, 3, 3},   // scaled about the origin as stored
      {placement(1, 1, 0, 0, 2), 7, 2, 2, 3, 3},   // no scale in 7
      {placement(0, 0, 0, 3), 4, 1, 2, -1, -2},
  };
  // Flags 7 covers translation, mirror and rotation but not scale. Flags 8 scales about the stored
  // x and y: (2,2) around (1,1) at factor 2 gives (3,3). Flags 4 applies the mirror alone; code 3
  // negates both coordinates. For flags 7, the matrix built from the same record must give the
  // same point.
  for (const auto& c : cases) {
    double p[2] = {c.x, c.y};
    bxrTranslatePonts(c.flags, 1, p, &c.t);
    EXPECT_NEAR(p[0], c.ex, 1e-12) << c.t.x << " " << c.t.mirror << " flags " << c.flags;
    EXPECT_NEAR(p[1], c.ey, 1e-12);
    if (c.flags == 7) {
      matrix3x3 M;
      bxrGetMatrixByTransInfo(&c.t, &M);
      expect_point(M, c.x, c.y, c.ex, c.ey);
    }
  }
}

TEST(Matrices, ShowMappingRoundTrip) {
  bxrShowDrawInfo info;
  // The initialised mapping has 1 in d[2] and d[5], the two factors multiplied into s, and 0
  // elsewhere it is checked, so it starts as the identity.
  bxrShowDrawInfo_ini(&info);
  EXPECT_EQ(info.d[2], 1.0);
  EXPECT_EQ(info.d[5], 1.0);
  EXPECT_EQ(info.d[0], 0.0);
  double d[8] = {-50, -20, 2.5, 3, 4, 1.5, 7, 8};
  for (int i = 0; i < 8; ++i) info.d[i] = d[i];
  double x = 12.25, y = -3.5;
  transUpPoint(&info, &x, &y);
  // p' = s (p + t), t = (-50 - 7 - 3, -20 - 8 - 4), s = 2.5 * 1.5
  EXPECT_NEAR(x, 3.75 * (12.25 - 60), 1e-9);
  EXPECT_NEAR(y, 3.75 * (-3.5 - 32), 1e-9);
  // transBackPoint undoes transUpPoint to within 1e-9 and leaves info unchanged.
  transBackPoint(&info, &x, &y);
  EXPECT_NEAR(x, 12.25, 1e-9);
  EXPECT_NEAR(y, -3.5, 1e-9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.d[i], d[i]);
  double before = x;
  transUpPoint(&info, &x, nullptr);
  EXPECT_EQ(x, before);  // unchanged without both pointers
  matrix3x3 M;
  EXPECT_EQ(bxrGetBaseMatrix(1, &info, nullptr), nullptr);
  EXPECT_EQ(bxrGetBaseMatrix(0, &info, &M), &M);
  bxrTranslate t;
  bxrTranslate_ini(&t);
  EXPECT_EQ(t.scale, 1.0);
  EXPECT_EQ(t.mirror, 0);
}

// The status counts the ends given: 0 after ini, 1 after a start and 2 after an end. The angle is
// in degrees, signed like atan2, so (1,-1) gives -45; a zero-length measure gives 0 for both
// distance and angle.
TEST(Measuring, RecordAndComponents) {
  BxrDist d;
  ASSERT_EQ(BxrDist_ini(&d), &d);
  EXPECT_EQ(BxrDist_GetStaus(d), 0);
  struct Case {
    double sx, sy, ex, ey, dist, angle;
  } cases[] = {{1, 1, 4, 5, 5, std::atan2(4.0, 3.0) * 180 / bxr::kPi},
               {0, 0, 1, -1, std::sqrt(2.0), -45},
               {0, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    BxrDist_ini(&d);
    EXPECT_EQ(BxrDist_SetStartPos(c.sx, c.sy, &d), 1);
    EXPECT_EQ(BxrDist_GetStaus(d), 1);
    EXPECT_EQ(BxrDist_SetEndPos(c.ex, c.ey, &d), 1);
    EXPECT_EQ(BxrDist_GetStaus(d), 2);
    double dx, dy, dist, angle;
    BxrDist_GetDistInfo(d, &dx, &dy, &dist, &angle);
    EXPECT_EQ(dx, c.ex - c.sx);
    EXPECT_EQ(dy, c.ey - c.sy);
    EXPECT_NEAR(dist, c.dist, 1e-12);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
  // An end without a start is measured from (0,0). A later start resets the status to 1 but keeps
  // dx and dy, so the distance stays 5.
  BxrDist_ini(&d);
  BxrDist_SetEndPos(3, 4, &d);  // end without a start
  EXPECT_EQ(d.dx, 3);
  EXPECT_EQ(d.dy, 4);
  EXPECT_EQ(BxrDist_GetStaus(d), 2);
  BxrDist_SetStartPos(10, 10, &d);  // a new start keeps the old components
  EXPECT_EQ(BxrDist_GetStaus(d), 1);
  EXPECT_EQ(BxrDist_GetDist(d), 5);
  double x, y;
  EXPECT_EQ(BxrDist_GetEndPos(&x, &y, d), 1);
  EXPECT_EQ(x, 3);
  // A null coordinate pointer makes the getter return 0. GetDistInfo with every output null must
  // simply return.
  EXPECT_EQ(BxrDist_GetStartPos(&x, nullptr, d), 0);
  EXPECT_EQ(BxrDist_SetStartPos(1, 1, nullptr), 0);
  EXPECT_EQ(BxrDist_ini(nullptr), nullptr);
  BxrDist_GetDistInfo(d, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace bxrgeom_test
