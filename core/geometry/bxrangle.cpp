// Angle normalisation, directions, ellipse parameter angles and angles
// under a placement's rotation and mirror.
#include <cmath>
#include <initializer_list>

#include "geometry/bxrgeom.h"

using bxr::to_degrees;
using bxr::to_radians;

namespace {

// At most this many steps of 360 degrees per direction: an angle far out of
// range is left partly normalised instead of looping without end.
constexpr int kMaxTurns = 4001;

void normalise(double* a) {
  for (int i = 0; *a >= 360.0 && i < kMaxTurns; ++i) *a -= 360.0;
  for (int i = 0; *a < 0.0 && i < kMaxTurns; ++i) *a += 360.0;
}

}  // namespace

extern "C" {

int bxrcheckangle(double* a, double* b) {
  if (a) normalise(a);
  if (b) normalise(b);
  return 0;
}

int BxrIsinAngle(double start, double end, double angle) {
  bxrcheckangle(&start, &end);
  bxrcheckangle(&angle, nullptr);
  int order = bxrCompAng(start, end);
  if (order < 0) return (bxrCompAng(angle, start) >= 0 && bxrCompAng(angle, end) <= 0) ? 1 : 0;
  if (order > 0) return (bxrCompAng(angle, end) <= 0 || bxrCompAng(angle, start) >= 0) ? 1 : 0;
  return 0;
}

double bxrGetangle(double x1, double y1, double x2, double y2) {
  bool same_x = bxrIsequalofLen(x1, x2) != 0;
  if (same_x && bxrIsequalofLen(y1, y2)) return 0.0;
  if (same_x) return y2 > y1 ? 90.0 : 270.0;
  double dx = x2 - x1, dy = y2 - y1;
  double a = std::acos(dx / std::sqrt(dx * dx + dy * dy));
  if (y2 < y1) a = 2 * bxr::kPi - a;
  if (!std::isfinite(a)) return 0.0;
  double deg = to_degrees(a);
  return deg >= 360.0 ? deg - 360.0 : deg;
}

double bxratan(double dx, double dy) {
  int sx = bxrCompLen(dx, 0.0);
  if (sx > 0) return to_degrees(std::atan(dy / dx));
  if (sx < 0) return to_degrees(std::atan(dy / dx)) + 180.0;
  int sy = bxrCompLen(dy, 0.0);
  if (sy > 0) return 90.0;
  if (sy < 0) return 270.0;
  return 0.0;
}

int bxrcheckellipseAngle(double* start, double* end, double rx, double ry) {
  if (!start || !end) return 0;
  if (ry == 0.0) {
    *start = 0.0;
    *end = 0.0;
    return 1;
  }
  for (double* a : {start, end}) {
    double r = to_radians(*a);
    double t = to_degrees(std::atan(std::tan(r) * rx / ry));
    if (std::cos(r) < 0) t += 180.0;
    *a = t;
  }
  if (bxrCompAng(*start, *end) >= 0) *end += 360.0;
  return 1;
}

int bxrChangeangle(double* angle, const bxrTranslate* info) {
  if (!angle) return 0;
  if (info) {
    *angle += info->angle;
    switch (info->mirror) {
      case 1: *angle = 180.0 - *angle; break;
      case 2: *angle = 360.0 - *angle; break;
      case 3: *angle += 180.0; break;
      default: break;
    }
  }
  normalise(angle);
  return 1;
}

void bxrangleTranslate(double* start, double* end, const bxrTranslate* info) {
  if (!start || !end || !info) return;
  *start += info->angle;
  *end += info->angle;
  switch (info->mirror) {
    case 1:
      *start = 180.0 - *start;
      *end = 180.0 - *end;
      dSWAP(start, end);
      break;
    case 2:
      *start = 360.0 - *start;
      *end = 360.0 - *end;
      dSWAP(start, end);
      break;
    case 3:
      *start += 180.0;
      *end += 180.0;
      break;
    default: break;
  }
  normalise(start);
  normalise(end);
}

void bxrEllAngleTranslate(double* start, double* end, double* axis, bxrTranslate* info) {
  if (!start || !end || !axis || !info) return;
  *start += *axis;
  *end += *axis;
  double old_axis = *axis;
  bxrChangeangle(axis, info);
  info->angle = 0.0;  // rotation moves the axis only
  bxrChangeangle(&old_axis, info);
  bxrangleTranslate(start, end, info);
  *start -= old_axis;
  *end -= old_axis;
}

}  // extern "C"
