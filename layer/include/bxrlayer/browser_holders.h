// The browser's holders of the parent dialog and the module, for programs that use
// the layer's dialogs without a browser.
#pragma once

#include <windows.h>

extern "C" {

HWND setBxrParentDialog(HWND host);
HINSTANCE setBxrhInstance(HINSTANCE instance);

}  // extern "C"
