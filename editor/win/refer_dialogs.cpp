// Reference variables: the reference target dialog (189), the referenced row
// picker (190), the join mode dialog (191), the target shown in the variable
// dialog and a chosen referenced row set into the table.
#include "refer_dialogs.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "dialog_support.h"
#include "editor_dialogs.h"
#include "editor_win.h"
#include "helpers.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/readdraw.h"
#include "bxrlayer/parts_select.h"

namespace kredit {
namespace {

// Turns a null pointer into an empty string, so std::string is never built from null.
std::string text_of(const char* p) { return p ? p : ""; }

// The loaded child context of a catalog ID in the current data context.
bxrcurrentdb* loaded_child(int cat_id) {
  // Returns null when there is no current context, no child for cat_id, or a child whose data is
  // not loaded.
  bxrcurrentdb* db = bxrGetCurrentDB();
  bxrcurrentdb* child = db ? bxrgetchilddb(db, cat_id) : nullptr;
  return child && child->data.loaded ? child : nullptr;
}

const VarData* var_by_id(const bxrdata& d, int id) {
  // Linear search that returns the first variable with this id. Returns null when vars is null or
  // nothing matches.
  for (int i = 0; d.vars && i < d.varCount; ++i)
    if (d.vars[i].id == id) return &d.vars[i];
  return nullptr;
}

// ---- Dialog 189 -------------------------------------------------------------

struct TargetState {
  // A working copy of the caller's ReferVarInfo while dialog 189 is open. One global serves every
  // call, so the dialog is modal and ReferTargetDialog resets it afterwards. changed is set by a
  // browse, a combo selection change or a click on the option, and target_ok commits only when it
  // is set.
  ReferVarInfo info;
  int key = 0;
  bool changed = false;
};
TargetState g_refer_target;

// Item data of the selected combo entry: -1 for the parts name entry, otherwise a variable ID.
// With no selection, the current referVarID is kept.
int selected_var_id(HWND dialog) {
  HWND combo = GetDlgItem(dialog, KRRES_C_RT_VARS);
  const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (sel == CB_ERR) return g_refer_target.info.referVarID;
  return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// The option checkbox is enabled only while the parts name entry (item data -1) is selected.
// Otherwise it is unchecked and disabled, so target_ok then stores referListMode 0.
void option_enabling(HWND dialog) {
  HWND combo = GetDlgItem(dialog, KRRES_C_RT_VARS);
  const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  const bool parts_name =
      sel != CB_ERR && SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0) == -1;
  if (!parts_name) CheckDlgButton(dialog, KRRES_C_RT_OPTION, BST_UNCHECKED);
  EnableDlgItem(dialog, KRRES_C_RT_OPTION, parts_name);
}

int add_combo_entry(HWND combo, const char* text, int data) {
  // The returned index, not the insertion count, is used, since a sorted combo may place the entry
  // anywhere. On a negative result no item data is set.
  const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
  return static_cast<int>(at);
}

// The target file is read into a temporary context, not the loaded child, and that context is
// freed whenever a path was found. The parts name entry comes first, then each variable except
// references (referStatus 1), type 2, negative IDs and blank names. Matching is by uppercased
// prefix. For example, if the referred variable is "len", the first listed variable starting with
// "LEN", such as "LENGTH", is selected.
void fill_target_combo(HWND dialog) {
  HWND combo = GetDlgItem(dialog, KRRES_C_RT_VARS);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  char path[1024] = {};
  // If no data file path is found, the combo stays empty and option_enabling leaves the option
  // disabled.
  if (bxrGetDatFileNameByCatID(g_refer_target.info.referPartsID, "BXRDATA", path, sizeof path) > 0) {
    bxrcurrentdb temp;
    bxrcurrentdbini(0, &temp);
    if (bxrgetdatafromfile(&temp, path, "BXRDATA", g_refer_target.info.referPartsID) == 1 &&
        temp.data.loaded) {
      const bxrdata& d = temp.data;
      char parts_name[256] = {};
      KRResLoadString(KRRES_S_ED_PARTS_NAME, parts_name, sizeof parts_name);
      const int first = add_combo_entry(combo, parts_name, -1);
      if (g_refer_target.info.referVarID == -1) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(first), 0);
      const VarData* referred = var_by_id(d, g_refer_target.info.referVarID);
      const std::string wanted = referred ? MbUpper(text_of(referred->name)) : std::string();
      bool selected = g_refer_target.info.referVarID == -1;
      for (int i = 0; d.vars && i < d.varCount; ++i) {
        const VarData& v = d.vars[i];
        if (v.referStatus == 1 || v.type == 2 || v.id < 0 || bxrIsStrNullSpace(v.name)) continue;
        const int at = add_combo_entry(combo, v.name, v.id);
        if (!selected && referred && !wanted.empty() && MbUpper(v.name).rfind(wanted, 0) == 0) {
          SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
          selected = true;
        }
      }
    }
    bxrcurrentdbfree(&temp);
  }
  option_enabling(dialog);
}

// A cancelled browse changes nothing. On success, the child context of the previous catalog ID is
// dropped, the new ID is shown, and the combo is refilled from the new catalog's file.
void browse_target(HWND dialog) {
  CatInfo record = {};
  record.ID = g_refer_target.info.referPartsID;
  if (!bxrGetPartsInfoFromBrowse(dialog, g_refer_target.key, &record)) return;
  if (bxrcurrentdb* db = bxrGetCurrentDB()) bxrdelchilddb(db, g_refer_target.info.referPartsID);
  char id[16];
  std::snprintf(id, sizeof id, "%d", record.ID);
  SetDlgItemTextA(dialog, KRRES_C_RT_CATALOG, id);
  g_refer_target.info.referPartsID = record.ID;
  g_refer_target.changed = true;
  fill_target_combo(dialog);
}

// When something changed, the old child is dropped and the selection, the catalog field and the
// option are read. The child is then loaded again for the resulting ID, so loaded_child can find
// it. The dialog ends with 1 even when nothing changed, and the caller then copies back the
// unchanged info.
void target_ok(HWND dialog) {
  if (g_refer_target.changed) {
    bxrcurrentdb* db = bxrGetCurrentDB();
    if (db) bxrdelchilddb(db, g_refer_target.info.referPartsID);
    g_refer_target.info.referVarID = selected_var_id(dialog);
    const std::string cat = DlgText(dialog, KRRES_C_RT_CATALOG);
    // A blank catalog field keeps the current ID. A non-numeric one makes atoi return 0.
    if (!bxrIsStrNullSpace(cat.c_str())) g_refer_target.info.referPartsID = std::atoi(cat.c_str());
    g_refer_target.info.referListMode = IsDlgButtonChecked(dialog, KRRES_C_RT_OPTION) == BST_CHECKED ? 1 : 0;
    if (db) bxrAddChildDataFromDataBaseByCatID(g_refer_target.info.referPartsID);
  }
  EndDialog(dialog, 1);
}

INT_PTR target_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The checkbox is set before the combo is filled, and option_enabling may clear it again
      // when the parts name entry is not selected.
      CheckDlgButton(dialog, KRRES_C_RT_OPTION,
                     g_refer_target.info.referListMode ? BST_CHECKED : BST_UNCHECKED);
      char id[16];
      std::snprintf(id, sizeof id, "%d", g_refer_target.info.referPartsID);
      SetDlgItemTextA(dialog, KRRES_C_RT_CATALOG, id);
      fill_target_combo(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case KRRES_C_RT_BROWSE:
          browse_target(dialog);
          break;
        case KRRES_C_RT_VARS:
          if (HIWORD(wparam) == CBN_SELCHANGE) {
            g_refer_target.info.referVarID = selected_var_id(dialog);
            g_refer_target.changed = true;
            option_enabling(dialog);
          }
          break;
        case KRRES_C_RT_OPTION:
          g_refer_target.changed = true;
          break;
        case IDOK:
          target_ok(dialog);
          break;
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        default:
          break;
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return 0;
  }
}

INT_PTR CALLBACK target_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  return GuardedDialog("PDataEdit", dialog, msg, wparam, [&] { return target_message(dialog, msg, wparam); });
}

// ---- Dialog 190 -------------------------------------------------------------

struct RowState {
  // The catalog whose rows are listed, and the partsID to preselect.
  int cat_id = 0;
  int current = 0;
};
RowState g_row;

// Column width is estimated as 15 pixels per byte of text, so multibyte text counts each byte.
constexpr int kPixelsPerByte = 15;

void add_column(HWND list, int index, const std::string& title) {
  LVCOLUMNA col = {};
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  col.fmt = LVCFMT_CENTER;
  // The ID column starts at 30 pixels and the others at their title width. fill_rows widens them
  // later.
  col.cx = index == 0 ? 30 : kPixelsPerByte * static_cast<int>(title.size());
  col.pszText = const_cast<char*>(title.c_str());
  col.iSubItem = index;
  ListView_InsertColumn(list, index, &col);
}

// Clears all items and every column, deleting column 0 until that fails. It then builds the
// columns ID, parts name and one per variable, and adds one item per row. Each column ends at
// least as wide as its longest text: for example, an 8-byte value widens its column to 120 pixels.
void fill_rows(HWND dialog) {
  HWND list = GetDlgItem(dialog, KRRES_C_RR_LIST);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  ListView_DeleteAllItems(list);
  while (ListView_DeleteColumn(list, 0)) {
  }
  const bxrcurrentdb* child = loaded_child(g_row.cat_id);
  if (!child) return;
  const bxrdata& d = child->data;
  char parts_name[256] = {};
  KRResLoadString(KRRES_S_ED_PARTS_NAME, parts_name, sizeof parts_name);
  std::vector<std::string> titles = {"ID", parts_name};
  for (int v = 0; d.vars && v < d.varCount; ++v) titles.push_back(text_of(d.vars[v].name));
  std::vector<size_t> longest(titles.size(), 0);
  for (size_t c = 0; c < titles.size(); ++c) add_column(list, static_cast<int>(c), titles[c]);
  for (int r = 0; d.rows && r < d.rowCount; ++r) {
    std::vector<std::string> texts;
    char id[16];
    std::snprintf(id, sizeof id, "%d", d.rows[r].attr.partsID);
    texts.push_back(id);
    texts.push_back(text_of(d.rows[r].partsName));
    for (int v = 0; v < d.varCount; ++v) {
      // A row with no cells shows an empty text for every variable.
      const OriginalData* cell = d.rows[r].cells ? &d.rows[r].cells[v] : nullptr;
      texts.push_back(cell ? text_of(cell->value.value) : std::string());
    }
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = r;
    item.pszText = texts[0].data();
    item.lParam = d.rows[r].attr.partsID;
    const int at = ListView_InsertItem(list, &item);
    for (size_t c = 1; c < texts.size(); ++c)
      ListView_SetItemText(list, at, static_cast<int>(c), texts[c].data());
    for (size_t c = 0; c < texts.size(); ++c) longest[c] = std::max(longest[c], texts[c].size());
    // The row whose partsID equals the current value is selected, focused and scrolled into view.
    if (d.rows[r].attr.partsID == g_row.current) {
      ListView_SetItemState(list, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(list, at, FALSE);
    }
  }
  for (size_t c = 0; c < titles.size(); ++c) {
    const int wide = kPixelsPerByte * static_cast<int>(longest[c]);
    if (wide > ListView_GetColumnWidth(list, static_cast<int>(c)))
      ListView_SetColumnWidth(list, static_cast<int>(c), wide);
  }
}

// Returns 0 when no item is selected (the "none" choice), -1 when the ID text is blank, and
// otherwise the ID parsed from column 0's text.
int chosen_row(HWND dialog) {
  HWND list = GetDlgItem(dialog, KRRES_C_RR_LIST);
  const int sel = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  if (sel < 0) return 0;
  char id[64] = {};
  ListView_GetItemText(list, sel, 0, id, sizeof id);
  if (bxrIsStrNullSpace(id)) return -1;
  return std::atoi(id);
}

INT_PTR row_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      fill_rows(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case KRRES_C_RR_NONE: {
          HWND list = GetDlgItem(dialog, KRRES_C_RR_LIST);
          // Index -1 deselects every item, so a following OK returns 0, which DataEditSetReferRow
          // treats as clearing the reference.
          ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
          break;
        }
        case IDOK:
          EndDialog(dialog, chosen_row(dialog));
          break;
        case IDCANCEL:
          // Cancel and close end with -1, which DataEditChooseReferRow treats as no choice.
          EndDialog(dialog, -1);
          break;
        default:
          break;
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, -1);
      return TRUE;
    default:
      return 0;
  }
}

INT_PTR CALLBACK row_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  return GuardedDialog("SelectData", dialog, msg, wparam, [&] { return row_message(dialog, msg, wparam); });
}

// ---- Dialog 191 -------------------------------------------------------------

INT_PTR join_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      // The dialog opens with "none" checked. OK maps by-name to 1 and by-ID to 2, and anything
      // else, like cancel or close, gives 0.
      CheckRadioButton(dialog, KRRES_C_JM_BY_ID, KRRES_C_JM_NONE, KRRES_C_JM_NONE);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        const int mode = IsDlgButtonChecked(dialog, KRRES_C_JM_BY_NAME) == BST_CHECKED ? 1
                         : IsDlgButtonChecked(dialog, KRRES_C_JM_BY_ID) == BST_CHECKED ? 2
                                                                                        : 0;
        EndDialog(dialog, mode);
      } else if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return 0;
  }
}

INT_PTR CALLBACK join_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  return GuardedDialog("JoinModeDlg", dialog, msg, wparam, [&] { return join_message(dialog, msg, wparam); });
}

void set_entries(HWND dialog, const std::vector<std::string>& entries) {
  HWND list = GetDlgItem(dialog, KRRES_C_VD_ENTRIES);
  // Replaces the list box's whole content with the given entries, in order.
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& e : entries)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
}

void set_type(HWND dialog, int type) {
  // Type 1 checks the list button, type 2 the section button and any other value the number
  // button. Exactly one of the three stays checked.
  const int button = type == 1 ? KRRES_C_VD_TYPE_LIST : type == 2 ? KRRES_C_VD_TYPE_SECTION : KRRES_C_VD_TYPE_NUMBER;
  for (int b : {KRRES_C_VD_TYPE_LIST, KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION})
    CheckDlgButton(dialog, b, b == button ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

int ReferTargetDialog(HWND owner, int key, ReferVarInfo* info) {
  if (!info) return 0;
  // The caller's info is copied in and written back only when the dialog ends with 1. The global
  // is then cleared.
  g_refer_target = {*info, key, false};
  const INT_PTR result =
      bxrBoxDialogWithParam(EditorModule(), KRRES_D_REFER_TARGET, owner, target_proc, 0);
  if (result == 1) *info = g_refer_target.info;
  g_refer_target = {};
  return result == 1 ? 1 : 0;
}

// When the target is the parts name (-1), the dialog shows list type, unit step unchecked and the
// rows' parts names as entries. Otherwise it shows the referred variable's type, its unit step
// (only for type 0), its step text and its entries' raw text. Returns 0, leaving the dialog
// untouched, when the child is not loaded or the variable is not found.
int VarDataLoadReferTarget(HWND dialog, const ReferVarInfo& info) {
  const bxrcurrentdb* child = loaded_child(info.referPartsID);
  if (!child) return 0;
  const bxrdata& d = child->data;
  if (info.referVarID == -1) {
    set_type(dialog, 1);
    CheckDlgButton(dialog, KRRES_C_VD_UNIT_STEP, BST_UNCHECKED);
    std::vector<std::string> names;
    for (int r = 0; d.rows && r < d.rowCount; ++r) names.push_back(text_of(d.rows[r].partsName));
    set_entries(dialog, names);
    return 1;
  }
  const VarData* v = var_by_id(d, info.referVarID);
  if (!v) return 0;
  set_type(dialog, v->type);
  CheckDlgButton(dialog, KRRES_C_VD_UNIT_STEP,
                 v->type == 0 && v->question.unitStepMode ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, KRRES_C_VD_STEP, text_of(v->question.stepText).c_str());
  std::vector<std::string> entries;
  for (int e = 0; v->question.entries && e < v->question.entryCount; ++e)
    entries.push_back(text_of(v->question.entries[e].rawText));
  set_entries(dialog, entries);
  return 1;
}

int ReferRowPicker(HWND owner, int cat_id, int current_id) {
  // The result is the chosen partsID, 0 for none, or -1 for cancel, close or a blank ID.
  g_row = {cat_id, current_id};
  const INT_PTR result = bxrBoxDialogWithParam(EditorModule(), KRRES_D_REFER_ROW, owner, row_proc, 0);
  g_row = {};
  return static_cast<int>(result);
}

int JoinModeDialog(HWND owner) {
  const INT_PTR result = bxrBoxDialogWithParam(EditorModule(), KRRES_D_JOIN_MODE, owner, join_proc, 0);
  // Any result other than 1 or 2, including a failed dialog, becomes 0.
  return result == 1 || result == 2 ? static_cast<int>(result) : 0;
}

int DataEditSetReferRow(HWND grid, int cat_id, int body_row, int parts_id) {
  const bxrcurrentdb* child = loaded_child(cat_id);
  if (!child || !grid) return 0;
  const bxrdata& d = child->data;
  const int line = body_row + kHeaderLines;
  int row = -1;
  // The first row with this partsID is used. If none matches, non-zero parts_id leaves every cell
  // as it was, but the grid is still redrawn.
  for (int r = 0; d.rows && r < d.rowCount && row < 0; ++r)
    if (d.rows[r].attr.partsID == parts_id) row = r;
  int set = 0;
  for (int p = kHeaderCells; p < bxrGetRowCount(grid); ++p) {
    const VarData* v = GridItem<VarData>(grid, 1, p);
    if (!v || v->referStatus != 1 || v->referPartsID != cat_id) continue;
    if (parts_id == 0) {
      bxrFreeCellItemData(grid, line, p);
      bxrSetCellText(grid, line, p, "");
      ++set;
      continue;
    }
    if (row < 0) continue;
    std::string text;
    if (v->referVarID == -1) {
      text = text_of(d.rows[row].partsName);
    } else {
      int index = -1;
      for (int i = 0; d.vars && i < d.varCount && index < 0; ++i)
        if (d.vars[i].id == v->referVarID) index = i;
      // A referred variable missing from the catalog, or a row without cells, leaves that grid
      // cell unchanged.
      if (index < 0 || !d.rows[row].cells) continue;
      text = text_of(d.rows[row].cells[index].value.rawText);
    }
    bxrSetCellText(grid, line, p, text.c_str());
    bxrSetCellItemData(grid, line, p, &parts_id, sizeof parts_id, nullptr);
    ++set;
  }
  bxrReDrawGrid(grid);
  return set ? 1 : 0;
}

int DataEditChooseReferRow(HWND, HWND grid) {
  // The current row is the variable and the current column is the data line, each offset past the
  // header area. Only reference variables open the picker, which preselects the partsID stored in
  // the cell, or 0 when the cell has none.
  const int var = bxrGetCurrentCellRowIndex(grid) + kHeaderCells;
  const int line = bxrGetCurrentCellColIndex(grid) + kHeaderLines;
  const VarData* v = GridItem<VarData>(grid, 1, var);
  if (!v || v->referStatus != 1) return 0;
  const int* current = GridItem<int>(grid, line, var);
  const int cat = v->referPartsID;
  const int chosen = ReferRowPicker(grid, cat, current ? *current : 0);
  // A cancelled picker returns 0 without touching the grid. A choice of 0 goes through and clears
  // the line's references.
  if (chosen == -1) return 0;
  return DataEditSetReferRow(grid, cat, line - kHeaderLines, chosen);
}

}  // namespace kredit
