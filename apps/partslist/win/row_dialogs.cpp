// The add-row and edit-row dialogs: fields, the Enter key walking through
// them, the text-line check box, the checks with their messages, and the
// changes to the list.
#include "row_dialogs.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "inhouse_code.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "list_dialog.h"
#include "row_edit.h"

namespace krpartslist {

namespace {

constexpr char kAddListProperty[] = "KRLIST_ADDPARTSINFODATA";
// The edit dialog keeps the list view under this property, alongside the row under
// kEditItemProperty.
constexpr char kEditListProperty[] = "KRLIST_EDITPARTSINFODATA_LISTVIEWHWND";
// The row index plus one, so that row 0 is told from a missing property.
constexpr char kEditItemProperty[] = "KRLIST_EDITPARTSINFODATA_ITEMINDEX";

constexpr int kTextSize = 1024;
constexpr int kCountSize = 3072;
constexpr int kRemarksSize = 2048;
// Typing in the count field stops at 5 characters, although up to kCountSize is read back.
constexpr int kCountLimit = 5;

// Enter moves the focus along this ring; from any other control to the first.
constexpr int kFocusRing[] = {KRRES_C_PL_CODE,  KRRES_C_PL_HINNMEI, KRRES_C_PL_MODEL,
                              KRRES_C_PL_COUNT, KRRES_C_PL_MAKER,   KRRES_C_PL_ZUBAN,
                              KRRES_C_PL_BIKOU};
// The fields a text line does not use.
constexpr int kPartFields[] = {KRRES_C_PL_HINNMEI, KRRES_C_PL_MODEL, KRRES_C_PL_COUNT,
                               KRRES_C_PL_MAKER,   KRRES_C_PL_ZUBAN, KRRES_C_PL_BIKOU};

// The buffer has `size` bytes, so at most size - 1 characters are returned.
std::string FieldText(HWND dialog, int id, int size) {
  std::vector<char> text(static_cast<size_t>(size), '\0');
  GetDlgItemTextA(dialog, id, text.data(), size);
  return text.data();
}

std::string ResText(int id) {
  char text[kTextSize] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

RowFields ReadFields(HWND dialog) {
  RowFields f;
  f.code = FieldText(dialog, KRRES_C_PL_CODE, kTextSize);
  f.hinnmei = FieldText(dialog, KRRES_C_PL_HINNMEI, kTextSize);
  f.model = FieldText(dialog, KRRES_C_PL_MODEL, kTextSize);
  f.count = FieldText(dialog, KRRES_C_PL_COUNT, kCountSize);
  f.maker = FieldText(dialog, KRRES_C_PL_MAKER, kTextSize);
  f.zuban = FieldText(dialog, KRRES_C_PL_ZUBAN, kTextSize);
  f.bikou = FieldText(dialog, KRRES_C_PL_BIKOU, kRemarksSize);
  // The text-line box decides whether the fields are checked at all.
  f.text_line = IsDlgButtonChecked(dialog, KRRES_C_PL_TEXT_LINE) == BST_CHECKED;
  return f;
}

// A checked text-line box disables every field except the code; unchecking it enables them again.
void EnablePartFields(HWND dialog) {
  const bool part = IsDlgButtonChecked(dialog, KRRES_C_PL_TEXT_LINE) != BST_CHECKED;
  for (int id : kPartFields) EnableWindow(GetDlgItem(dialog, id), part);
}

void LimitFields(HWND dialog) {
  SendDlgItemMessageA(dialog, KRRES_C_PL_COUNT, EM_LIMITTEXT, kCountLimit, 0);
  SendDlgItemMessageA(dialog, KRRES_C_PL_BIKOU, EM_LIMITTEXT, kRemarksSize, 0);
}

// If the focus is on KRRES_C_PL_BIKOU, the last in the ring, it wraps to the code field. A control
// outside the ring, such as a button, also goes to the code field. WM_NEXTDLGCTL with TRUE takes
// `next` as a window handle.
void FocusNextField(HWND dialog) {
  const int current = GetDlgCtrlID(GetFocus());
  int next = kFocusRing[0];
  const int n = static_cast<int>(sizeof kFocusRing / sizeof kFocusRing[0]);
  for (int i = 0; i < n; ++i)
    if (kFocusRing[i] == current) next = kFocusRing[(i + 1) % n];
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, next)), TRUE);
}

// Shows message 24608 with the titles of the missing fields; false then.
bool HasRequiredFields(HWND dialog, const RowFields& fields) {
  // Passes the maker, model and count column titles; the result lists those of the missing fields,
  // or is empty when all are filled.
  const std::string missing =
      MissingRequiredFields(fields, ResText(KRRES_S_PL_COL_MAKERNAME),
                            ResText(KRRES_S_PL_COL_MAKERPARTSCODE), ResText(KRRES_S_PL_COL_COUNT));
  if (missing.empty()) return true;
  KRResBoxMessageByID(dialog, KRRES_S_PL_REQUIRED, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONSTOP,
                      missing.c_str());
  return false;
}

// Puts the next free in-house code in place and clears the other fields, but leaves the text-line
// box as it was.
void ResetAddFields(HWND dialog, PartsList* list) {
  SetDlgItemTextA(dialog, KRRES_C_PL_CODE, NextFreeInHouseCode(list).c_str());
  for (int id : kPartFields) SetDlgItemTextA(dialog, id, "");
}

// A text line skips all checks and is always appended under the text-line label. A part needs its
// required fields, and a part whose maker and model match an existing row asks before overwriting;
// No leaves the fields as typed.
void AddRow(HWND dialog) {
  HWND list_view = static_cast<HWND>(GetPropA(dialog, kAddListProperty));
  PartsList* list = GetPartsList(list_view);
  if (!list) return;
  const RowFields fields = ReadFields(dialog);
  if (fields.text_line) {
    AddRowFromFields(list, fields, ResText(KRRES_S_PL_TEXT_LINE).c_str());
  } else {
    if (!HasRequiredFields(dialog, fields)) return;
    const int found = FindPartsRow(list, fields.maker.c_str(), fields.model.c_str());
    if (found >= 0) {
      if (KRResBoxMessageByID(dialog, KRRES_S_PL_OVERWRITE_ASK, KRRES_S_ED_QUESTION,
                              MB_YESNO | MB_ICONQUESTION, fields.maker.c_str(),
                              fields.model.c_str()) != IDYES)
        return;
      OverwriteRowFromFields(list, found, fields);
    } else {
      AddRowFromFields(list, fields, nullptr);
    }
  }
  // The list is redrawn and the fields reset only after a change; the early returns keep what was
  // typed.
  ShowListRows(list_view);
  ResetAddFields(dialog, list);
}

// 1 applied, -1 the dialog stays, 0 no row.
int ApplyEdit(HWND dialog) {
  HWND list_view = static_cast<HWND>(GetPropA(dialog, kEditListProperty));
  // The property holds the row plus one, so a missing property reads as 0 and gives row -1.
  const int row = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(dialog, kEditItemProperty))) - 1;
  PartsList* list = GetPartsList(list_view);
  if (!list || !list->Record(row)) return 0;
  const RowFields fields = ReadFields(dialog);
  if (!fields.text_line) {
    if (!HasRequiredFields(dialog, fields)) return -1;
    // The edited row itself is excluded, so keeping its own maker and model is not a duplicate.
    if (FindOtherRow(list, fields, row) >= 0) {
      KRResBoxMessageByID(dialog, KRRES_S_PL_DUPLICATE, KRRES_S_APP_ERROR_CAPTION,
                          MB_OK | MB_ICONSTOP, fields.maker.c_str(), fields.model.c_str());
      return -1;
    }
  }
  // Text lines reach here without any checks.
  ApplyFieldsToRow(list, row, fields, ResText(KRRES_S_PL_TEXT_LINE).c_str());
  ShowListRows(list_view);
  return 1;
}

void FillEditFields(HWND dialog, PartsList* list, int row) {
  const char* code = list->Cell(row, kColCPartsCode);
  // A blank code shows the next free code, so applying the edit assigns one.
  const std::string shown = IsBlankText(code) ? NextFreeInHouseCode(list) : std::string(code);
  SetDlgItemTextA(dialog, KRRES_C_PL_CODE, shown.c_str());
  SetDlgItemTextA(dialog, KRRES_C_PL_HINNMEI, list->Cell(row, kColHinnmei));
  SetDlgItemTextA(dialog, KRRES_C_PL_MODEL, list->Cell(row, kColMakerPartsCode));
  const char* count = list->Cell(row, kColCount);
  // Leading spaces of the stored count are skipped: "  12" shows as "12".
  SetDlgItemTextA(dialog, KRRES_C_PL_COUNT, count + std::strspn(count, " "));
  SetDlgItemTextA(dialog, KRRES_C_PL_MAKER, list->Cell(row, kColMakerName));
  SetDlgItemTextA(dialog, KRRES_C_PL_ZUBAN, list->Cell(row, kColZuban));
  SetDlgItemTextA(dialog, KRRES_C_PL_BIKOU, list->Cell(row, kColBikou));
  const KRCommPartsRow* record = list->Record(row);
  // The text-line box follows the record's flag; a missing record leaves it unchecked.
  CheckDlgButton(dialog, KRRES_C_PL_TEXT_LINE, record && record->flag ? BST_CHECKED : BST_UNCHECKED);
}

// Enter, Cancel and the text-line box, alike in both dialogs.
INT_PTR SharedCommand(HWND dialog, int id) {
  switch (id) {
    case IDOK:
      FocusNextField(dialog);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case KRRES_C_PL_TEXT_LINE:
      EnablePartFields(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

HWND ListViewOf(HWND list_dialog) { return GetDlgItem(list_dialog, KRRES_C_PL_LIST); }

}  // namespace

INT_PTR CALLBACK AddRowDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND list_view = reinterpret_cast<HWND>(lparam);
      SetPropA(dialog, kAddListProperty, list_view);
      LimitFields(dialog);
      SetDlgItemTextA(dialog, KRRES_C_PL_CODE, NextFreeInHouseCode(GetPartsList(list_view)).c_str());
      return TRUE;
    }
    case WM_COMMAND:
      // The add button adds a row and keeps the dialog open for the next one; only Cancel ends it.
      if (LOWORD(wparam) != KRRES_C_PL_ADD) return SharedCommand(dialog, LOWORD(wparam));
      AddRow(dialog);
      return TRUE;
    case WM_DESTROY:
      RemovePropA(dialog, kAddListProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK EditRowDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND list_view = reinterpret_cast<HWND>(lparam);
      PartsList* list = GetPartsList(list_view);
      const int row = list ? list->Selected() : -1;
      SetPropA(dialog, kEditListProperty, list_view);
      // Stored as row + 1, so no selection (-1) is stored as 0.
      SetPropA(dialog, kEditItemProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(row + 1)));
      LimitFields(dialog);
      // With no selection the fields stay empty, and Apply later gives 0.
      if (row >= 0) FillEditFields(dialog, list, row);
      EnablePartFields(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      if (LOWORD(wparam) != KRRES_C_PL_APPLY) return SharedCommand(dialog, LOWORD(wparam));
      const int result = ApplyEdit(dialog);
      // -1 keeps the dialog open so the fields can be corrected; 0 or 1 ends it with that result.
      if (result >= 0) EndDialog(dialog, result);
      return TRUE;
    }
    case WM_DESTROY:
      RemovePropA(dialog, kEditListProperty);
      RemovePropA(dialog, kEditItemProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR RunAddRowDialog(HWND list_dialog) {
  // The list view, not the list dialog, is handed to the dialog as its parameter.
  return bxrBoxDialogWithParam(GetModuleHandleA(nullptr), KRRES_D_PL_ADD_ROW, list_dialog,
                               AddRowDlgProc, reinterpret_cast<LPARAM>(ListViewOf(list_dialog)));
}

INT_PTR RunEditRowDialog(HWND list_dialog) {
  return bxrBoxDialogWithParam(GetModuleHandleA(nullptr), KRRES_D_PL_EDIT_ROW, list_dialog,
                               EditRowDlgProc, reinterpret_cast<LPARAM>(ListViewOf(list_dialog)));
}

}  // namespace krpartslist
