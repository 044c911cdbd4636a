// Push-like check boxes painted by the plug-in (the "有効" boxes).
#pragma once

#include <windows.h>

namespace krzw {

// Subclasses a check box so that it is painted as a push-like box: face in
// the highlight colour when checked, raised or sunken edge, a focus
// rectangle while the mouse is over one of them.
void SubclassPushLikeBox(HWND box);

}  // namespace krzw
