// Placement of the current part's drawing into the Halvex host: the
// placement matrix, the conversion of the core's elements into host element
// records, their transformation, the origin dot and the snap points, the
// model-number text and the host group with the part information.
#pragma once

#include "hvhost_records.h"
#include "parts_settings.h"
#include "placement_context.h"

namespace hvparts {

// The layer and base-line settings the panel read when it opened.
hvset::LayerPlacementSettings& CurrentLayerSettings();

// Affine matrices [a b; c d] + (e, f) as six doubles.
void MatrixIdentity(double m[6]);
// m := step · m (the step applied after what m does already).
void MatrixApply(double m[6], const double step[6]);
// A rotation built from a direction (identity for a zero or non-finite one)
// and a reflection built from a direction.
void RotationFromDirection(double c, double s, double out[6]);
void ReflectionFromDirection(double c, double s, double out[6]);
// Builds ctx->matrix from the panel's settings, the base line or the picked
// part, and the layer scale (the placement point may move onto the base
// line or to the picked part's origin).
void BuildPlacementMatrix(PlacementContext* ctx);

// Transforms one host element record by the matrix.
void TransformHostElement(hvhost::HostElementRecord* out, const hvhost::HostElementRecord& in,
                          const double m[6]);

// Moves the placement point onto the base line element; the base line's
// angle in degrees.
double ProjectOntoBaseLine(PlacementContext* ctx);

// Layer, colour, line type and width of the next element for a core line
// type (0..5) and a core colour (0..15).
void ResolveElementAttributes(PlacementContext* ctx, int line_type, int color);
// The colour used when the settings give 0 for a core colour.
int BuiltInColor(int core_color);
// The host scale of a layer number (0 when unknown).
double LayerScaleOf(int layer_number);
double CurrentLayerScale();  // 1 when 0

// The snap points of one placement: 0 no origin dot, 1 origin written,
// 2 first snap point written, 3 done.
struct SnapState {
  int state;
  double x1, y1;  // the first snap point
  double ox, oy;  // the part's origin, in the same coordinates
};
// Offers a snap point (part coordinates) of an element; the next state.
int WriteSnapMarks(PlacementContext* ctx, hvhost::Element element, SnapState* snap, double x,
                   double y, int code);

// Creates (mode 1) or previews (mode 2) the current drawing; the number of
// appended elements, the origin dot included (0 in preview).
int PlacePartElements(PlacementContext* ctx);
// The model-number text at the placement point plus (x, y); the new element
// in mode 1, else 0.
hvhost::Element PlaceModelNumberText(PlacementContext* ctx, double x, double y, const char* text,
                                     int flag);
// Turns the context's mark list into a host group with the part
// information, frees the list; clears the text-pending flag.
void FinishPartGroup(PlacementContext* ctx);

// The current position of a snap feature on a host element; false when the
// code does not match the element's type.
bool SnapFeaturePosition(const hvhost::HostElementRecord& r, int code, double* x, double* y);

}  // namespace hvparts
