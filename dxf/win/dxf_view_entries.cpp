// The reader's entry for a draw view: read the file into the current
// drawing, then fit and draw it in the view, whatever the read gave.
#include <windows.h>

#include "bxrdxf/bxrdxf.h"
#include "bxrlayer/drawview.h"
#include "dxf_guard.h"
#include "dxf_reader.h"

extern "C" int bxrDxfInByView(HWND view, const char* path) {
  return krdxf::Guarded([&] {
    const int result = bxrDxfIn(path);
    if (view) SetCapture(view);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bxrdrawele(1, view);
    if (GetCapture() == view && view) ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return result;
  });
}
