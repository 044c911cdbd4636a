// Input from a spreadsheet (dialog 210 of the program's own resources): the
// user maps sheet columns to the list's fields and reads the rows of the
// active sheet into the list.
#pragma once

#include <windows.h>

#include "excel_app.h"
#include "parts_row.h"
#include "xls_setting.h"

namespace krpartslist {

constexpr int kSheetInputDialog = 210;

// Opens the dialog for the list dialog; 1 when it is shown.
int OpenSpreadsheetInput(HWND list_dialog);
INT_PTR CALLBACK SpreadsheetInputDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int SpreadsheetInputEvent(void* dialog, int event, IDispatch* object, int reserved);
// Reads the active sheet's rows into the list, without merging.
void InputSheetRowsToList(HWND list_dialog, const CXlsSetting& setting);
void ReadSheetRows(CExcelApp* wrapper, IDispatch* sheet, const CXlsSetting& setting,
                   KRCommPartsRowMap* map);
// The open dialog, or null.
HWND GetSpreadsheetInputWindow();

}  // namespace krpartslist
