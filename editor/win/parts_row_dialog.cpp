// The parts-row dialog (template 118): the program section name, the views,
// the invisible flag and the parts ID of one parts row.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "changed_flags.h"
#include "dialog_support.h"
#include "editor_dialogs.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/subclass.h"
#include "records.h"

namespace kredit {
namespace {

const char kPartsRowCaption[] = "PDataEdit";

// Set by PartsRowDialog before the modal dialog runs and cleared after it. The dialog is created
// with parameter 0, so its handlers find their grid line only here.
struct Target {
  HWND grid = nullptr;
  int line = 0;  // whole-grid line
  bool changed = false;
};
Target g_target;

HWND view_check(HWND dialog, int v) { return GetDlgItem(dialog, KRRES_C_PR_VIEW_0 + v); }

void init_dialog(HWND dialog) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  HWND grid = g_target.grid;
  const int line = g_target.line;
  // The parts row's record is the item data of cell 1 of its whole-grid line; it is null when none
  // has been set.
  PartsDataAttr* a = GridItem<PartsDataAttr>(grid, line, 1);
  const ViewList* defaults = db ? &db->data.defaultViews : nullptr;
  const int* flags = defaults ? defaults->viewFlags : nullptr;
  // Checks default to the database's default views. A row's own flags replace them only when at
  // least one of its eight flags is set. With no database, `flags` stays null and every view is
  // unchecked.
  if (a && db) {
    bool any = false;
    for (int v = 0; v < 8; ++v) any = any || a->views.viewFlags[v] != 0;
    if (any) flags = a->views.viewFlags;
    SetDlgItemTextA(dialog, KRRES_C_PR_SECTION, a->sectionName ? a->sectionName : "");
    char id[16];
    std::snprintf(id, sizeof id, "%d", a->partsID);
    SetDlgItemTextA(dialog, KRRES_C_PR_PARTS_ID, id);
    CheckDlgButton(dialog, KRRES_C_PR_INVISIBLE, a->invisible ? BST_CHECKED : BST_UNCHECKED);
  } else if (!a) {
    PartsDataAttr fresh;
    PartsAttrInit(&fresh);
    fresh.partsID = db ? bxrGetDataNewID(&db->data) : 0;
    if (!bxrSetCellItemData(grid, line, 1, &fresh, sizeof fresh, ItemDataProc))
      bxrPartsDataAttr_Free(&fresh);
    char id[16];
    std::snprintf(id, sizeof id, "%d", fresh.partsID);
    SetDlgItemTextA(dialog, KRRES_C_PR_PARTS_ID, id);
  }
  SendDlgItemMessageA(dialog, KRRES_C_PR_SECTION, EM_LIMITTEXT, 1023, 0);
  for (int v = 0; v < 8; ++v) {
    CheckDlgButton(dialog, KRRES_C_PR_VIEW_0 + v, flags && flags[v] ? BST_CHECKED : BST_UNCHECKED);
    HWND c = view_check(dialog, v);
    BxrLoadSubClassEx(c, reinterpret_cast<LONG_PTR>(c), dialog, 0, 1);
  }
  const int app_type = BxrgAppType(nullptr);
  ShowWindow(GetDlgItem(dialog, KRRES_C_PR_INVISIBLE), app_type == 1 ? SW_SHOW : SW_HIDE);
  // Cleared after setup, so the EN_CHANGE sent when the section text is set above does not count
  // as a user edit.
  g_target.changed = false;
}

void store_dialog(HWND dialog) {
  PartsDataAttr* a = GridItem<PartsDataAttr>(g_target.grid, g_target.line, 1);
  // OK without any change leaves the record and the data-changed flag untouched.
  if (!a || !g_target.changed) return;
  std::string digits;
  for (int v = 0; v < 8; ++v) {
    const bool on = IsDlgButtonChecked(dialog, KRRES_C_PR_VIEW_0 + v) == BST_CHECKED;
    a->views.viewFlags[v] = on ? 1 : 0;
    // `viewDigits` lists the checked view numbers in order; for example, views 0, 3 and 5 give
    // "035".
    if (on) digits += static_cast<char>('0' + v);
  }
  std::snprintf(a->views.viewDigits, sizeof a->views.viewDigits, "%s", digits.c_str());
  // The old name is freed only after the new copy succeeds, so a failed copy keeps the previous
  // name.
  if (char* name = bxrsetstr(nullptr, DlgText(dialog, KRRES_C_PR_SECTION).c_str())) {
    bxr_free(a->sectionName);
    a->sectionName = name;
  }
  a->invisible = IsDlgButtonChecked(dialog, KRRES_C_PR_INVISIBLE) == BST_CHECKED ? 1 : 0;
  SetDataChanged(1);
}

INT_PTR parts_row_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      init_dialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      // Only edits of the section, the invisible box or the eight view boxes mark the row changed;
      // other commands leave the flag alone.
      if ((id == KRRES_C_PR_SECTION && HIWORD(wparam) == EN_CHANGE) ||
          (id == KRRES_C_PR_INVISIBLE && HIWORD(wparam) == BN_CLICKED) ||
          (id >= KRRES_C_PR_VIEW_0 && id < KRRES_C_PR_VIEW_0 + 8 && HIWORD(wparam) == BN_CLICKED))
        g_target.changed = true;
      if (id == IDOK) {
        store_dialog(dialog);
        EndDialog(dialog, 1);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    }
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      for (int v = 0; v < 8; ++v) BxrUnLoadSubClass(view_check(dialog, v));
      return 0;
    default:
      return 0;
  }
}

INT_PTR CALLBACK parts_row_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  return GuardedDialog(kPartsRowCaption, dialog, msg, wparam, [&] { return parts_row_message(dialog, msg, wparam); });
}

}  // namespace

int PartsRowDialog(HWND window, HWND grid, int line_whole, int) {
  // Only body lines are accepted. A line below kHeaderLines or past the grid's line count shows no
  // dialog and returns 0.
  if (!grid || line_whole < kHeaderLines || line_whole >= bxrGetColCount(grid)) return 0;
  g_target = {grid, line_whole, false};
  const INT_PTR result =
      bxrBoxDialogWithParam(EditorModule(), KRRES_D_PARTS_ROW, window, parts_row_proc, 0);
  g_target = {};
  bxrReDrawGrid(grid);
  // Only OK, which ends the dialog with 1, reports success; Cancel and close both give 0.
  return result == 1 ? 1 : 0;
}

}  // namespace kredit
