// Tolerances, angles, 3x3 transforms, placement and the distance record.
#pragma once

struct BxrDist;
struct bxrShowDrawInfo;
struct bxrTranslate;
struct matrix3x3;

extern "C" {

// ---- Comparisons ----------------------------------------------------------
void dSWAP(double* a, double* b);
void iSWAP(int* a, int* b);
// These comparisons return int rather than bool, as the other functions of this C-linkage block
// do.
int bxrIsequalofLen(double a, double b);
int bxrIsequalofAng(double a, double b);
int bxrCompLen(double a, double b);
int bxrCompAng(double a, double b);
int bxrIsSameDot(double x1, double y1, double x2, double y2);
int BxrIsinLenlimit(double a, double b, double v);
int bxrdoubletoint(double x);

// ---- Angles ---------------------------------------------------------------
int bxrcheckangle(double* a, double* b);
int BxrIsinAngle(double start, double end, double angle);
// This takes two points, while bxratan takes a difference with dx before dy, the reverse of the
// standard atan2(y, x) argument order.
double bxrGetangle(double x1, double y1, double x2, double y2);
double bxratan(double dx, double dy);
int bxrcheckellipseAngle(double* start, double* end, double rx, double ry);
int bxrChangeangle(double* angle, const bxrTranslate* info);
void bxrangleTranslate(double* start, double* end, const bxrTranslate* info);
// Sets the rotation of *info to 0 (callers pass a scratch copy).
void bxrEllAngleTranslate(double* start, double* end, double* axis, bxrTranslate* info);

// ---- Matrices -------------------------------------------------------------
int matrix3x3SetIdentity(matrix3x3* M);
// A is read-only and M is updated in place, so the product replaces the previous contents of M.
void matrix3x3PreMultiply(const matrix3x3* A, matrix3x3* M);
void translate2(double dx, double dy, matrix3x3* M);
// scale2 and rotate2 take the centre as a pointer to doubles, while scales2 and rotates2 take a
// single factor or angle and then the centre as separate values.
void scale2(double sx, double sy, const double* centre, matrix3x3* M);
void scales2(double s, double x, double y, matrix3x3* M);
void rotate2(double angle, const double* centre, matrix3x3* M);
void rotates2(double angle, double cx, double cy, matrix3x3* M);
void reflect(int kind, matrix3x3* M);
void transformPoint2(double* x, double* y, const matrix3x3* M);
// points: n (x, y) pairs, 2n doubles.
void transformPoints2(int n, double* points, const matrix3x3* M);
void bxrGetMatrixByTransInfo(const bxrTranslate* info, matrix3x3* M);
// flags: 1 translate, 2 rotate, 4 mirror, 8 scale.
void bxrTranslatePonts(int flags, int n, double* points, const bxrTranslate* info);
// This writes into M and also returns a matrix3x3 pointer.
matrix3x3* bxrGetBaseMatrix(int direction, const bxrShowDrawInfo* info, matrix3x3* M);
void transUpPoint(const bxrShowDrawInfo* info, double* x, double* y);
void transBackPoint(const bxrShowDrawInfo* info, double* x, double* y);
void bxrTranslate_ini(bxrTranslate* info);
void bxrShowDrawInfo_ini(bxrShowDrawInfo* info);

// ---- Distance measuring ---------------------------------------------------
BxrDist* BxrDist_ini(BxrDist* dist);
int BxrDist_SetStartPos(double x, double y, BxrDist* dist);
int BxrDist_SetEndPos(double x, double y, BxrDist* dist);
int BxrDist_GetStartPos(double* x, double* y, BxrDist dist);
int BxrDist_GetEndPos(double* x, double* y, BxrDist dist);
int BxrDist_GetStaus(BxrDist dist);
double BxrDist_GetDist(BxrDist dist);
double BxrDist_GetGradAngle(BxrDist dist);
void BxrDist_GetDistInfo(BxrDist dist, double* dx, double* dy, double* distance, double* angle);

}  // extern "C"
