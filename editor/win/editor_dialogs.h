// The dialogs that the data edit window opens on a double click: the
// variable dialog, the parts-row dialog and the choice of a referenced row.
#pragma once

#include <windows.h>

namespace kredit {

// Dialog 115 for the variable at whole-grid position `var_whole`; 1 for OK.
int VarDataDialog(HWND window, HWND grid, int flag, int var_whole);
// Dialog 118 for the parts row at whole-grid line `line_whole`.
int PartsRowDialog(HWND window, HWND grid, int line_whole, int flag);
// The referenced-row choice for the current body cell of a reference
// variable; 1 when cells were set.
int DataEditChooseReferRow(HWND window, HWND grid);

}  // namespace kredit
