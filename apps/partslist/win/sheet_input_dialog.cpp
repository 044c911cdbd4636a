// The spreadsheet input dialog.
#include "sheet_input_dialog.h"

#include <string>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"
#include "list_dialog.h"
#include "sheet_dialog_common.h"
#include "sheet_dialogs.h"
#include "sheet_rows.h"

namespace krpartslist {

namespace {

constexpr int kReadButton = 1256;
constexpr int kInputPathSize = 256;

// Control ids paired with stored column keys of CXlsSetting. The last entry, with a null key, is
// the row ranges edit.
const SheetEdit kInputEdits[] = {
    {1244, "CPARTSCODE"}, {1245, "HINNMEI"}, {1246, "MAKERPARTSCODE"}, {1247, "MAKERNAME"},
    {1248, "COUNT"},      {1230, "BIKOU"},   {1249, "ZUBAN"},          {1250, nullptr},
};
// 8 is the number of entries in kInputEdits, and 20 is the byte limit of each column edit.
const SheetDialogKind kInputKind = {kSheetInputDialog, KRRES_S_SH_INPUT_STATUS, "EXCELIN",
                                    kInputEdits, 8, 20};

// Enter: 1244 → 1245 → 1246 → 1248 → 1247 → 1249 → 1230 → 1244.
const int kRing[] = {1244, 1245, 1246, 1248, 1247, 1249, 1230};
// kRingNext[i] is where Enter moves the focus from kRing[i]. Both arrays must match the count 7
// given to MoveFocusAlong.
const int kRingNext[] = {1245, 1246, 1248, 1247, 1249, 1230, 1244};

// The single state of the input dialog, shared by the open path, the dialog procedure and the
// event callback.
SheetDialogState g_input;

// Used at initialisation and as workbook_changed, so the list head names the workbook whose
// settings are in use. Nothing happens when the caller has no head data.
void SetHeadWorkbook(const std::string& name) {
  if (PartsListHeadData* head = GetListHeadData(g_input.caller)) head->sheet_name = name;
}

// With no workbook open the user picks one, starting at the last input.
bool FindInputWorkbook(CExcelApp* wrapper) {
  // An active cell means a workbook is already open, so no file is asked for.
  if (wrapper->GetActiveCellWindow()) return true;
  char path[kInputPathSize] = {};
  // The last workbook read from is the starting path of the file dialog. The size minus one keeps
  // a terminating byte.
  bxrReadSettingofStr("PARTSLIST", "INPUT", path, sizeof path - 1);
  const std::string filter = GetFileTypeFilter();
  // A cancelled choice (result 0 or less) or a blank path stops the open.
  if (KRGetOpenFileName(g_input.caller, nullptr, filter.c_str(), path, sizeof path,
                        OFN_FILEMUSTEXIST) <= 0 ||
      bxrIsStrNullSpace(path))
    return false;
  // The workbook reference is released at once. OpenSheetDialog checks afterwards that a cell is
  // active.
  if (IDispatch* book = wrapper->OpenWorkbook(path, true)) book->Release();
  return true;
}

// The edits are saved first so the read uses what the user typed. The workbook name is stored so
// the next open starts there, and then the dialog closes.
void Read(HWND dialog) {
  if (!g_input.setting) return;
  EditsToSetting(dialog, kInputKind, g_input.setting.get());
  g_input.setting->Save();
  InputSheetRowsToList(g_input.caller, *g_input.setting);
  bxrWriteSettingofStr("PARTSLIST", "INPUT", g_input.setting->GetStoredWorkbookName().c_str());
  DestroyWindow(dialog);
}

// After the shared teardown, the list dialog's parent window is shown again without the topmost
// flag.
void Destroyed(HWND dialog) {
  EndSheetDialog(dialog, &g_input, kInputKind);
  if (g_input.caller && IsWindow(g_input.caller)) {
    HWND main = GetParent(g_input.caller);
    if (main) SetWindowPos(main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
  }
}

// IDOK is Enter in a modeless dialog, so it moves the focus instead of closing. IDCANCEL and
// WM_CLOSE destroy the window, which leads to WM_DESTROY.
INT_PTR HandleMessage(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      InitSheetDialog(dialog, &g_input, kInputKind);
      SetHeadWorkbook(g_input.setting->GetStoredWorkbookName());
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          MoveFocusAlong(dialog, kRing, kRingNext, 7);
          return TRUE;
        case kReadButton:
          Read(dialog);
          return TRUE;
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      Destroyed(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int OpenSpreadsheetInput(HWND list_dialog) {
  return OpenSheetDialog(list_dialog, &g_input, kInputKind, SpreadsheetInputDlgProc,
                         SpreadsheetInputEvent, FindInputWorkbook);
}

INT_PTR CALLBACK SpreadsheetInputDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  // Nothing thrown may pass through the window manager's frames.
  try {
    return HandleMessage(dialog, msg, wparam);
  } catch (...) {
    return FALSE;
  }
}

// user is the dialog handle that OpenSheetDialog gave to AdviseEvents.
int SpreadsheetInputEvent(void* user, int event, IDispatch* object, int) {
  return HandleSheetEvent(static_cast<HWND>(user), &g_input, kInputKind, event, object,
                          SetHeadWorkbook);
}

// The marker is a resource string passed on to ReadSheetRowsWith. Each cell is read by address
// from the given sheet with whole numbers asked for.
void ReadSheetRows(CExcelApp* wrapper, IDispatch* sheet, const CXlsSetting& setting,
                   KRCommPartsRowMap* map) {
  if (!wrapper || !sheet) return;
  char marker[1024] = {};
  KRResLoadString(KRRES_S_PL_TEXT_LINE, marker, sizeof marker);
  ReadSheetRowsWith(
      [&](const std::string& address) { return wrapper->ReadCell(sheet, address.c_str(), true); },
      setting, marker, map);
}

// Reads the sheet that is active at the time of the call. The map is freed on every path once it
// exists, including when there is no wrapper, sheet or list.
void InputSheetRowsToList(HWND list_dialog, const CXlsSetting& setting) {
  KRCommPartsRowMap* map = RowMapNew();
  if (!map) return;
  if (g_input.wrapper) {
    IDispatch* sheet =
        g_input.wrapper->GetObjectProperty(g_input.wrapper->application(), "ActiveSheet");
    if (sheet) {
      ReadSheetRows(g_input.wrapper, sheet, setting, map);
      if (PartsList* list = GetPartsList(list_dialog)) {
        AddRowsFromRowMap(list, map);
        ShowListRows(list_dialog);
      }
      sheet->Release();
    }
  }
  RowMapDelete(map);
}

HWND GetSpreadsheetInputWindow() { return g_input.dialog; }

}  // namespace krpartslist
