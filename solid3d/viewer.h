// The 3D viewer of one view window: Open CASCADE's OpenGL driver, viewer,
// interactive context and view on the window, the display of solids and
// shape lists, the mouse operations (rotation, pan, zoom at a point, the 26
// standard orientations) and picking of edges and vertices with the
// measurement of radii and distances, reported through the sink.
#pragma once

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_Window.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <TopTools_ListOfShape.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

#include "solid_model.h"

namespace kr3d {

class Viewer : public SolidDisplay {
 public:
  // Builds the viewer on the window; the display connection is null on
  // Windows.
  Viewer(const Handle(Aspect_DisplayConnection)& display, const Handle(Aspect_Window)& window);
  ~Viewer() override;
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // SolidDisplay.
  void ClearAll() override;
  void DisplayShape(const TopoDS_Shape& shape) override;
  void ShowTrihedron() override;
  void ResetFit() override;
  void EnablePicking() override;

  // As the display's, with the view's immediate update off while the
  // shapes are displayed.
  int ShowShapes(const TopTools_ListOfShape& shapes) override;
  // Appends the shape of every displayed shape object (recoloured in the
  // solid colour); their number.
  int CollectShapes(TopTools_ListOfShape& shapes);

  // Window and mouse operations, in window pixels.
  void Resize(int left, int top, int right, int bottom);
  void Redraw();
  void StartRotation(int x, int y);
  void Rotation(int x, int y);
  void MoveTo(int x, int y);
  void PickAt(int x, int y);
  int NextOrientation();
  void PanToCentre(int x, int y, int w, int h);
  void ZoomAt(double factor, int x, int y, int w, int h);

  // Measurements of picked shapes.
  void MeasureEdge(const TopoDS_Shape& shape);
  void MeasureVertexPair(const TopoDS_Shape& first, const TopoDS_Shape& second);

  int Orientation() const { return orientation_; }
  bool VertexPairPending() const { return vertex_pair_ != 0; }
  // True when the trihedron is displayed.
  bool TrihedronShown() const;
  // Whether edges of displayed shapes can be picked.
  bool EdgesPickable() const;

  const Handle(V3d_View)& View() const { return view_; }
  const Handle(AIS_InteractiveContext)& Context() const { return context_; }

 private:
  void SetHighlightColour(Quantity_NameOfColor colour);
  void SetEdgesPickable(bool on);

  int vertex_pair_ = 0;
  Handle(OpenGl_GraphicDriver) driver_;
  Handle(V3d_Viewer) viewer_;
  Handle(AIS_InteractiveContext) context_;
  Handle(V3d_View) view_;
  Handle(AIS_InteractiveObject) trihedron_;
  int orientation_ = 0;
};

}  // namespace kr3d
