// The get-CAD-data window (exported for the CAD plug-ins and the DXF
// library).
#pragma once

#include <windows.h>

extern "C" {
int bxrCreateGetCadDataWindow(const char* name);
int bxrCreateGetCadDataWindowEx(HWND owner, const char* name);
int bxrCreateNewDrawView(void);
void bxrDestroyGetCadDataWindow(void);
}
