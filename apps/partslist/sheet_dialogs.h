// Operations the spreadsheet dialogs share: the status line, the workbook
// name, the message boxes, the file-type filter and reading a column
// reference's value from the sheet.
#pragma once

#include <windows.h>

#include <string>

#include "excel_app.h"

namespace krpartslist {

// The names of the active workbook and sheet of the object's application and
// the object's own "Address"; with no object the application's active cell
// is taken. False when there is no workbook or sheet.
bool ReadSheetStatus(CExcelApp* wrapper, IDispatch* object, std::string* book_name,
                     std::string* sheet_name, std::string* address);
// With no object the application's active cell is taken; the workbook and
// sheet names go into resource message `message_id`, set into `control`.
void ShowSheetStatus(HWND dialog, CExcelApp* wrapper, IDispatch* object, int message_id,
                     int control);
// "FullName" of the active workbook, or its "Name" when that is empty.
std::string GetWorkbookName(CExcelApp* wrapper);
// Resource string `id` in an error box (caption string 10); 1 when the text is
// empty and nothing was shown, else 0.
int ShowResourceMessage(HWND owner, int id);
// 1 when the wrapper has no error text; else the text is shown once, cleared,
// and the result is 0. No wrapper gives 0.
int CheckWrapper(HWND owner, CExcelApp* wrapper);
// The file types the installed spreadsheet opens, from its version.
std::string GetFileTypeFilter();
// The value of a column reference in a sheet row (see ReadColumnSpecValueWith).
std::string ReadColumnSpecValue(CExcelApp* wrapper, IDispatch* sheet, const char* columns, int row);

}  // namespace krpartslist
