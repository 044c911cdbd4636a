// The exports of krcad.dll, the CAD output library, and the routines its CAD
// type rows use instead of a library function. Every function that takes a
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

// DDE insert into a running AutoCAD LT, AutoCAD or ZWCAD+, through krout
// when no conversation can be opened.
int KRCAD_OutByDDE(HWND owner, int cad_type_id);
// Hand-over to the Dravon converter.
int KRCAD_OutByConverter(HWND owner, int cad_type_id);
// The DXF preset dialog of the DXF library for the CAD type; 0 without a
// message when the library or its function is missing.
int KRCAD_DxfAttrSetting(HWND owner, int cad_type_id);
