// The viewer behind a view window: the window's operations, the drawing of
// the current part (solids from its 3D commands, or its ready-made 3D file)
// and the collecting and writing of the shown shapes for the exports.
#pragma once

#include <TopTools_ListOfShape.hxx>

#include <memory>

#include "view_port.h"
#include "viewer.h"

namespace kr3d {

// Clears the display and shows the current part: the solids of its 3D
// commands when its catalog record is 3D-parametric, else its ready-made 3D
// file; 0.
int Draw3DParts(SolidDisplay& display);

// Shows the part's ready-made 3D file; the number of shapes shown, 0 when
// the file cannot be fetched or read.
int ShowOnline3DFile(SolidDisplay& display);

class ViewerPort : public ViewPort {
 public:
  explicit ViewerPort(std::unique_ptr<Viewer> viewer) : viewer_(std::move(viewer)) {}

  void Resize(int left, int top, int right, int bottom) override {
    viewer_->Resize(left, top, right, bottom);
  }
  void Redraw() override { viewer_->Redraw(); }
  void StartRotation(int x, int y) override { viewer_->StartRotation(x, y); }
  void Rotation(int x, int y) override { viewer_->Rotation(x, y); }
  void MoveTo(int x, int y) override { viewer_->MoveTo(x, y); }
  void PickAt(int x, int y) override { viewer_->PickAt(x, y); }
  int NextOrientation() override { return viewer_->NextOrientation(); }
  void PanToCentre(int x, int y, int w, int h) override { viewer_->PanToCentre(x, y, w, h); }
  void ZoomAt(double factor, int x, int y, int w, int h) override {
    viewer_->ZoomAt(factor, x, y, w, h);
  }
  void ResetFit() override { viewer_->ResetFit(); }
  void DrawCurrentPart() override;
  void Clear() override { viewer_->ClearAll(); }

  // ShapeExporter.
  int Collect() override;
  int Write(FileKind kind, const char* path) override;

  Viewer& viewer() { return *viewer_; }

 private:
  std::unique_ptr<Viewer> viewer_;
  TopTools_ListOfShape collected_;
};

}  // namespace kr3d
