// The exports of krcad.dll, the CAD output library. Every function that takes a
// CAD type id returns non-zero for success; no exception leaves any of them.
#pragma once

#include <windows.h>

extern "C" {
// Output of the current part by the current CAD type; 0 on failure.
int bxrSetEleToCadDB(HWND owner);
// Settings of the current CAD type; 0 on failure.
int KRCADOutSetting(HWND owner);
// Fills the CAD type selector; the number of rows added.
int KRCADSettingAddCADType(HWND combo);
// Makes the selected row's id current; 1, or 0 without combo or selection.
int KRCADSettingSetCADTypeID(HWND combo);
// Adds (flag non-zero) or removes one CAD type in the selector; the index of
// the item concerned, or -1.
int KRCAD_ResetCADTypeStatus(HWND combo, int add, int cad_type_id);
// The DXF library's browser window in get-from-CAD mode; its result.
int bxrGetEleFromCadDB(HWND owner);
// The modal CAD type selection dialog; 1 after OK, else 0.
int KRCADSetting(HWND owner);
}

