// The placement program sheetfill.exe: collects parts that other programs
// hand over and writes them into the active sheet of the spreadsheet.
#pragma once

#include <windows.h>

#include "excel_app.h"

namespace krpartslist {

// Process-wide state of the program.
struct SheetFillState {
  UINT message = 0;        // KESTREL_MESSAGE_TABLE
  HWND caller = nullptr;   // the program that wants to send parts
  CExcelApp* wrapper = nullptr;
  HWND dialog = nullptr;
  HINSTANCE instance = nullptr;
};
SheetFillState& SheetFill();

constexpr const char* kSheetFillRunProp = "Kestrel_InfoOutExcel_doubleRun";

int PlacementProgramMain(HINSTANCE instance, const char* command_line, int show);
INT_PTR CALLBACK PlacementDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int PlacementEvent(void* dialog, int event, IDispatch* object, int reserved);
int AddPlacementRowToDialog(HWND dialog, int maker_id, const char* maker_name,
                            const char* hinnmei, const char* model, const char* parts_id,
                            const char* bikou, const char* maker_link, const char* count,
                            int mode);
void ShowPlacementStatus(HWND dialog, IDispatch* object);
void PlaceListIntoSheet(HWND dialog);

}  // namespace krpartslist
