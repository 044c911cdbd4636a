// Intersections, distances and rectangle tests.
#pragma once

extern "C" {

// ---- Point tests ------------------------------------------------------------
// 1 when the points are equal within 1e-5 in x and in y.
int BxrPotPot(double x1, double y1, double x2, double y2);
// 0 off the line, 1 on the segment, 2 on the line outside the segment.
int BxrPotLine(double x1, double y1, double x2, double y2, double px, double py);
// 1 on the circle, 2 inside, 3 outside.
int BxrPotCircle(double cx, double cy, double r, double px, double py);
// As BxrPotCircle inside the sweep; the code + 3 off the sweep.
int BxrPotArc(double cx, double cy, double r, double start, double end, double px, double py);
// 0 outside, 1 inside, 2 on the border; 0 for a null rectangle.
int BxrPotRect(const double* rect, double px, double py);

// ---- Intersections (-1 for a null pointer) ---------------------------------
// 0 none, 1 one point, 2 a common piece (two points), 3 the crossing lies
// on the second segment only, 4 on the first only, 5 on neither.
int BxrLineLine(double x1, double y1, double x2, double y2, double* x3, double* y3, double* x4,
                double* y4);
// Number of points on the segment (0, 1 or 2).
int BxrLineCircle(double cx, double cy, double r, double* x1, double* y1, double* x2, double* y2);
// Number of points on the segment and the arc; start and end receive the
// directions of the points found.
int BxrLineArc(double cx, double cy, double r, double* start, double* end, double* x1, double* y1,
               double* x2, double* y2);
// 0 apart, 2 crossing, 10 circle 1 inside circle 2 (11 touching inside),
// 20 circle 2 inside circle 1 (21 touching), 31 touching outside.
int BxrCircleCircle(double* x1, double* y1, double r1, double* x2, double* y2, double r2);
int BxrCircleArc(double* x1, double* y1, double r1, double* x2, double* y2, double r2,
                 double start, double end);
int BxrArcArc(double* x1, double* y1, double r1, double start1, double end1, double* x2,
              double* y2, double r2, double start2, double end2);

// ---- Distances ----------------------------------------------------------------
// Moves the point to the foot of its perpendicular; 1 when the foot lies on
// the segment, 0 when not, -1 for a null pointer.
int BxrLinePerpendicularPos(double x1, double y1, double x2, double y2, double* px, double* py);
// Distance to the line, negated when the foot lies off the segment.
double BxrDistToLine(double x1, double y1, double x2, double y2, double px, double py);
double BxrMinDistToLine(double x1, double y1, double x2, double y2, double px, double py);
double BxrDistToCircle(double cx, double cy, double r, double px, double py);
double BxrDistToArc(double cx, double cy, double r, double start, double end, double px,
                    double py);

// ---- Rectangle tests: 0 apart, 1 inside, 2 crossing or touching ------------
int BxrLineRect(const double* rect, double x1, double y1, double x2, double y2);
int BxrCircleRect(double* rect, double cx, double cy, double r);
int BxrArcRect(double* rect, double cx, double cy, double r, double start, double end);

// ---- Segment utilities ---------------------------------------------------------
int LineLeftToRight(double* x1, double* y1, double* x2, double* y2);
int LineBottomToTop(double* x1, double* y1, double* x2, double* y2);
double bxrGetLineY(double x, double y, double x1, double y1, double x2, double y2);
double bxrGetLineX(double x, double y, double x1, double y1, double x2, double y2);

}  // extern "C"
