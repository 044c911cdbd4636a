// Tolerances, angles, 3x3 transforms, placement and view records, and the
// distance-measuring record of bxrbase.
//
// Coordinates are doubles in drawing units with y up; angles are degrees,
// counter-clockwise from the positive x axis. Lengths are equal when they
// differ by at most 1e-5, angles by at most 1e-4 (a difference of exactly
// the tolerance counts as equal).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "bxrbase/geometry.h"

extern "C" {
// Row-major 3x3 matrix; a point maps to x' = m00 x + m01 y + m02,
// y' = m10 x + m11 y + m12. Builders multiply onto the left, so a point
// undergoes the operations in the order the builders were called.
struct matrix3x3 {
  double m[3][3];
};
static_assert(sizeof(matrix3x3) == 72);

// Placement (translate info) of copies, loops and set commands.
struct bxrTranslate {
  double x;         // origin x
  double y;         // origin y
  double reserved;  // never read
  double angle;     // rotation, degrees
  int32_t mirror;   // 0 none, 1 x, 2 y, 3 both, 4 exchange, 5 exchange and negate
  double scale;
};
static_assert(sizeof(bxrTranslate) == 48 && offsetof(bxrTranslate, angle) == 24 &&
              offsetof(bxrTranslate, mirror) == 32 && offsetof(bxrTranslate, scale) == 40);

// Drawing-to-show mapping of a draw view: p' = s (p + t) with
// t = (d0 - d6 - d3, d1 - d7 - d4) and s = d2 * d5.
struct bxrShowDrawInfo {
  double d[8];
};
static_assert(sizeof(bxrShowDrawInfo) == 64);

// Distance measuring: status 0 nothing, 1 start set, 2 end set.
struct BxrDist {
  int32_t status;
  double sx, sy;
  double ex, ey;
  double dx, dy;
};
static_assert(sizeof(BxrDist) == 56 && offsetof(BxrDist, sx) == 8 && offsetof(BxrDist, ex) == 24 &&
              offsetof(BxrDist, dx) == 40 && offsetof(BxrDist, dy) == 48);

}  // extern "C"

namespace bxr {

constexpr double kLenTolerance = 1e-5;
constexpr double kAngTolerance = 1e-4;

// True when a and b differ by at most tol. This is the one place that
// decides tolerant equality: a decimal tolerance has no exact binary value,
// so a difference of exactly the tolerance (1.00001 - 1.0) comes out a few
// units of the last place above it; the slack covers the rounding of the
// operands and of their difference, and nothing more.
inline bool within_tolerance(double a, double b, double tol) {
  const double diff = std::fabs(a - b);
  // The larger magnitude (a NaN operand makes diff NaN and the answer false).
  const double magnitude = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  return diff <= tol + (tol + magnitude) * (4 * DBL_EPSILON);
}

// bxrCompLen: 0 when a and b are equal within the length tolerance, else 1
// when a is greater and -1 when it is smaller.
inline int comp_len(double a, double b) {
  if (within_tolerance(a, b, kLenTolerance)) return 0;
  return a > b ? 1 : -1;
}

constexpr double kPi = 3.141592653589793;
inline double to_radians(double deg) { return deg * kPi / 180.0; }
inline double to_degrees(double rad) { return rad * 180.0 / kPi; }

}  // namespace bxr
