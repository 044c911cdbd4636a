// The distance-measuring record of an element store.
#include <cmath>
#include <cstring>

#include "geometry/bxrgeom.h"

extern "C" {

BxrDist* BxrDist_ini(BxrDist* dist) {
  if (!dist) return nullptr;
  std::memset(dist, 0, sizeof *dist);
  return dist;
}

int BxrDist_SetStartPos(double x, double y, BxrDist* dist) {
  if (!dist) return 0;
  dist->sx = x;
  dist->sy = y;
  dist->status = 1;
  return 1;
}

int BxrDist_SetEndPos(double x, double y, BxrDist* dist) {
  if (!dist) return 0;
  dist->ex = x;
  dist->ey = y;
  dist->dx = x - dist->sx;
  dist->dy = y - dist->sy;
  dist->status = 2;
  return 1;
}

int BxrDist_GetStartPos(double* x, double* y, BxrDist dist) {
  if (!x || !y) return 0;
  *x = dist.sx;
  *y = dist.sy;
  return 1;
}

int BxrDist_GetEndPos(double* x, double* y, BxrDist dist) {
  if (!x || !y) return 0;
  *x = dist.ex;
  *y = dist.ey;
  return 1;
}

int BxrDist_GetStaus(BxrDist dist) { return dist.status; }

double BxrDist_GetDist(BxrDist dist) { return std::sqrt(dist.dx * dist.dx + dist.dy * dist.dy); }

double BxrDist_GetGradAngle(BxrDist dist) { return bxratan(dist.dx, dist.dy); }

void BxrDist_GetDistInfo(BxrDist dist, double* dx, double* dy, double* distance, double* angle) {
  if (dx) *dx = dist.dx;
  if (dy) *dy = dist.dy;
  if (distance) *distance = BxrDist_GetDist(dist);
  if (angle) *angle = BxrDist_GetGradAngle(dist);
}

}  // extern "C"
