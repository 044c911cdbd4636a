// The IGES and STEP exports: the solids shown in the browser's 3D view are
// written to a file that the user names.
#include "export_flow.h"
#include "kr3d_window.h"

namespace kr3d {
namespace {

// The viewer of the browser's 3D view, switching the browser to its 3D view
// first when it is not shown; null when there is none.
ViewPort* BrowserViewer() {
  const BrowserViewLink& link = ViewLink();
  HWND view = link.view_window ? link.view_window() : nullptr;
  if (!view || !IsWindowVisible(view)) {
    if (link.show_3d_view) link.show_3d_view();
    view = link.view_window ? link.view_window() : nullptr;
  }
  if (!view || !IsWindowVisible(view)) return nullptr;
  KR3DViewWindowData* record = ViewRecord(view);
  return record ? record->viewer : nullptr;
}

int Export(FileKind kind, HWND owner) {
  try {
    ViewPort* viewer = BrowserViewer();
    return viewer ? ExportParts(kind, owner, *viewer) : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace
}  // namespace kr3d

extern "C" {

int KR3D_SetPartsToIGES(HWND owner, int /*cad_type*/) {
  return kr3d::Export(kr3d::FileKind::Iges, owner);
}

int KR3D_SetPartsToSTEP(HWND owner, int /*cad_type*/) {
  return kr3d::Export(kr3d::FileKind::Step, owner);
}

// The writers expose no settings.
int KR3D_IGESSetting(HWND /*owner*/, int /*cad_type*/) { return 0; }
int KR3D_STEPSetting(HWND /*owner*/, int /*cad_type*/) { return 0; }

}  // extern "C"
