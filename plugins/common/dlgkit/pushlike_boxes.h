// Push-like check boxes painted by the plug-ins (the "有効" boxes of the
// ZWCAD attribute pages and of the Halvex settings dialog).
#pragma once

#include <windows.h>

namespace krdlg {

// Subclasses a check box so that it is painted as a push-like box: face in
// the highlight colour when checked, raised or sunken edge, a focus
// rectangle while the mouse is over one of them. The face and text colours
// of an unchecked box are the given system colours (the button face by
// default; the Halvex dialog gives the menu colours).
void SubclassPushLikeBox(HWND box, int unset_face = COLOR_BTNFACE, int unset_text = COLOR_BTNTEXT);

}  // namespace krdlg
