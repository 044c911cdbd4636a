// Run-time binding of the CAD output library krcad.dll: it is loaded from the
// application folder only, on the first wrapper call that finds its entry
// point unbound, and called by name. While it cannot be loaded every wrapper
// call tries again and returns 0; nothing is shown.
#pragma once

#ifdef _WIN32
#include <windows.h>

extern "C" {
int KRCADLink_Load(void);
int KRCADLink_Free(void);
int KRCADLink_SetEleToCadDB(HWND owner);
int KRCADLink_OutSetting(HWND owner);
int KRCADLink_AddCADType(HWND combo);
int KRCADLink_SetCADTypeID(HWND combo);
int KRCADLink_ResetCADTypeStatus(HWND combo, int show, int cad_type_id);
int KRCADLink_GetEleFromCadDB(HWND owner);
int KRCADLink_RunHelp(HWND window);
}
#endif
