// Price output into a spreadsheet (dialog 116 of the program's own
// resources): the prices of a project quoted by the online service are
// written into the rows of the workbook whose in-house code matches.
#pragma once

#include <windows.h>

#include <string>

#include "excel_app.h"
#include "online_lists.h"
#include "xls_setting.h"

namespace krpartslist {

constexpr int kPriceOutputDialog = 116;

// Opens the dialog for a processing number; 1 when it is shown.
int OpenPriceOutput(HWND caller, const char* processing_number);
INT_PTR CALLBACK PriceOutputDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int PriceOutputEvent(void* dialog, int event, IDispatch* object, int reserved);
void RunPriceOutput(HWND list_dialog, const CXlsSetting& setting);
bool WritePricesToSheet(CExcelApp* wrapper, IDispatch* sheet, const CXlsSetting& setting,
                        const PriceInfoList& list);
void WritePriceCell(CExcelApp* wrapper, IDispatch* sheet, const char* column_text, int row,
                    const char* text);
// The open dialog, or null.
HWND GetPriceOutputWindow();
// The half-width form of a text by the system (locale 1041).
std::string HalfWidthBySystem(const std::string& text);

}  // namespace krpartslist
