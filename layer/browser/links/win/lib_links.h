// The run-time links to the parts data editor and the DXF library (and
// the two exports through which the get-CAD-data window and the plug-ins
// reach the editor's saves).
#pragma once

#include <windows.h>
#include "bxrlayer/edit_links.h"

extern "C" {
int BxrEditLink_Load(void);
int BxrEditLink_Free(void);
int BxrEditLink_DataEdit(HWND owner);
int BxrEditLink_DrawEdit(HWND owner, HWND main_dialog, const char* extra_key);
int BxrEditLink_DrawManage(HWND owner);
// 1 when the editor's program and data file saves are both bound (loading
// the library when needed); else shows the editor's message once.
int BxrEditLink_HasSaves(HWND owner);
// bxrSavePrgEleFile with the selected item's data file, the draw view
// moved to seventh place.
int BxrEditLink_SavePrgEleFile(HWND owner, HWND draw_view, int row, int view, int a, int b,
                               char* name, int* error);

int BxrDxfLink_Load(void);
int BxrDxfLink_Free(void);
int BxrDxfLink_DxfIn(HWND owner, const char* path);
int BxrDxfLink_GetEleFromCadDB(HWND owner);
int BxrDxfLink_OutByDlg(HWND owner);
}
