// The view container (template 0x7D) and its option panel (template 0x6F):
// the main draw view under a caption with the part's name, the view buttons,
// the colour-by-line-type box and the 3D box.
#pragma once

#include <windows.h>

#include "browser_services.h"
#include "bxrlayer/view_container.h"

namespace krbrowser {

// The most recently created option panel.
BXR_DIALOG_PROPERTY& OptionPanel();
// Application codes with 0x1000 or 0x8000 and without 0x2000: the colour
// box is hidden and origin by double click is off.
bool IsThreeDEdition();

}  // namespace krbrowser

extern "C" {
INT_PTR CALLBACK bxrViewOptionDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

// Inside the browser.
int bxrSelectPartView(int n);
void bxrUpdate3DOutMenuStates(HMENU menu);
}
