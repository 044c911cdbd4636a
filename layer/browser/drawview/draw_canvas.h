// The surface the element renderer draws on: logical units of 0.1 mm with y
// growing upwards and the origin at the canvas centre. On Windows it is a
// device context of the draw view's canvas control; the tests record what is
// drawn.
#pragma once

namespace krdraw {

struct LPoint {
  int x, y;
};

// A canvas rectangle in logical units (top > bottom).
struct LRect {
  int left, top, right, bottom;
};

// Pen styles of the line types: 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// every other line type solid.
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot };
PenStyle PenStyleOfLineType(int line_type);

class Canvas {
 public:
  virtual ~Canvas() = default;
  // The canvas client rectangle in logical units.
  virtual LRect Bounds() = 0;
  // A client point in pixels in logical units.
  virtual LPoint ToLogical(int px, int py) = 0;
  // The canvas paints its own background, then the client area is filled
  // black.
  virtual void FillBackground() = 0;
  // Creates a cosmetic one-pixel pen of colour number `colour` and selects
  // it; EndPen selects the previous pen again and deletes it.
  virtual void BeginPen(int colour, PenStyle style) = 0;
  virtual void EndPen() = 0;
  // XOR raster operation on or off.
  virtual void SetXor(bool on) = 0;
  // A polyline through n points (the first one is moved to).
  virtual void Polyline(const LPoint* points, int n) = 0;
  // A counter-clockwise arc of the ellipse in the box (left, top) - (right,
  // bottom), from the ray through (xs, ys) to the ray through (xe, ye).
  virtual void Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) = 0;
  // A text with its top-left corner at (x, y) in colour number `colour`, on
  // a transparent background, in the selected font.
  virtual void Text(int x, int y, const char* text, int colour) = 0;
  // Selects the view's font at this height (logical units) and weight until
  // EndFont; false when no font could be made (texts then use the current
  // font).
  virtual bool BeginFont(int height, int weight) = 0;
  virtual void EndFont() = 0;
};

}  // namespace krdraw
