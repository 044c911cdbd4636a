// The DXF browser window: folder tree, ".dxf" file list and import preview
// in a window that runs its own message loop.
#pragma once

#include <windows.h>

namespace krdxf {

// Moves a window, keeping its size, to the centre of its parent's client
// area, or of the desktop work area when it has no parent.
void CentreWindowInParent(HWND window);

}  // namespace krdxf

extern "C" {
// Runs the browser over the owner (hidden meanwhile) in the mode (0 takes
// elements into the get-CAD-data window, others only show files); 1 after
// it closed, 0 when it could not open (also while a browser is open).
int bxrCreateFolderTreeWindow(HWND owner, int mode);
// The browser in the get-from-CAD mode.
int bxrGetEleFromCadDB(HWND owner);
}
