// The window that takes drawings from the CAD program.
#pragma once

#include <windows.h>

extern "C" {

void bxrDestroyGetCadDataWindow(void);

int bxrCreateGetCadDataWindow(const char* name);
int bxrCreateGetCadDataWindowEx(HWND owner, const char* name);
int bxrCreateNewDrawView(void);

}  // extern "C"
