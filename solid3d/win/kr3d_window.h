// The 3D view window of the catalog browser: a modeless child dialog (the
// library's own template 103) whose messages drive a viewer through the
// view port interface, the exports that create, draw and clear it, and the
// IGES and STEP exports of the shown solids.
#pragma once

#include <windows.h>

#include "kr3d/kr3d.h"
#include "view_port.h"

// The per-window record, in the dialog's user data.
struct KR3DViewWindowData {
  int button;           // 1 while the left button is down (rotating)
  int tracking;         // 1 while hover and leave notifications are requested
  int moved;            // 1 when the mouse moved with the left button down
  double zoom;          // the factor of the last wheel step, 1.0 at creation
  kr3d::ViewPort* viewer;  // owned by the record; null when none could be made
};

namespace kr3d {

constexpr int kViewDialogTemplate = 103;
constexpr UINT_PTR kPanTimer = 1;

// Makes the viewer of a new view window; null when it cannot be made. The
// library installs the Open CASCADE viewer; tests install their own.
using ViewPortFactory = ViewPort* (*)(HWND window);
ViewPortFactory SetViewPortFactory(ViewPortFactory factory);

// The Open CASCADE viewer on a window (only in kr3d.dll).
ViewPort* MakeOcctViewPort(HWND window);

// The module whose template 103 the view windows are made from.
void SetModule(HINSTANCE module);
HINSTANCE Module();

// The browser's 3D view window and the switch to it, bound by name from the
// browser when it is there.
struct BrowserViewLink {
  HWND (*view_window)() = nullptr;  // the 3D view of the current draw view
  void (*show_3d_view)() = nullptr;  // ticks the 3D box, shows and draws the view
};
BrowserViewLink& ViewLink();

// Fills the sink and the view link with the layer's and the browser's
// functions of this process.
void InstallWindowsSink();

// The window's record, null when it has none.
KR3DViewWindowData* ViewRecord(HWND window);

// The saved focus window shared by all view windows.
HWND SavedFocusWindow();

}  // namespace kr3d

extern "C" INT_PTR CALLBACK KR3DViewDlgProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
