// Drawing the current part into the viewer and the exporter of its shapes.
#include "viewer_port.h"

#include <cstring>

#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "exchange.h"
#include "kr3d_sink.h"
#include "solid_model.h"

namespace kr3d {
namespace {

// Size of each name and path buffer below; every lookup is passed the buffer's own size, so this
// one constant bounds them all.
constexpr int kNameSize = 1024;

// True when bxr_str_icmp returns 0 against either spelling, so "stp" and "step" both select the
// STEP reader.
bool IsExtension(const char* extension, const char* a, const char* b) {
  return bxr_str_icmp(extension, a) == 0 || bxr_str_icmp(extension, b) == 0;
}

}  // namespace

// Clears first, so a part that shows nothing leaves an empty view. A sink without the
// 3D-parametric query falls back to the ready-made file. The result is always 0.
int Draw3DParts(SolidDisplay& viewer) {
  viewer.ClearAll();
  const Sink& sink = CurrentSink();
  if (sink.is_3d_parametric && sink.is_3d_parametric() == 1) {
    // Reading the 3D programs of every view must not reset the user's
    // answers.
    int* saved = KRSolid_SetDataNoResetStatus(nullptr, 1);
    CreateModel(viewer);
    KRSolid_ReSetDataNoResetStatus(saved);
  } else {
    ShowOnline3DFile(viewer);
  }
  return 0;
}

int ShowOnline3DFile(SolidDisplay& viewer) {
  viewer.ClearAll();
  char model[kNameSize] = {}, base[kNameSize] = {}, extension[kNameSize] = {};
  char path[kNameSize] = {};
  const Sink& sink = CurrentSink();
  // Each step needs the one before it (model name, then base name and extension, then the fetched
  // path), and any failure returns 0 with the view already cleared.
  if (bxrGetPartsModelName(model, sizeof model) <= 0) return 0;
  if (bxr_get3DDataBaseFileName(model, base, sizeof base) <= 0) return 0;
  if (bxr_get3DDataFileExtensionName(model, extension, sizeof extension) <= 0) return 0;
  if (!sink.fetch_3d_file || sink.fetch_3d_file(base, extension, path, sizeof path) <= 0) return 0;
  // Forces a terminator in case the fetch filled the whole buffer.
  path[sizeof path - 1] = '\0';
  TopTools_ListOfShape shapes;
  // Starts at a non-zero value so that an extension other than IGES or STEP shows nothing.
  int read = -2;
  if (IsExtension(extension, "igs", "iges"))
    read = ReadIGESFile(path, shapes);
  else if (IsExtension(extension, "stp", "step"))
    read = ReadSTEPFile(path, shapes);
  return read == 0 ? viewer.ShowShapes(shapes) : 0;
}

void ViewerPort::DrawCurrentPart() {
  // Redraws after drawing so the window shows the new part.
  Draw3DParts(*viewer_);
  viewer_->Redraw();
}

int ViewerPort::Collect() {
  // Emptied first so that repeated exports do not append the same shapes twice.
  collected_.Clear();
  return viewer_->CollectShapes(collected_);
}

int ViewerPort::Write(FileKind kind, const char* path) {
  // Writes whatever the last Collect gathered, so Collect must come first. Any kind other than
  // Iges is written as STEP.
  return kind == FileKind::Iges ? WriteIGESFile(path, collected_) : WriteSTEPFile(path, collected_);
}

}  // namespace kr3d
