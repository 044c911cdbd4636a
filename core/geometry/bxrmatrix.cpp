// 3x3 transforms, placement matrices and the drawing-to-show mapping.
#include <cmath>
#include <cstring>

#include "geometry/bxrgeom.h"

namespace {

matrix3x3 identity() {
  matrix3x3 I = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  return I;
}

// M = A x M.
void pre(const matrix3x3& A, matrix3x3* M) {
  if (!M) return;
  matrix3x3 R;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      R.m[r][c] = A.m[r][0] * M->m[0][c] + A.m[r][1] * M->m[1][c] + A.m[r][2] * M->m[2][c];
  *M = R;
}

// The view's offset t and scale s.
void view_mapping(const bxrShowDrawInfo& info, double* tx, double* ty, double* s) {
  *tx = info.d[0] - info.d[6] - info.d[3];
  *ty = info.d[1] - info.d[7] - info.d[4];
  *s = info.d[2] * info.d[5];
}


// The placement matrix of a record, with the steps chosen by flags (1
// translate, 2 rotate, 4 mirror, 8 scale): a point is translated, then
// rotated, mirrored and scaled about the origin as stored.
void placement(int flags, const bxrTranslate& info, matrix3x3* M) {
  *M = identity();
  double origin[2] = {info.x, info.y};
  if (flags & 1) {
    // A mirrored axis carries the displacement negated, so it is doubled
    // here: translation and mirror together mirror about the displacement.
    double dx = info.x, dy = info.y;
    if (info.mirror == 1 || info.mirror == 3) dx *= 2;
    if (info.mirror == 2 || info.mirror == 3) dy *= 2;
    translate2(dx, dy, M);
  }
  if (flags & 2) rotate2(info.angle, origin, M);
  if (flags & 4) reflect(info.mirror, M);
  if (flags & 8) scale2(info.scale, info.scale, origin, M);
}

}  // namespace

extern "C" {

int matrix3x3SetIdentity(matrix3x3* M) {
  if (!M) return 0;
  *M = identity();
  return 1;
}

void matrix3x3PreMultiply(const matrix3x3* A, matrix3x3* M) {
  if (A) pre(*A, M);
}

void translate2(double dx, double dy, matrix3x3* M) {
  matrix3x3 T = identity();
  T.m[0][2] = dx;
  T.m[1][2] = dy;
  pre(T, M);
}

void scale2(double sx, double sy, const double* centre, matrix3x3* M) {
  double cx = centre ? centre[0] : 0.0, cy = centre ? centre[1] : 0.0;
  matrix3x3 S = identity();
  S.m[0][0] = sx;
  S.m[1][1] = sy;
  S.m[0][2] = (1 - sx) * cx;
  S.m[1][2] = (1 - sy) * cy;
  pre(S, M);
}

void scales2(double s, double x, double y, matrix3x3* M) {
  matrix3x3 S = identity();
  S.m[0][0] = S.m[1][1] = s;
  double k = s >= 1 ? s : 1 - s;
  S.m[0][2] = k * x;
  S.m[1][2] = k * y;
  pre(S, M);
}

void rotates2(double angle, double cx, double cy, matrix3x3* M) {
  double r = bxr::to_radians(angle);
  double c = std::cos(r), s = std::sin(r);
  matrix3x3 R = identity();
  R.m[0][0] = c;
  R.m[0][1] = -s;
  R.m[1][0] = s;
  R.m[1][1] = c;
  R.m[0][2] = cx * (1 - c) + cy * s;
  R.m[1][2] = cy * (1 - c) - cx * s;
  pre(R, M);
}

void rotate2(double angle, const double* centre, matrix3x3* M) {
  rotates2(angle, centre ? centre[0] : 0.0, centre ? centre[1] : 0.0, M);
}

void reflect(int kind, matrix3x3* M) {
  matrix3x3 F = identity();
  switch (kind) {
    case 1: F.m[0][0] = -1; break;
    case 2: F.m[1][1] = -1; break;
    case 3: F.m[0][0] = F.m[1][1] = -1; break;
    case 4:
      F.m[0][0] = F.m[1][1] = 0;
      F.m[0][1] = F.m[1][0] = 1;
      break;
    case 5:
      F.m[0][0] = F.m[1][1] = 0;
      F.m[0][1] = F.m[1][0] = -1;
      break;
    default: break;
  }
  pre(F, M);
}

void transformPoint2(double* x, double* y, const matrix3x3* M) {
  if (!x || !y || !M) return;
  double px = *x, py = *y;
  *x = M->m[0][0] * px + M->m[0][1] * py + M->m[0][2];
  *y = M->m[1][0] * px + M->m[1][1] * py + M->m[1][2];
}

void transformPoints2(int n, double* points, const matrix3x3* M) {
  if (!points || !M) return;
  for (int i = 0; i < n; ++i) transformPoint2(points + 2 * i, points + 2 * i + 1, M);
}

void bxrTranslatePonts(int flags, int n, double* points, const bxrTranslate* info) {
  if (!info) return;
  matrix3x3 M;
  placement(flags, *info, &M);
  transformPoints2(n, points, &M);
}

void bxrGetMatrixByTransInfo(const bxrTranslate* info, matrix3x3* M) {
  if (!info || !M) return;
  placement(7, *info, M);
}

matrix3x3* bxrGetBaseMatrix(int direction, const bxrShowDrawInfo* info, matrix3x3* M) {
  if (!M) return nullptr;
  *M = identity();
  if (!info) return M;
  double tx, ty, s;
  view_mapping(*info, &tx, &ty, &s);
  if (direction) {
    translate2(tx, ty, M);
    scales2(s, 0, 0, M);
  } else {
    // A view without scale maps nothing back; its inverse keeps finite values.
    scales2(s != 0 ? 1 / s : 0, 0, 0, M);
    translate2(-tx, -ty, M);
  }
  return M;
}

void transUpPoint(const bxrShowDrawInfo* info, double* x, double* y) {
  if (!info || !x || !y) return;
  bxrShowDrawInfo copy = *info;
  matrix3x3 M;
  transformPoint2(x, y, bxrGetBaseMatrix(1, &copy, &M));
}

void transBackPoint(const bxrShowDrawInfo* info, double* x, double* y) {
  if (!info || !x || !y) return;
  bxrShowDrawInfo copy = *info;
  matrix3x3 M;
  transformPoint2(x, y, bxrGetBaseMatrix(0, &copy, &M));
}

void bxrTranslate_ini(bxrTranslate* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->scale = 1.0;
}

void bxrShowDrawInfo_ini(bxrShowDrawInfo* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->d[2] = 1.0;
  info->d[5] = 1.0;
}

}  // extern "C"
