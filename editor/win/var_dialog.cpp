// The variable dialog (template 115): one variable's record, its choice
// entries and its reference, and the refresh of the table's reference cells
// after OK.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid.h"
#include "dialog_support.h"
#include "editor_dialogs.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/subclass.h"
#include "records.h"
#include "refer_dialogs.h"
#include "var_dialog_rules.h"

namespace kredit {
namespace {

// Runs the dialog that edits one grid variable. VarDataDialog records the target in g_var_target,
// init_dialog fills the controls from the variable's record and entry texts, the command handlers
// keep the entry list and the enabling of controls consistent, and store_dialog writes everything
// back on OK through StoreVarDialog and ApplyVarRecord. The reference settings live in a heap
// ReferVarInfo held as a window property: init_dialog creates it, the target dialog edits it, and
// WM_DESTROY frees it. After OK, refresh_after asks for a join mode and refreshes the reference
// cells of every variable whose referenced catalog ID matches the edited one.
const char kVarDialogCaption[] = "VData_Edit";
const char kReferProp[] = "PROP_REFERVARINFO";
// var_dialog_message reads kMsgEnter's lparam as a control ID and kMsgKeyUp's wparam as a virtual
// key.
constexpr UINT kMsgEnter = 1125, kMsgKeyUp = 1127;
// Character cap set on the min and max combo boxes and on the entry edit.
constexpr int kTextLimit = 1024;

// The variable being edited while the dialog is open.
struct VarTarget {
  HWND grid = nullptr;
  int var = 0;  // whole-grid position
};
VarTarget g_var_target;

// The entry-editing buttons, which unit step mode and reference mode disable all together.
const int kEntryButtons[] = {KRRES_C_VD_UP,     KRRES_C_VD_DOWN,  KRRES_C_VD_DELETE,
                             KRRES_C_VD_ADD,    KRRES_C_VD_CHANGE, KRRES_C_VD_CLEAR,
                             KRRES_C_VD_SORT};

// Null before init_dialog sets the property and after WM_DESTROY removes it.
ReferVarInfo* refer_info(HWND dialog) {
  return static_cast<ReferVarInfo*>(GetPropA(dialog, kReferProp));
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void set_check(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}
// BST_UNCHECKED and any other state map to Off.
Check check_of(HWND dialog, int id) {
  switch (IsDlgButtonChecked(dialog, id)) {
    case BST_CHECKED:
      return Check::On;
    case BST_INDETERMINATE:
      return Check::Mixed;
    default:
      return Check::Off;
  }
}
// store_dialog reads these texts whether or not the control is enabled, so blanking them makes an
// empty value the one stored.
void disable_clear(HWND dialog, int id) {
  EnableDlgItem(dialog, id, false);
  SetDlgItemTextA(dialog, id, "");
}

HWND entry_list(HWND dialog) { return GetDlgItem(dialog, KRRES_C_VD_ENTRIES); }
int entry_count(HWND dialog) {
  return static_cast<int>(SendMessageA(entry_list(dialog), LB_GETCOUNT, 0, 0));
}
int entry_selection(HWND dialog) {
  return static_cast<int>(SendMessageA(entry_list(dialog), LB_GETCURSEL, 0, 0));
}
std::vector<std::string> entries_of(HWND list) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) out.push_back(ListBoxText(list, i));
  return out;
}

bool is_reference(HWND dialog) { return checked(dialog, KRRES_C_VD_REFER); }

// In reference mode the buttons stay as reference_on left them; otherwise EntryButtonState decides
// from whether the entry edit is empty, the entry count and the selection (-1 when none).
void update_entry_buttons(HWND dialog) {
  if (is_reference(dialog)) return;
  const EntryButtons b = EntryButtonState(DlgText(dialog, KRRES_C_VD_ENTRY).empty(),
                                          entry_count(dialog), entry_selection(dialog));
  EnableDlgItem(dialog, KRRES_C_VD_UP, b.up);
  EnableDlgItem(dialog, KRRES_C_VD_DOWN, b.down);
  EnableDlgItem(dialog, KRRES_C_VD_DELETE, b.del);
  EnableDlgItem(dialog, KRRES_C_VD_ADD, b.add);
  EnableDlgItem(dialog, KRRES_C_VD_CHANGE, b.change);
  EnableDlgItem(dialog, KRRES_C_VD_CLEAR, b.clear);
  EnableDlgItem(dialog, KRRES_C_VD_SORT, b.sort);
}

// Unit step swaps the step field for the entry list; reference mode returns early because
// reference_on has already disabled both.
void unit_step_enabling(HWND dialog) {
  if (is_reference(dialog)) return;
  const bool step = checked(dialog, KRRES_C_VD_UNIT_STEP);
  EnableDlgItem(dialog, KRRES_C_VD_STEP, step);
  EnableDlgItem(dialog, KRRES_C_VD_ENTRIES, !step);
  EnableDlgItem(dialog, KRRES_C_VD_ENTRY, !step);
  if (step) {
    for (int id : kEntryButtons) EnableDlgItem(dialog, id, false);
  } else {
    update_entry_buttons(dialog);
  }
}

// A non-number type also clears the unit step check, so the unit_step_enabling call below
// re-enables the entry list.
void type_enabling(HWND dialog) {
  const bool numeric = checked(dialog, KRRES_C_VD_TYPE_NUMBER);
  for (int id : {KRRES_C_VD_MIN, KRRES_C_VD_MAX, KRRES_C_VD_UNIT_FORMAT, KRRES_C_VD_UNIT_STEP})
    EnableDlgItem(dialog, id, numeric);
  if (!numeric) set_check(dialog, KRRES_C_VD_UNIT_STEP, false);
  unit_step_enabling(dialog);
}

// The reference check is set first, so type_enabling's call into unit_step_enabling returns early;
// the type, range and entry controls are then disabled after type_enabling has run, so the
// reference lock overrides whatever it enabled.
void reference_on(HWND dialog, int refer_var) {
  set_check(dialog, KRRES_C_VD_REFER, true);
  EnableDlgItem(dialog, KRRES_C_VD_REFER_TARGET, true);
  disable_clear(dialog, KRRES_C_VD_CALC);
  disable_clear(dialog, KRRES_C_VD_ATTENTION);
  // A referenced variable ID of -1 also clears and disables free input.
  if (refer_var == -1) {
    set_check(dialog, KRRES_C_VD_FREE_INPUT, false);
    EnableDlgItem(dialog, KRRES_C_VD_FREE_INPUT, false);
  }
  type_enabling(dialog);
  for (int id : {KRRES_C_VD_TYPE_LIST, KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION})
    EnableDlgItem(dialog, id, false);
  disable_clear(dialog, KRRES_C_VD_MIN);
  disable_clear(dialog, KRRES_C_VD_MAX);
  for (int id : {KRRES_C_VD_UNIT_STEP, KRRES_C_VD_STEP, KRRES_C_VD_ENTRIES, KRRES_C_VD_ENTRY})
    EnableDlgItem(dialog, id, false);
  for (int id : kEntryButtons) EnableDlgItem(dialog, id, false);
}

// Re-enables what reference_on locked, then type_enabling restores min, max, step and entries
// according to the checked type; calc and attention stay blank until retyped.
void reference_off(HWND dialog) {
  set_check(dialog, KRRES_C_VD_REFER, false);
  EnableDlgItem(dialog, KRRES_C_VD_REFER_TARGET, false);
  for (int id : {KRRES_C_VD_CALC, KRRES_C_VD_ATTENTION, KRRES_C_VD_FREE_INPUT, KRRES_C_VD_TYPE_LIST,
                 KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION})
    EnableDlgItem(dialog, id, true);
  type_enabling(dialog);
}

// The first child window of a combo box, taken as its edit field.
HWND combo_edit(HWND dialog, int id) { return GetWindow(GetDlgItem(dialog, id), GW_CHILD); }

// Called with true from init_dialog and false on WM_DESTROY; null controls are skipped, and the
// two toggle buttons load through the Ex call.
void subclass_controls(HWND dialog, bool on) {
  HWND plain[] = {entry_list(dialog), GetDlgItem(dialog, KRRES_C_VD_ENTRY),
                  combo_edit(dialog, KRRES_C_VD_MIN), combo_edit(dialog, KRRES_C_VD_MAX)};
  HWND toggles[] = {GetDlgItem(dialog, KRRES_C_VD_VISIBLE), GetDlgItem(dialog, KRRES_C_VD_FREE_INPUT)};
  for (HWND c : plain)
    if (c) on ? BxrLoadSubClass(c, reinterpret_cast<LONG_PTR>(c), dialog, 0) : (BxrUnLoadSubClass(c), 0);
  for (HWND c : toggles)
    if (c) on ? BxrLoadSubClassEx(c, reinterpret_cast<LONG_PTR>(c), dialog, 0, 1) : (BxrUnLoadSubClass(c), 0);
}

void init_dialog(HWND dialog) {
  HWND grid = g_var_target.grid;
  const int var = g_var_target.var;
  SendDlgItemMessageA(dialog, KRRES_C_VD_MIN, CB_LIMITTEXT, kTextLimit, 0);
  SendDlgItemMessageA(dialog, KRRES_C_VD_MAX, CB_LIMITTEXT, kTextLimit, 0);
  SendDlgItemMessageA(dialog, KRRES_C_VD_ENTRY, EM_LIMITTEXT, kTextLimit, 0);
  subclass_controls(dialog, true);
  // A variable without a record gets a freshly initialised one; when the grid does not accept it,
  // the record's contents are freed here.
  if (!GridItem<VarData>(grid, 1, var)) {
    VarData fresh;
    VarRecordInit(&fresh);
    if (!bxrSetCellItemData(grid, 1, var, &fresh, sizeof fresh, ItemDataProc)) bxrVarData_Free(&fresh);
  }
  const VarData* v = GridItem<VarData>(grid, 1, var);
  // If the grid still has no record, the controls stay as the template left them.
  if (!v) return;
  const VarRecord r = RecordFromVarData(*v);
  SetDlgItemTextA(dialog, KRRES_C_VD_NAME, GridCellText(grid, 1, var).c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_TITLE, r.title.c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_CALC, r.calcFunc.c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_ATTENTION, r.attentionMsg.c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_UNIT_FORMAT, r.unitFormat.c_str());
  char id[16];
  // A stored ID of -1 is shown as the ID DataEditFreeVarID gives for this row.
  std::snprintf(id, sizeof id, "%d", r.id == -1 ? DataEditFreeVarID(grid, var) : r.id);
  SetDlgItemTextA(dialog, KRRES_C_VD_ID, id);
  SetDlgItemTextA(dialog, KRRES_C_VD_PREFIX, r.prefix.c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_SUFFIX, r.suffix.c_str());
  // Free input is checked for modes 1 and 3 only.
  set_check(dialog, KRRES_C_VD_FREE_INPUT, r.mode == 1 || r.mode == 3);
  set_check(dialog, KRRES_C_VD_UNIT_STEP, r.unitStepMode != 0);
  SetDlgItemTextA(dialog, KRRES_C_VD_STEP, r.stepText.c_str());
  set_check(dialog, KRRES_C_VD_VISIBLE, r.visible != 0);
  // Type 1 is list, 2 is section, and any other value counts as number.
  const int type_button = r.type == 1   ? KRRES_C_VD_TYPE_LIST
                          : r.type == 2 ? KRRES_C_VD_TYPE_SECTION
                                        : KRRES_C_VD_TYPE_NUMBER;
  for (int b : {KRRES_C_VD_TYPE_LIST, KRRES_C_VD_TYPE_NUMBER, KRRES_C_VD_TYPE_SECTION})
    set_check(dialog, b, b == type_button);
  // The reference state is applied once the entries are listed, so that
  // the entry buttons follow it.
  delete refer_info(dialog);
  // Any earlier info is deleted before being replaced; the dialog owns this copy until WM_DESTROY.
  SetPropA(dialog, kReferProp,
           new ReferVarInfo{r.referStatus, r.referPartsID, r.referVarID, r.referListMode});
  // Both bound combo boxes list the name cell of each variable row from kHeaderCells to the last
  // row.
  for (int combo : {KRRES_C_VD_MIN, KRRES_C_VD_MAX}) {
    SendDlgItemMessageA(dialog, combo, CB_RESETCONTENT, 0, 0);
    for (int p = kHeaderCells; p < bxrGetRowCount(grid); ++p)
      SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(GridCellText(grid, 1, p).c_str()));
  }
  // The bound's operator and expression are shown as one text.
  SetDlgItemTextA(dialog, KRRES_C_VD_MIN, (r.minOperator + r.minExpr).c_str());
  SetDlgItemTextA(dialog, KRRES_C_VD_MAX, (r.maxOperator + r.maxExpr).c_str());
  SendMessageA(entry_list(dialog), LB_RESETCONTENT, 0, 0);
  for (const std::string& e : GridListTexts(grid, 1, var))
    SendMessageA(entry_list(dialog), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  // Only reference status 1 locks the dialog into reference mode.
  if (r.referStatus == 1) {
    reference_on(dialog, r.referVarID);
  } else {
    reference_off(dialog);
  }
  update_entry_buttons(dialog);
}

// Gathers every control into VarDialogInput; StoreVarDialog then derives the record, the name and
// the entry texts from it and the current record, and these go back into the VarData, the name
// cell and the cell's text list.
void store_dialog(HWND dialog) {
  HWND grid = g_var_target.grid;
  const int var = g_var_target.var;
  VarData* v = GridItem<VarData>(grid, 1, var);
  if (!v) return;
  VarDialogInput in;
  in.name = DlgText(dialog, KRRES_C_VD_NAME);
  in.title = DlgText(dialog, KRRES_C_VD_TITLE);
  in.calcFunc = DlgText(dialog, KRRES_C_VD_CALC);
  in.attentionMsg = DlgText(dialog, KRRES_C_VD_ATTENTION);
  in.unitFormat = DlgText(dialog, KRRES_C_VD_UNIT_FORMAT);
  in.prefix = DlgText(dialog, KRRES_C_VD_PREFIX);
  in.suffix = DlgText(dialog, KRRES_C_VD_SUFFIX);
  in.freeInput = check_of(dialog, KRRES_C_VD_FREE_INPUT);
  in.visible = check_of(dialog, KRRES_C_VD_VISIBLE);
  in.unitStep = check_of(dialog, KRRES_C_VD_UNIT_STEP);
  in.type = checked(dialog, KRRES_C_VD_TYPE_LIST)      ? 1
            : checked(dialog, KRRES_C_VD_TYPE_SECTION) ? 2
                                                       : 0;
  in.minText = DlgText(dialog, KRRES_C_VD_MIN);
  in.maxText = DlgText(dialog, KRRES_C_VD_MAX);
  in.stepText = DlgText(dialog, KRRES_C_VD_STEP);
  in.refer = is_reference(dialog);
  // Without a ReferVarInfo, in.info keeps its default value.
  if (const ReferVarInfo* info = refer_info(dialog)) in.info = *info;
  in.entries = entries_of(entry_list(dialog));
  VarRecord r = RecordFromVarData(*v);
  std::string name = GridCellText(grid, 1, var);
  std::vector<std::string> entries;
  StoreVarDialog(in, &r, &name, &entries);
  ApplyVarRecord(v, r);
  bxrSetCellText(grid, 1, var, name.c_str());
  bxrClearCellText(grid, 1, var);
  // The entries are added in the order StoreVarDialog returns them.
  for (const std::string& e : entries) bxrAddCellText(grid, 1, var, e.c_str());
}

void select_entry(HWND dialog, int i) {
  HWND list = entry_list(dialog);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// All text is selected so typing replaces it; key navigation passes focus=false to keep the caret
// in the edit.
void copy_selected_to_edit(HWND dialog, bool focus) {
  const int sel = entry_selection(dialog);
  if (sel < 0) return;
  HWND edit = GetDlgItem(dialog, KRRES_C_VD_ENTRY);
  SetWindowTextA(edit, ListBoxText(entry_list(dialog), sel).c_str());
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (focus) SetFocus(edit);
}

void add_or_change(HWND dialog, bool change) {
  HWND edit = GetDlgItem(dialog, KRRES_C_VD_ENTRY);
  const std::string text = DlgText(dialog, KRRES_C_VD_ENTRY);
  // Only Accept goes on; Beep and SelectBeep reject the text, SelectBeep also selecting it for
  // retyping.
  switch (CheckEntry(text, checked(dialog, KRRES_C_VD_TYPE_NUMBER))) {
    case EntryCheck::Ignore:
      return;
    case EntryCheck::Beep:
      MessageBeep(MB_OK);
      return;
    case EntryCheck::SelectBeep:
      SendMessageA(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      MessageBeep(MB_OK);
      return;
    case EntryCheck::Accept:
      break;
  }
  HWND list = entry_list(dialog);
  int at = -1;
  // Change replaces the selected item in place by deleting it and inserting at the same index;
  // with no selection nothing changes.
  if (change) {
    const int sel = entry_selection(dialog);
    if (sel < 0) return;
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    at = static_cast<int>(
        SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.c_str())));
  } else {
    at = static_cast<int>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  }
  // A negative result (LB_ERR or LB_ERRSPACE) means the insert failed, and the selection is left
  // alone.
  if (at >= 0) select_entry(dialog, at);
  update_entry_buttons(dialog);
}

void delete_entry(HWND dialog) {
  const int sel = entry_selection(dialog);
  if (sel < 0) return;
  HWND list = entry_list(dialog);
  SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
  const int n = entry_count(dialog);
  // The selection stays on the same index or moves to the new last item; deleting index 4 of 5
  // entries leaves 4 and selects index 3.
  if (n > 0) select_entry(dialog, sel < n ? sel : n - 1);
  update_entry_buttons(dialog);
}

// step is -1 or 1; a move past either end is ignored, so moving the last item down does nothing.
void move_entry(HWND dialog, int step) {
  const int sel = entry_selection(dialog), to = sel + step;
  if (sel < 0 || to < 0 || to >= entry_count(dialog)) return;
  HWND list = entry_list(dialog);
  // The text is copied before the delete, which would free the list's copy.
  const std::string text = ListBoxText(list, sel);
  SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
  SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(text.c_str()));
  select_entry(dialog, to);
  update_entry_buttons(dialog);
}

// Relies on the sorter list box ordering what is added to it: entries are copied in, read back in
// its order, and the sorter is emptied again.
void sort_entries(HWND dialog) {
  HWND list = entry_list(dialog), sorter = GetDlgItem(dialog, KRRES_C_VD_SORTER);
  SendMessageA(sorter, LB_RESETCONTENT, 0, 0);
  for (const std::string& e : entries_of(list))
    SendMessageA(sorter, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& e : entries_of(sorter))
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  SendMessageA(sorter, LB_RESETCONTENT, 0, 0);
  const std::string text = DlgText(dialog, KRRES_C_VD_ENTRY);
  // LB_FINDSTRINGEXACT matches case-insensitively; with no match the first entry is selected.
  const LRESULT found = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
  select_entry(dialog, found == LB_ERR ? 0 : static_cast<int>(found));
  update_entry_buttons(dialog);
}

void on_command(HWND dialog, int id, int code) {
  switch (id) {
    case KRRES_C_VD_TYPE_LIST:
    case KRRES_C_VD_TYPE_NUMBER:
    case KRRES_C_VD_TYPE_SECTION:
      type_enabling(dialog);
      break;
    case KRRES_C_VD_UNIT_STEP:
      unit_step_enabling(dialog);
      break;
    case KRRES_C_VD_FREE_INPUT:
      SetFocus(entry_list(dialog));
      break;
    case KRRES_C_VD_REFER: {
      const ReferVarInfo* info = refer_info(dialog);
      // Turning reference on needs the info; without it the dialog stays plain.
      if (checked(dialog, KRRES_C_VD_REFER) && info) {
        reference_on(dialog, info->referVarID);
      } else {
        reference_off(dialog);
      }
      break;
    }
    case KRRES_C_VD_REFER_TARGET: {
      ReferVarInfo* info = refer_info(dialog);
      const bxrcurrentdb* db = bxrGetCurrentDB();
      // A database key of 0 is passed when there is no current database; on OK the target is shown
      // and the reference lock reapplied over the refreshed controls.
      if (info && ReferTargetDialog(dialog, db ? db->key : 0, info)) {
        VarDataLoadReferTarget(dialog, *info);
        reference_on(dialog, info->referVarID);
      }
      break;
    }
    case KRRES_C_VD_ADD:
      add_or_change(dialog, false);
      break;
    case KRRES_C_VD_CHANGE:
      add_or_change(dialog, true);
      break;
    case KRRES_C_VD_DELETE:
      delete_entry(dialog);
      break;
    case KRRES_C_VD_UP:
      move_entry(dialog, -1);
      break;
    case KRRES_C_VD_DOWN:
      move_entry(dialog, 1);
      break;
    case KRRES_C_VD_CLEAR:
      SendMessageA(entry_list(dialog), LB_RESETCONTENT, 0, 0);
      update_entry_buttons(dialog);
      SetFocus(GetDlgItem(dialog, KRRES_C_VD_ENTRY));
      break;
    case KRRES_C_VD_SORT:
      sort_entries(dialog);
      break;
    case KRRES_C_VD_ENTRIES:
      // Only a selection change copies the entry into the edit.
      if (code == LBN_SELCHANGE) {
        copy_selected_to_edit(dialog, true);
        update_entry_buttons(dialog);
      }
      break;
    case KRRES_C_VD_ENTRY:
      if (code == EN_CHANGE) update_entry_buttons(dialog);
      break;
    case KRRES_C_VD_OK:
    case IDOK:
      // OK stores before closing; Cancel and WM_CLOSE end with 0 and leave the record untouched.
      store_dialog(dialog);
      EndDialog(dialog, 1);
      break;
    case KRRES_C_VD_CANCEL:
    case IDCANCEL:
      EndDialog(dialog, 0);
      break;
    default:
      break;
  }
}

void on_key_up(HWND dialog, WPARAM key) {
  if (GetFocus() != GetDlgItem(dialog, KRRES_C_VD_ENTRY)) return;
  if (key != VK_DOWN && key != VK_UP) return;
  const int n = entry_count(dialog);
  if (n == 0) return;
  int sel = entry_selection(dialog);
  // Down with no selection picks the first entry; Up with no selection gives -2, which the range
  // check below ignores.
  sel = key == VK_DOWN ? (sel < 0 ? 0 : sel + 1) : sel - 1;
  // Moves past either end of the list are ignored.
  if (sel < 0 || sel >= n) return;
  select_entry(dialog, sel);
  copy_selected_to_edit(dialog, false);
  update_entry_buttons(dialog);
}

INT_PTR var_dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      init_dialog(dialog);
      // TRUE lets the system give the default control the focus.
      return TRUE;
    case WM_COMMAND:
      on_command(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case kMsgEnter:
      if (static_cast<int>(lparam) == KRRES_C_VD_ENTRY) add_or_change(dialog, false);
      return TRUE;
    case kMsgKeyUp:
      on_key_up(dialog, wparam);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      subclass_controls(dialog, false);
      // The property is read and freed before it is removed, so init_dialog's copy is released
      // exactly once.
      delete refer_info(dialog);
      RemovePropA(dialog, kReferProp);
      return 0;
    default:
      return 0;
  }
}

INT_PTR CALLBACK var_data_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return GuardedDialog(kVarDialogCaption, dialog, msg, wparam,
                       [&] { return var_dialog_message(dialog, msg, wparam, lparam); });
}

// After OK: a reference variable's cells (and those of every variable that
// refers to the same catalog item) follow the chosen matching; a plain one's
// become plain.
void refresh_after(HWND grid, int var, bool had_record, const VarRecord& before) {
  const VarData* v = GridItem<VarData>(grid, 1, var);
  if (!v) return;
  // A plain variable refreshes only its own row, with mode 0.
  if (v->referStatus != 1) {
    DataEditRefreshReference(grid, 0, var, 0);
    return;
  }
  // Existing cells count as changed when there was no record before, it was not a reference, or
  // the referenced catalog or variable moved; editing only the title keeps changed false, so 0 is
  // passed.
  const bool changed = !had_record || before.referStatus != 1 ||
                       before.referPartsID != v->referPartsID || before.referVarID != v->referVarID;
  // Asked on every OK of a reference variable, even an unchanged one; Cancel returns 0, the same
  // as join mode 0.
  const int mode = JoinModeDialog(grid);
  const int cat = v->referPartsID;
  // The loop includes the edited variable itself, since its referPartsID equals cat.
  for (int p = kHeaderCells; p < bxrGetRowCount(grid); ++p) {
    const VarData* other = GridItem<VarData>(grid, 1, p);
    if (other && other->referPartsID == cat) DataEditRefreshReference(grid, mode, p, changed ? 1 : 0);
  }
}

}  // namespace

int VarDataDialog(HWND window, HWND grid, int, int var_whole) {
  // A null grid, a header row or a row past the end returns 0 without opening the dialog.
  if (!grid || var_whole < kHeaderCells || var_whole >= bxrGetRowCount(grid)) return 0;
  const VarData* v = GridItem<VarData>(grid, 1, var_whole);
  const bool had_record = v != nullptr;
  // The record is copied before the dialog can change it, so refresh_after compares against the
  // old values.
  const VarRecord before = v ? RecordFromVarData(*v) : VarRecord();
  g_var_target = {grid, var_whole};
  const INT_PTR result =
      bxrBoxDialogWithParam(EditorModule(), KRRES_D_VAR_DATA, window, var_data_proc, 0);
  // Cleared so that no later message uses a stale target.
  g_var_target = {};
  if (result == 1) refresh_after(grid, var_whole, had_record, before);
  // The grid is redrawn after OK and after Cancel alike.
  bxrReDrawGrid(grid);
  return result == 1 ? 1 : 0;
}

}  // namespace kredit
