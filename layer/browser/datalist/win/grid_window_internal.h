// The variable grid window beside the parts data list: one line per visible
// variable of the part shown, the chain of referred-part levels the user
// opened, and the lines read back as texts for the rest of the system.
// (grid_cells.h holds what its two source files share.)
#pragma once

#include <windows.h>
#include "bxrlayer/grid_window.h"

extern "C" {
HWND bxrCreateGridWin(HWND parent, int data_base);
int bxrRebuildDataListGrid(HWND data_list, int answer_flag);
int bxrGridWin_GetCurDB(HWND grid_window);
HWND bxrGridWin_GetGridCtl(HWND grid_window);
void bxrFreeGridWinDataLists(HWND grid_window);
void bxrResetDataListGrid(HWND grid_window, int lang_id);
int bxrGridWin_HasRows(HWND grid_window);
void bxrGridWin_LayoutColumns(HWND grid_window);
int bxrGridWin_BuildRows(HWND grid_window, int answer_flag);
int bxrCopyPartsInfoToClipboard(HWND grid_window);
int bxrGetCurPartsVarIDValueStr(int url_encode, char separator, char* buf, int size);
}
