// Placing the drawing of the browser's current part into the model space of
// the working drawing: transform, attributes per element, base point,
// records, group and the replacement of an earlier placed part.
#pragma once

#include "bxrbase/geometry_records.h"
#include "placement_options.h"

namespace krzw {

// The transform of element coordinates: move the element store's origin to
// (0, 0), rotate by the angle (degrees), mirror by the kind, scale.
void PlacementMatrix(double ox, double oy, double angle, int mirror, double scale, matrix3x3* m);

// A host ellipse from the element's radii and axis angle (degrees): the
// major axis vector and the radius ratio, and the angle (degrees) the
// element's angles are shifted by to become parameters of the host ellipse.
// False when either radius is at most 1e-6 (no entity).
bool EllipseAxes(double rx, double ry, double axis, double major[3], double* ratio,
                 double* param_shift);

// What one element of colour c and line kind k gets.
struct ElementAttributes {
  bool placed = true;
  bool use_current_color = false;
  int color = 0;
  bool use_current_line_type = false;
  char line_type[256] = {};
  bool use_current_line_weight = false;
  int line_weight = 0;
  bool use_default_layer = false;  // else the layer named below
  char layer[256] = {};
};
ElementAttributes ChooseAttributes(const KRPlacementOptions& options, int c, int k);

}  // namespace krzw

void PlacePartGeometry(krzw::KRPlacementOptions options);

ZcDbObjectId CreatePlacedLine(const krzw::KRPlacementOptions& o, int k, double x1, double y1,
                              double x2, double y2, ZcDbObjectId record);
ZcDbObjectId CreatePlacedPoint(const krzw::KRPlacementOptions& o, int k, double x, double y,
                               ZcDbObjectId record);
ZcDbObjectId CreatePlacedCircle(const krzw::KRPlacementOptions& o, int k, double cx, double cy,
                                double r, ZcDbObjectId record);
ZcDbObjectId CreatePlacedArc(const krzw::KRPlacementOptions& o, int k, double cx, double cy,
                             double r, double start, double end, ZcDbObjectId record);
ZcDbObjectId CreatePlacedEllipse(const krzw::KRPlacementOptions& o, int k, double cx, double cy,
                                 double rx, double ry, double axis, ZcDbObjectId record);
ZcDbObjectId CreatePlacedEllipticArc(const krzw::KRPlacementOptions& o, int k, double cx,
                                     double cy, double rx, double ry, double axis, double start,
                                     double end, ZcDbObjectId record);
