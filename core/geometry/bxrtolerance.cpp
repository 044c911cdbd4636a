// Tolerant comparisons and small numeric helpers.
#include <cfloat>
#include <cmath>

#include "geometry/bxrgeom.h"

using bxr::kAngTolerance;
using bxr::kLenTolerance;
using bxr::within_tolerance;

extern "C" {

void dSWAP(double* a, double* b) {
  if (!a || !b) return;
  double t = *a;
  *a = *b;
  *b = t;
}

void iSWAP(int* a, int* b) {
  if (!a || !b) return;
  int t = *a;
  *a = *b;
  *b = t;
}

int bxrIsequalofLen(double a, double b) { return within_tolerance(a, b, kLenTolerance) ? 1 : 0; }

int bxrIsequalofAng(double a, double b) { return within_tolerance(a, b, kAngTolerance) ? 1 : 0; }

int bxrCompLen(double a, double b) { return bxr::comp_len(a, b); }

int bxrCompAng(double a, double b) {
  if (within_tolerance(a, b, kAngTolerance)) return 0;
  return a > b ? 1 : -1;
}

int bxrIsSameDot(double x1, double y1, double x2, double y2) {
  return (bxrIsequalofLen(x1, x2) && bxrIsequalofLen(y1, y2)) ? 1 : 0;
}

int BxrIsinLenlimit(double a, double b, double v) {
  double lo = std::fmin(a, b), hi = std::fmax(a, b);
  return (bxrCompLen(v, lo) >= 0 && bxrCompLen(v, hi) <= 0) ? 1 : 0;
}

int bxrdoubletoint(double x) {
  if (std::isnan(x)) return 0;
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

}  // extern "C"
