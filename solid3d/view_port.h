// The viewer as the view window sees it: the operations that the window's
// messages trigger, in window pixels. The 3D library's Open CASCADE viewer
// implements it; the tests of the window glue put a recorder in its place.
// The two small computations that both sides share (the wheel's zoom
// factor and the pan that brings a point to the window centre) live here.
#pragma once

#include "export_flow.h"

namespace kr3d {

class ViewPort : public ShapeExporter {
 public:
  ~ViewPort() override = default;

  // WM_SIZE: fit the view to the client rectangle and resize.
  virtual void Resize(int left, int top, int right, int bottom) = 0;
  // WM_PAINT: redraw.
  virtual void Redraw() = 0;
  virtual void StartRotation(int x, int y) = 0;
  virtual void Rotation(int x, int y) = 0;
  // Hover detection at a point.
  virtual void MoveTo(int x, int y) = 0;
  // A left click without dragging: select and measure.
  virtual void PickAt(int x, int y) = 0;
  // Steps to the next of the 26 standard orientations; the new counter.
  virtual int NextOrientation() = 0;
  // Moves the point (x, y) of a w by h window to its centre.
  virtual void PanToCentre(int x, int y, int w, int h) = 0;
  // Zooms by the factor about the point (x, y) of a w by h window.
  virtual void ZoomAt(double factor, int x, int y, int w, int h) = 0;
  // Resets the view and fits everything.
  virtual void ResetFit() = 0;
  // Clears the view and shows the current part.
  virtual void DrawCurrentPart() = 0;
  // Removes everything shown.
  virtual void Clear() = 0;
};

// The zoom factor of a wheel step: whole notches towards the user (a
// positive count) zoom out by 0.9, anything else zooms in by 1.1.
inline double WheelZoomFactor(int delta) { return delta / 120 > 0 ? 0.9 : 1.1; }

// The pan in pixels that moves (x, y) to the centre of a w by h window.
struct PanStep {
  int dx, dy;
};
inline PanStep PanToCentreStep(int x, int y, int w, int h) { return {w / 2 - x, y - h / 2}; }

}  // namespace kr3d
