// The Open CASCADE viewer of a 3D view window.
#include "viewer.h"

#include <AIS_Shape.hxx>
#include <AIS_Trihedron.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Axis2Placement.hxx>
#include <Prs3d_Drawer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>

#include <cmath>

#include "kr3d_sink.h"
#include "view_constants.h"
#include "view_port.h"

namespace kr3d {
namespace {

// The viewer's default view size.
constexpr double kViewSize = 1000.0;
// Margin passed to every FitAll.
constexpr double kFitMargin = 0.3;
// Size of the trihedron that ShowTrihedron displays.
constexpr double kTrihedronSize = 10.0;
// Scale of the corner trihedron the view draws itself.
constexpr double kViewTrihedronScale = 0.08;
// NextOrientation wraps from this value back to 0.
constexpr int kLastOrientation = 25;  // 26 standard orientations, 0 .. 25

// Selection mode numbers for edges and vertices. Activate and Deactivate use them, and
// EdgesPickable compares against the edge mode.
const int kEdgeMode = AIS_Shape::SelectionMode(TopAbs_EDGE);
const int kVertexMode = AIS_Shape::SelectionMode(TopAbs_VERTEX);

// The first vertex's point of a shape; false when it has none.
bool FirstPoint(const TopoDS_Shape& shape, gp_Pnt* p) {
  // Only the first vertex the explorer meets is used.
  TopExp_Explorer e(shape, TopAbs_VERTEX);
  if (!e.More()) return false;
  *p = BRep_Tool::Pnt(TopoDS::Vertex(e.Current()));
  return true;
}

void ReportDistance(const gp_Pnt& a, const gp_Pnt& b) {
  // Signed differences. The sink gets each axis as an absolute value plus the straight length:
  // a=(0,0,0), b=(3,-4,0) gives 3, 4, 0, 5.
  const double dx = b.X() - a.X(), dy = b.Y() - a.Y(), dz = b.Z() - a.Z();
  const Sink& sink = CurrentSink();
  // Nothing is reported when the sink has no print_distance.
  if (sink.print_distance)
    sink.print_distance(std::fabs(dx), std::fabs(dy), std::fabs(dz),
                        std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

Viewer::Viewer(const Handle(Aspect_DisplayConnection)& display,
               const Handle(Aspect_Window)& window) {
  // Each object is built from the one before: driver, viewer, context, then view.
  driver_ = new OpenGl_GraphicDriver(display, true);
  viewer_ = new V3d_Viewer(driver_);
  viewer_->SetDefaultViewSize(kViewSize);
  viewer_->SetDefaultViewProj(V3d_XposYnegZpos);
  viewer_->SetDefaultBackgroundColor(Quantity_Color(colors::kViewerBack));
  viewer_->SetDefaultVisualization(V3d_ZBUFFER);
  viewer_->SetDefaultShadingModel(Graphic3d_TOSM_VERTEX);
  viewer_->SetComputedMode(true);
  viewer_->SetDefaultComputedMode(true);
  viewer_->SetDefaultLights();
  viewer_->SetLightOn();

  context_ = new AIS_InteractiveContext(viewer_);
  context_->SetDisplayMode(AIS_Shaded, false);

  view_ = viewer_->CreateView();
  view_->SetBackgroundColor(Quantity_Color(colors::kViewBack));
  // The window is attached to the view before it is mapped if unmapped.
  view_->SetWindow(window);
  if (!window->IsMapped()) window->Map();
  window->SetBackground(Quantity_Color(colors::kWindowBack));

  int w = 0, h = 0;
  window->Size(w, h);
  // Centre at half the width and a quarter of the height, before the fit.
  view_->SetCenter(w / 2, h / 4);
  view_->TriedronDisplay(colors::kTrihedronCorner, Quantity_Color(colors::kVertexPair),
                         kViewTrihedronScale, V3d_WIREFRAME);
  view_->FitAll(kFitMargin);
}

Viewer::~Viewer() {
  // Erases and removes without redrawing, and removes the view, skipping whichever handle is null.
  if (!context_.IsNull()) {
    context_->EraseAll(false);
    context_->RemoveAll(false);
  }
  if (!view_.IsNull()) view_->Remove();
}

void Viewer::ClearAll() {
  // Both steps redraw. Nullifying trihedron_ makes TrihedronShown false.
  context_->EraseAll(true);
  context_->RemoveAll(true);
  trihedron_.Nullify();
}

void Viewer::DisplayShape(const TopoDS_Shape& shape) {
  Handle(AIS_Shape) object = new AIS_Shape(shape);
  object->SetColor(Quantity_Color(colors::kSolid));
  context_->Display(object, true);
}

void Viewer::ShowTrihedron() {
  Handle(AIS_Trihedron) trihedron = new AIS_Trihedron(new Geom_Axis2Placement(gp::XOY()));
  trihedron->SetSize(kTrihedronSize);
  context_->Display(trihedron, true);
  // The handle is kept so TrihedronShown can ask whether it is still displayed.
  trihedron_ = trihedron;
}

bool Viewer::TrihedronShown() const {
  return !trihedron_.IsNull() && context_->IsDisplayed(trihedron_);
}

void Viewer::ResetFit() {
  view_->Reset(true);
  view_->FitAll(kFitMargin, true);
}

void Viewer::SetHighlightColour(Quantity_NameOfColor colour) {
  // Sets both the Selected and LocalSelected styles, so picked sub-shapes such as edges take the
  // colour too.
  for (Prs3d_TypeOfHighlight type : {Prs3d_TypeOfHighlight_Selected, Prs3d_TypeOfHighlight_LocalSelected})
    context_->HighlightStyle(type)->SetColor(Quantity_Color(colour));
}

void Viewer::SetEdgesPickable(bool on) {
  AIS_ListOfInteractive objects;
  // Mode -1 takes shapes in any display mode.
  context_->DisplayedObjects(AIS_KindOfInteractive_Shape, -1, objects);
  for (const Handle(AIS_InteractiveObject)& object : objects) {
    if (on)
      context_->Activate(object, kEdgeMode);
    else
      context_->Deactivate(object, kEdgeMode);
  }
}

// True as soon as any displayed shape has the edge mode active.
bool Viewer::EdgesPickable() const {
  AIS_ListOfInteractive objects;
  context_->DisplayedObjects(AIS_KindOfInteractive_Shape, -1, objects);
  for (const Handle(AIS_InteractiveObject)& object : objects) {
    TColStd_ListOfInteger modes;
    context_->ActivatedModes(object, modes);
    for (int mode : modes)
      if (mode == kEdgeMode) return true;
  }
  return false;
}

void Viewer::EnablePicking() {
  // Only edges and vertices are picked, never the whole shape: activating
  // them switches the shapes' whole-object selection off.
  AIS_ListOfInteractive objects;
  context_->DisplayedObjects(AIS_KindOfInteractive_Shape, -1, objects);
  for (const Handle(AIS_InteractiveObject)& object : objects) {
    context_->Activate(object, kEdgeMode);
    context_->Activate(object, kVertexMode);
  }
  // Every call ends with the normal highlight and vertex-pair mode off.
  SetHighlightColour(colors::kHighlight);
  vertex_pair_ = 0;
}

int Viewer::ShowShapes(const TopTools_ListOfShape& shapes) {
  ClearAll();
  // Immediate updates are off while shapes are displayed, so the view redraws at the fit rather
  // than per shape.
  view_->SetImmediateUpdate(false);
  int shown = 0;
  for (const TopoDS_Shape& shape : shapes) {
    DisplayShape(shape);
    ++shown;
  }
  ResetFit();
  view_->SetImmediateUpdate(true);
  EnablePicking();
  return shown;
}

int Viewer::CollectShapes(TopTools_ListOfShape& shapes) {
  AIS_ListOfInteractive objects;
  // Objects that do not cast to AIS_Shape are skipped. Each collected shape is recoloured to the
  // solid colour.
  context_->ObjectsInside(objects, AIS_KindOfInteractive_Shape, -1);
  int n = 0;
  for (const Handle(AIS_InteractiveObject)& object : objects) {
    Handle(AIS_Shape) shape = Handle(AIS_Shape)::DownCast(object);
    if (shape.IsNull()) continue;
    shape->SetColor(Quantity_Color(colors::kSolid));
    shapes.Append(shape->Shape());
    ++n;
  }
  return n;
}

void Viewer::Resize(int left, int top, int right, int bottom) {
  // Fits the view to the rectangle, then tells it the window size changed.
  view_->WindowFitAll(left, top, right, bottom);
  view_->MustBeResized();
}

void Viewer::Redraw() { view_->Update(); }

// 0.0 is the z-rotation threshold passed on.
void Viewer::StartRotation(int x, int y) { view_->StartRotation(x, y, 0.0); }

void Viewer::Rotation(int x, int y) { view_->Rotation(x, y); }

// Detection in this view, with the viewer updated.
void Viewer::MoveTo(int x, int y) { context_->MoveTo(x, y, view_, true); }

void Viewer::PickAt(int x, int y) {
  MoveTo(x, y);
  // Second pick of a vertex pair. XOR adds the detected item, and two selected items are measured
  // first against second. Either way the normal highlight, pair mode off and pickable edges are
  // restored.
  if (vertex_pair_) {
    context_->SelectDetected(AIS_SelectionScheme_XOR);
    context_->UpdateCurrentViewer();
    context_->InitSelected();
    if (context_->MoreSelected()) {
      const TopoDS_Shape first = context_->SelectedShape();
      context_->NextSelected();
      if (context_->MoreSelected()) MeasureVertexPair(first, context_->SelectedShape());
    }
    SetHighlightColour(colors::kHighlight);
    vertex_pair_ = 0;
    SetEdgesPickable(true);
    return;
  }
  // Normal pick: the detected item replaces the selection.
  context_->SelectDetected(AIS_SelectionScheme_Replace);
  context_->UpdateCurrentViewer();
  context_->InitSelected();
  // Nothing selected, or no shape behind the selection, ends the pick.
  if (!context_->MoreSelected() || !context_->HasSelectedShape()) return;
  const TopoDS_Shape shape = context_->SelectedShape();
  if (shape.ShapeType() == TopAbs_EDGE) {
    MeasureEdge(shape);
  } else if (shape.ShapeType() == TopAbs_VERTEX) {
    SetHighlightColour(colors::kVertexPair);
    vertex_pair_ = 1;
    SetEdgesPickable(false);
    if (CurrentSink().clear_distance) CurrentSink().clear_distance();
  }
}

void Viewer::MeasureEdge(const TopoDS_Shape& shape) {
  if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return;
  const BRepAdaptor_Curve curve(TopoDS::Edge(shape));
  // A circular edge reports its radius. Any other edge reports the distance between its first two
  // vertices and is skipped if it has fewer.
  if (curve.GetType() == GeomAbs_Circle) {
    if (CurrentSink().print_radius) CurrentSink().print_radius(curve.Circle().Radius());
    return;
  }
  TopExp_Explorer e(shape, TopAbs_VERTEX);
  if (!e.More()) return;
  const gp_Pnt a = BRep_Tool::Pnt(TopoDS::Vertex(e.Current()));
  e.Next();
  if (!e.More()) return;
  ReportDistance(a, BRep_Tool::Pnt(TopoDS::Vertex(e.Current())));
}

void Viewer::MeasureVertexPair(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  const auto usable = [](const TopoDS_Shape& s) {
    return !s.IsNull() && (s.ShapeType() == TopAbs_EDGE || s.ShapeType() == TopAbs_VERTEX);
  };
  // Either item may be an edge or a vertex; each one's first vertex is used.
  if (!usable(first) || !usable(second)) return;
  gp_Pnt a, b;
  if (FirstPoint(first, &a) && FirstPoint(second, &b)) ReportDistance(a, b);
}

int Viewer::NextOrientation() {
  // Counts 0..25 and wraps to 0. The counter is cast directly to V3d_TypeOfOrientation.
  orientation_ = orientation_ < kLastOrientation ? orientation_ + 1 : 0;
  view_->SetProj(static_cast<V3d_TypeOfOrientation>(orientation_));
  return orientation_;
}

void Viewer::PanToCentre(int x, int y, int w, int h) {
  // dx = w/2 - x, dy = y - h/2. For w=200, h=100, x=50, y=60 the pan is (50, 10); y is flipped
  // because window rows grow downwards.
  const PanStep step = PanToCentreStep(x, y, w, h);
  view_->Pan(step.dx, step.dy, 1.0, true);
}

void Viewer::ZoomAt(double factor, int x, int y, int w, int h) {
  // Pans the point to the centre, zooms there, then pans back by the negated step. The point under
  // the cursor stays in place, and updates are held until the zoom is done.
  view_->SetImmediateUpdate(false);
  PanToCentre(x, y, w, h);
  view_->SetZoom(factor, true);
  view_->SetImmediateUpdate(true);
  const PanStep step = PanToCentreStep(x, y, w, h);
  view_->Pan(-step.dx, -step.dy, 1.0, true);
}

}  // namespace kr3d
