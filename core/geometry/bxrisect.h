// Intersections, distances and rectangle tests of the 2D elements: points,
// segments, circles, arcs, ellipses and elliptic arcs. Pure computations on
// values and caller buffers with the length tolerance 1e-5 and the angle
// tolerance 1e-4; nothing is allocated.
//
// The intersection routines take the second element's defining points
// through pointers and write their results into the same pointers: the first
// point into the first pair, the second into the second pair. Nothing is
// written when no intersection is reported.
//
// A rectangle is four doubles: left, top, right, bottom (left <= right,
// bottom <= top). The rectangle tests never change the caller's rectangle.
#pragma once

#include "geometry/bxrgeom.h"
#include "bxrbase/geometry_isect.h"

// ---- Inside the library (not exported): the ellipse forms -------------------------
extern "C" {
// A degenerate ellipse (a radius 0) is its other axis as a segment and gives
// the BxrLineLine codes.
int BxrLineEllipse(double cx, double cy, double rx, double ry, double theta, double* x1,
                   double* y1, double* x2, double* y2);
int BxrLineEllArc(double cx, double cy, double rx, double ry, double theta, double* start,
                  double* end, double* x1, double* y1, double* x2, double* y2);
double BxrDistToEllipse(double cx, double cy, double rx, double ry, double theta, double px,
                        double py);
double BxrDistToEllArc(double cx, double cy, double rx, double ry, double theta, double start,
                       double end, double px, double py);
int BxrEllipseRect(double* rect, double cx, double cy, double rx, double ry, double theta);
int BxrEllArcRect(double* rect, double cx, double cy, double rx, double ry, double theta,
                  double start, double end);
// The start point of an elliptic arc (its start turned into a parameter angle).
void bxrEllArcStartPoint(double cx, double cy, double rx, double ry, double theta, double start,
                         double end, double* x, double* y);
}  // extern "C"
