// Help, documents and the desktop shortcut.
#pragma once

#include <windows.h>

extern "C" {

// Help and documents.
int BxrSetHelpFunc(void (*callback)(HWND));

int KROpenOnLineSiryou(HWND window);

int bxrCreateShortCutForKestrel(const char* link_name);

}  // extern "C"
