// The variable grid window beside the parts data list: one line per visible
// variable of the part shown, the chain of referred-part levels the user
// opened, and the lines read back as texts for the rest of the system.
#pragma once

#include <windows.h>

#include <memory>

#include "var_grid_lines.h"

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
int krGetPartsInfoFromGridWin(void);
int bxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator, int editable_only);
int bxrGetCurPartsVarIDValueStr(int url_encode, char separator, char* buf, int size);
}

namespace krbrowser {

// The grid control of a grid window as the line builder's cells.
std::unique_ptr<krvargrid::GridCells> GridControlCells(HWND grid);

// The tool-tip formats of the language resource library.
krvargrid::ToolTipFormats GridToolTipFormats();

// The lines of the main part, whatever level the grid window shows: the
// grid's own cells when it shows the main part, else the main part's lines
// made in memory without storing answers. The main part is active on return.
std::unique_ptr<krvargrid::GridCells> MainPartLines(HWND grid_window);

}  // namespace krbrowser
