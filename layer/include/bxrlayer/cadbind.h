// Run-time binding of the CAD output library: every wrapper loads it on first use.
#pragma once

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

}  // extern "C"
