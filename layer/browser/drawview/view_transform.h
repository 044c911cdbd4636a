// The view transform of a draw view: from drawing units to the canvas's
// logical units through the view's show-draw info (centre, fit scale, pan,
// zoom factor and zoom window), and the fit, zoom and pan that change it.
#pragma once

#include "draw_canvas.h"
#include "bxrbase/geometry_records.h"

namespace krdraw {

// Fields of the show-draw info.
enum ShowInfo {
  kCentreX = 0,
  kCentreY = 1,
  kFitScale = 2,
  kPanX = 3,
  kPanY = 4,
  kZoom = 5,
  kZoomX = 6,
  kZoomY = 7,
};

// The fit leaves 50 logical units (5 mm) free at the tighter sides.
constexpr double kFitMargin = 100.0;
// A fit scale never falls below this: a canvas exactly as wide or as high as
// the margins would give 0, and pan, zoom and the way back divide by it.
constexpr double kSmallestFitScale = 1e-6;
constexpr double kMaxZoom = 20000.0;
// Rectangles whose width or height is this or less do not zoom.
constexpr int kSmallestZoomRect = 5;

// The visible part of the drawing in drawing units.
struct DrawRect {
  double min_x, max_y, max_x, min_y;
};

// The scale from drawing to logical units (fit scale x zoom factor).
double ViewScale(const bxrShowDrawInfo& info);

// Fits the current element store's extents into the canvas: centre and fit
// scale (the other fields are left as they are).
void FitDrawView(Canvas& canvas, bxrShowDrawInfo& info);

// The canvas corners mapped back to drawing coordinates.
DrawRect VisibleRect(Canvas& canvas, const bxrShowDrawInfo& info);

// Moves the pan so that the logical point (x, y) becomes the canvas centre.
void PanToPoint(bxrShowDrawInfo& info, int x, int y);

// Zooms to the logical rectangle (x1, y1) - (x2, y2): its centre becomes the
// canvas centre and, unless it or the canvas is 5 units or less in either
// direction, it is scaled to fill the canvas (the zoom factor stops at
// 20000).
void ZoomToRect(Canvas& canvas, bxrShowDrawInfo& info, int x1, int y1, int x2, int y2);

// A drawing point in logical units and back.
LPoint ToLogical(const matrix3x3& up, double x, double y);
void BackToDrawing(const bxrShowDrawInfo& info, double* x, double* y);

}  // namespace krdraw
