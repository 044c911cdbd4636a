// What the spreadsheet input dialog (210) and the price output dialog (116)
// of the parts list share: one modeless dialog at a time owned by the
// spreadsheet window, its wrapper and column settings, the column edits, the
// Enter ring, and the spreadsheet's events.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "excel_app.h"
#include "xls_setting.h"

namespace krpartslist {

struct SheetEdit {
  int control;
  const char* key;  // settings key; null for the row ranges edit
};

struct SheetDialogKind {
  int template_id;
  int status_id;            // status line text (workbook, sheet)
  const char* rect_section; // window rectangle kept under this name
  const SheetEdit* edits;   // column edits, then the row ranges edit (key null)
  int edit_count;
  int edit_limit;           // bytes of a column edit
};

constexpr int kSheetStatusControl = 1259;

// The state of one open dialog.
struct SheetDialogState {
  HWND dialog = nullptr;
  HWND caller = nullptr;
  CExcelApp* wrapper = nullptr;
  std::unique_ptr<CXlsSetting> setting;
  // While an event of the spreadsheet is handled the wrapper that delivers
  // it is kept; a close during the event releases it afterwards.
  int in_event = 0;
  CExcelApp* released_later = nullptr;

  void ReleaseWrapper();
};

// Opens the dialog (steps shared by both): brings an open one forward (0);
// makes the wrapper; `find_workbook` makes sure a workbook is active (false:
// stop); shows the spreadsheet, creates the dialog and connects the events.
// 1 when the dialog is shown.
int OpenSheetDialog(HWND caller, SheetDialogState* state, const SheetDialogKind& kind,
                    DLGPROC proc, ExcelEventCallback events,
                    const std::function<bool(CExcelApp*)>& find_workbook);

// Initialisation common to both: limits, settings for the active workbook,
// focus, status, edits, the stored rectangle.
void InitSheetDialog(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind);
void EditsToSetting(HWND dialog, const SheetDialogKind& kind, CXlsSetting* setting);
void SettingToEdits(HWND dialog, const SheetDialogKind& kind, const CXlsSetting& setting);
// Destruction common to both: rectangle, settings, wrapper, handle.
void EndSheetDialog(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind);

// Enter moves the focus along `ring` (a control not in it goes to the first;
// a next control the dialog lacks takes the focus from every control).
void MoveFocusAlong(HWND dialog, const int* ring, const int* next, int count);

// The spreadsheet's events. `workbook_changed` runs after the new workbook's
// name is stored in the settings.
int HandleSheetEvent(HWND dialog, SheetDialogState* state, const SheetDialogKind& kind, int event,
                     IDispatch* object, const std::function<void(const std::string&)>& workbook_changed);

std::string DialogText(HWND dialog, int control);

}  // namespace krpartslist
