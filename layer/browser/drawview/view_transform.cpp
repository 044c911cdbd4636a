// The view transform: fit, visible rectangle, pan and zoom.
#include "view_transform.h"

#include <algorithm>
#include <cmath>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"

namespace krdraw {

// PanToPoint divides by this, which is why the fit scale has a floor.
double ViewScale(const bxrShowDrawInfo& info) { return info.d[kFitScale] * info.d[kZoom]; }

// A zero width or height becomes 1 so the division cannot be by zero. Example: x from 10 to 30
// gives centre -20 and width 20; a 500-unit-wide canvas gives (500 - 100) / 20 = 20, and the
// smaller of the two ratios is kept so the drawing fits both ways.
void FitDrawView(Canvas& canvas, bxrShowDrawInfo& info) {
  double max_x = 0, max_y = 0, min_x = 0, min_y = 0;
  bxr_GetCurrentDrawLimit(&max_x, &max_y, &min_x, &min_y);
  double w = max_x - min_x, h = max_y - min_y;
  if (w == 0) w = 1;
  if (h == 0) h = 1;
  info.d[kCentreX] = -(min_x + max_x) * 0.5;
  info.d[kCentreY] = -(min_y + max_y) * 0.5;
  const LRect b = canvas.Bounds();
  const double width = std::abs(static_cast<double>(b.right) - b.left);
  const double height = std::abs(static_cast<double>(b.top) - b.bottom);
  double scale = std::min(std::abs((height - kFitMargin) / h), std::abs((width - kFitMargin) / w));
  // Written as a negated test so that a NaN scale is also replaced.
  if (!(scale >= kSmallestFitScale)) scale = kSmallestFitScale;
  info.d[kFitScale] = scale;
}

DrawRect VisibleRect(Canvas& canvas, const bxrShowDrawInfo& info) {
  const LRect b = canvas.Bounds();
  double x1 = b.left, y1 = b.bottom, x2 = b.right, y2 = b.top;
  BackToDrawing(info, &x1, &y1);
  BackToDrawing(info, &x2, &y2);
  // Both corners are mapped back and sorted, since the way back may swap which corner is higher.
  return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

void PanToPoint(bxrShowDrawInfo& info, int x, int y) {
  const double s = ViewScale(info);
  // The logical offset is turned into drawing units: with scale 2, x = 100 moves the pan by 50.
  info.d[kPanX] += x / s;
  info.d[kPanY] += y / s;
}

void ZoomToRect(Canvas& canvas, bxrShowDrawInfo& info, int x1, int y1, int x2, int y2) {
  // The halving is integer division (toward zero); the rest in double.
  const long long cx = (static_cast<long long>(x1) + x2) / 2;
  const long long cy = (static_cast<long long>(y1) + y2) / 2;
  // The old zoom factor is used, since the new one is set only below; a rectangle too small to
  // scale still moves the centre.
  info.d[kZoomX] += static_cast<double>(cx) / info.d[kFitScale] / info.d[kZoom];
  info.d[kZoomY] += static_cast<double>(cy) / info.d[kFitScale] / info.d[kZoom];

  const double dx = std::abs(static_cast<double>(x2) - x1);
  const double dy = std::abs(static_cast<double>(y2) - y1);
  const LRect b = canvas.Bounds();
  const double width = std::abs(static_cast<double>(b.right) - b.left);
  const double height = std::abs(static_cast<double>(b.top) - b.bottom);
  if (dx <= kSmallestZoomRect || dy <= kSmallestZoomRect || width <= kSmallestZoomRect ||
      height <= kSmallestZoomRect)
    return;
  // Example: zoom 1, canvas 800 x 600, rectangle 200 x 100 gives min(4, 6) = 4, so the rectangle's
  // width fills the canvas.
  double zoom = info.d[kZoom] * std::min(std::abs(width / dx), std::abs(height / dy));
  if (zoom >= kMaxZoom) zoom = kMaxZoom;
  info.d[kZoom] = zoom;
}

LPoint ToLogical(const matrix3x3& up, double x, double y) {
  transformPoint2(&x, &y, &up);
  return {bxrdoubletoint(x), bxrdoubletoint(y)};
}

void BackToDrawing(const bxrShowDrawInfo& info, double* x, double* y) {
  transBackPoint(&info, x, y);
}

}  // namespace krdraw
