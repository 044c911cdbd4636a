// The DXF browser window: folder tree, ".dxf" file list and import preview
// in a window that runs its own message loop.
#pragma once

#include <windows.h>

#include "bxrdxf/bxrdxf.h"

namespace krdxf {

// Moves a window, keeping its size, to the centre of its parent's client
// area, or of the desktop work area when it has no parent.
void CentreWindowInParent(HWND window);

}  // namespace krdxf
