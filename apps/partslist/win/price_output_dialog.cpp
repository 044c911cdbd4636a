// The price output dialog.
#include "price_output_dialog.h"

#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "krres_ids.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"
#include "online_forms.h"
#include "list_online_requests.h"
#include "sheet_dialog_common.h"
#include "sheet_dialogs.h"
#include "sheet_rows.h"

namespace krpartslist {

namespace {

// Control id of the button that runs Output.
constexpr int kOutputButton = 1000;
constexpr int kWorkbookPathSize = 1024;

// Pairs of edit control id and setting key, read by the shared sheet-dialog code; 1250 has no key.
const SheetEdit kPriceEdits[] = {
    {1244, "CPARTSCODE"}, {1245, "SUMPRICE"}, {1003, "TANKA"}, {1246, "DELIVERYDATE"},
    {1250, nullptr},
};
const SheetDialogKind kPriceKind = {kPriceOutputDialog, KRRES_S_SH_PRICE_STATUS, "XLSPOUT",
                                    kPriceEdits, 5, 20};

// Enter: 1244 → 1245 → 1246 → 1244; from 1003, 1250 and elsewhere to 1244.
// (The input dialog's table sends 1246 on to 1248, which this dialog lacks;
// here it wraps to 1244 so that the focus stays in the dialog.)
const int kPriceRing[] = {1244, 1245, 1246};
// Parallel to kPriceRing: the entry at index i is where Enter moves from kPriceRing[i].
const int kPriceRingNext[] = {1245, 1246, 1244};

// State of the one modeless price dialog, shared by its window procedure, the spreadsheet events
// and RunPriceOutput.
SheetDialogState g_price;
// Processing number for the open dialog. OpenPriceOutput sets it only when no dialog is open, and
// WM_DESTROY clears it.
std::string g_number;

bool FileExists(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The workbook remembered for the number, else one the user picks; then
// active in the spreadsheet.
bool FindPriceWorkbook(CExcelApp* wrapper) {
  char path[kWorkbookPathSize] = {};
  // The workbook path remembered under kJuchNoSection, keyed by the processing number; a blank
  // number skips the lookup.
  if (!g_number.empty())
    bxrReadSettingofStr(kJuchNoSection, g_number.c_str(), path, sizeof path - 1);
  if (!FileExists(path)) {
    // Only a blank path falls back to the last output workbook. A remembered path that no longer
    // exists stays as the picker's starting name.
    if (bxrIsStrNullSpace(path)) bxrReadSettingofStr("PARTSLIST", "OUTPUT", path, sizeof path - 1);
    const std::string filter = GetFileTypeFilter();
    // A cancelled picker or a blank chosen path gives false.
    if (KRGetOpenFileName(g_price.caller, nullptr, filter.c_str(), path, sizeof path,
                          OFN_FILEMUSTEXIST) <= 0 ||
        bxrIsStrNullSpace(path))
      return false;
  }
  // A workbook that is already open gets its active sheet selected, and any other is opened. Every
  // IDispatch returned is released, and true comes back even if opening fails.
  if (IDispatch* book = wrapper->FindWorkbook(path)) {
    if (IDispatch* sheet = wrapper->SelectSheet(book, "ActiveSheet")) sheet->Release();
    book->Release();
  } else if (IDispatch* opened = wrapper->OpenWorkbook(path, false)) {
    opened->Release();
  }
  return true;
}

// The order is: edits into the setting, save, write the prices, remember the workbook under
// PARTSLIST/OUTPUT, then close. Without a setting nothing happens.
void Output(HWND dialog) {
  if (!g_price.setting) return;
  EditsToSetting(dialog, kPriceKind, g_price.setting.get());
  g_price.setting->Save();
  RunPriceOutput(g_price.caller, *g_price.setting);
  bxrWriteSettingofStr("PARTSLIST", "OUTPUT", g_price.setting->GetStoredWorkbookName().c_str());
  DestroyWindow(dialog);
}

INT_PTR HandlePriceMessage(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      InitSheetDialog(dialog, &g_price, kPriceKind);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          // Enter moves the focus along the ring instead of closing the dialog.
          MoveFocusAlong(dialog, kPriceRing, kPriceRingNext, 3);
          return TRUE;
        case kOutputButton:
          Output(dialog);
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
      EndSheetDialog(dialog, &g_price, kPriceKind);
      // Cleared so that the next OpenPriceOutput takes a fresh number.
      g_number.clear();
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::string HalfWidthBySystem(const std::string& text) {
  if (text.empty()) return text;
  // The output is capped at 1023 characters. When the mapping fails, for example because the
  // result would be longer, the text comes back unchanged.
  std::vector<char> out(1024, '\0');
  const int n = LCMapStringA(1041, LCMAP_HALFWIDTH, text.c_str(), static_cast<int>(text.size()),
                             out.data(), static_cast<int>(out.size()) - 1);
  if (n <= 0) return text;
  return std::string(out.data(), static_cast<size_t>(n));
}

int OpenPriceOutput(HWND caller, const char* processing_number) {
  // An open dialog keeps its number; it is only brought forward.
  if (!g_price.dialog || !IsWindow(g_price.dialog))
    g_number = processing_number && !bxrIsStrNullSpace(processing_number) ? processing_number : "";
  return OpenSheetDialog(caller, &g_price, kPriceKind, PriceOutputDlgProc, PriceOutputEvent,
                         FindPriceWorkbook);
}

INT_PTR CALLBACK PriceOutputDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  // Nothing thrown may pass through the window manager's frames.
  try {
    return HandlePriceMessage(dialog, msg, wparam);
  } catch (...) {
    return FALSE;
  }
}

int PriceOutputEvent(void* user, int event, IDispatch* object, int) {
  return HandleSheetEvent(static_cast<HWND>(user), &g_price, kPriceKind, event, object, nullptr);
}

void WritePriceCell(CExcelApp* wrapper, IDispatch* sheet, const char* column_text, int row,
                    const char* text) {
  // Any null argument, a blank column or a row of 0 or less writes nothing. Column "C" with row 12
  // writes to address "C12".
  if (!wrapper || !sheet || !text || row <= 0 || !column_text || bxrIsStrNullSpace(column_text)) return;
  const std::string address = std::string(column_text) + std::to_string(row);
  wrapper->WriteCell(sheet, address.c_str(), text);
}

bool WritePricesToSheet(CExcelApp* wrapper, IDispatch* sheet, const CXlsSetting& setting,
                        const PriceInfoList& list) {
  if (!wrapper || !sheet) return false;
  // WritePricesWith does the row matching. It reads cells through ReadCell and writes through
  // WritePriceCell, half-widening texts with HalfWidthBySystem.
  return WritePricesWith(
      [&](const std::string& address) { return wrapper->ReadCell(sheet, address.c_str(), true); },
      [&](const std::string& column_text, int row, const std::string& text) {
        WritePriceCell(wrapper, sheet, column_text.c_str(), row, text.c_str());
      },
      HalfWidthBySystem, setting, list);
}

void RunPriceOutput(HWND list_dialog, const CXlsSetting& setting) {
  CExcelApp* wrapper = g_price.wrapper;
  if (!wrapper) return;
  IDispatch* sheet = wrapper->GetObjectProperty(wrapper->application(), "ActiveSheet");
  if (!sheet) return;
  PriceInfoList list;
  // Prices are requested for the dialog's number, and their error boxes are owned by the
  // spreadsheet's active cell window.
  RequestPriceInfoList(list_dialog, wrapper->GetActiveCellWindow(), g_number.c_str(), &list);
  const bool matched = WritePricesToSheet(wrapper, sheet, setting, list);
  const std::string& workbook = setting.GetStoredWorkbookName();
  // The workbook is remembered for the number only when some row matched and both the number and
  // the workbook name are set.
  if (matched && !g_number.empty() && !bxrIsStrNullSpace(workbook.c_str()))
    bxrWriteSettingofStr(kJuchNoSection, g_number.c_str(), workbook.c_str());
  sheet->Release();
}

HWND GetPriceOutputWindow() { return g_price.dialog; }

}  // namespace krpartslist
