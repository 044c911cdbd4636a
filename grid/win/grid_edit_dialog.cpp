// The edit-data dialog: edits one cell's list texts, its text and whether
// the value may also be typed, and writes them back through the exported
// accessors on OK. One dialog at a time: the target lives in module-wide
// variables while it runs.
#include <string>

#include "grid_internal.h"
#include "grid_rules.h"

namespace {

// Local names for the control IDs of the edit-data template, so each handler below reads as the
// control it touches.
enum {
  ID_LIST = KRRES_C_GRIDED_LIST,
  ID_EDIT = KRRES_C_GRIDED_EDIT,
  ID_ADD = KRRES_C_GRIDED_ADD,
  ID_DELETE = KRRES_C_GRIDED_DELETE,
  ID_UP = KRRES_C_GRIDED_UP,
  ID_DOWN = KRRES_C_GRIDED_DOWN,
  ID_OK = KRRES_C_GRIDED_OK,
  ID_CANCEL = KRRES_C_GRIDED_CANCEL,
  ID_TYPABLE = KRRES_C_GRIDED_TYPABLE,
  ID_REMOVE_ALL = KRRES_C_GRIDED_REMOVE_ALL,
  ID_SORT = KRRES_C_GRIDED_SORT,
  ID_REPLACE = KRRES_C_GRIDED_REPLACE,
  ID_SORTER = KRRES_C_GRIDED_SORTER,
};

// The cell the running dialog edits. OnInit reads from it and WriteBack writes to it, and
// bxrCreateEditDataDialog sets it before the dialog opens and resets it afterwards.
struct Target {
  HWND grid = nullptr;
  int col = 0;
  int row = 0;
};
Target g_target;
// True only while DialogBoxParamA runs in bxrCreateEditDataDialog. A second request is refused
// while it is set.
bool g_running = false;

// Returns the text of item i, or an empty string when the length query fails or exceeds 65536. The
// buffer has one extra char for the terminator and is trimmed back to the text's real length.
std::string ListText(HWND list, int i) {
  LRESULT len = SendMessageA(list, LB_GETTEXTLEN, i, 0);
  if (len == LB_ERR || len < 0 || len > 65536) return std::string();
  std::string s(static_cast<size_t>(len) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
  s.resize(lstrlenA(s.c_str()));
  return s;
}

// Text longer than GRID_TEXT_MAX is cut to fit the buffer.
std::string EditText(HWND dlg) {
  char buf[GRID_TEXT_MAX + 1] = {};
  GetDlgItemTextA(dlg, ID_EDIT, buf, sizeof buf);
  return buf;
}

int Count(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, ID_LIST, LB_GETCOUNT, 0, 0)); }
int Selected(HWND dlg) {
  return static_cast<int>(SendDlgItemMessageA(dlg, ID_LIST, LB_GETCURSEL, 0, 0));
}

// GridEditDataButtons decides each button from the item count, the selection (-1 for none) and
// whether the edit box holds text. Every change to the list or the edit box ends here, so the
// buttons keep matching the state.
void SetButtons(HWND dlg) {
  GridEditButtons b = GridEditDataButtons(Count(dlg), Selected(dlg), !EditText(dlg).empty());
  EnableWindow(GetDlgItem(dlg, ID_ADD), b.add);
  EnableWindow(GetDlgItem(dlg, ID_DELETE), b.remove);
  EnableWindow(GetDlgItem(dlg, ID_REPLACE), b.replace);
  EnableWindow(GetDlgItem(dlg, ID_UP), b.up);
  EnableWindow(GetDlgItem(dlg, ID_DOWN), b.down);
  EnableWindow(GetDlgItem(dlg, ID_REMOVE_ALL), b.remove_all);
  EnableWindow(GetDlgItem(dlg, ID_SORT), b.sort);
}

// Selecting all of the copied text lets the next keystroke replace it. With no selection the edit
// box keeps what it has.
void PutSelectedIntoEdit(HWND dlg) {
  int s = Selected(dlg);
  if (s < 0) return;
  SetDlgItemTextA(dlg, ID_EDIT, ListText(GetDlgItem(dlg, ID_LIST), s).c_str());
  SendDlgItemMessageA(dlg, ID_EDIT, EM_SETSEL, 0, -1);
}

// Clamps k to the last item, so after deleting the last of 3 items, k=2 with n=2 selects item 1.
// With an empty list i is -1, LB_SETCURSEL returns LB_ERR and the edit box is left alone. A
// negative k changes no selection but still moves focus and refreshes the buttons.
void SelectItem(HWND dlg, int k) {
  SetFocus(GetDlgItem(dlg, ID_EDIT));
  if (k >= 0) {
    int n = Count(dlg);
    int i = k < n - 1 ? k : n - 1;
    if (SendDlgItemMessageA(dlg, ID_LIST, LB_SETCURSEL, i, 0) != LB_ERR) PutSelectedIntoEdit(dlg);
  }
  SetButtons(dlg);
}

void OnInit(HWND dlg) {
  HWND list = GetDlgItem(dlg, ID_LIST);
  HWND edit = GetDlgItem(dlg, ID_EDIT);
  // The list and the edit box are subclassed with the dialog as their target; WM_DESTROY undoes
  // both.
  GridLoadSubClass(list, list, dlg, 0);
  GridLoadSubClass(edit, edit, dlg, 0);
  const Target& t = g_target;
  char buf[GRID_TEXT_MAX + 1];
  // The list texts are walked from the first while a next one exists. A text that cannot be read
  // is skipped, not added.
  if (bxrCellMoveListTextFirst(t.grid, t.col, t.row)) {
    do {
      if (bxrCellGetCurListText(t.grid, t.col, t.row, buf))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
    } while (bxrCellMoveListTextNext(t.grid, t.col, t.row));
  }
  // Cleared first so that the edit box does not show the last list text if the read writes
  // nothing.
  buf[0] = 0;
  bxrGetCellText(t.grid, t.col, t.row, buf);
  SetWindowTextA(edit, buf);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  int mode = bxrGetCellEditMode(t.grid, t.col, t.row);
  // Typable is checked for every edit mode except 0 and 2.
  CheckDlgButton(dlg, ID_TYPABLE, mode != 2 && mode != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetButtons(dlg);
  // Focus last: it activates the dialog, and the dialog is complete by then.
  SetFocus(edit);
}

void Add(HWND dlg) {
  std::string text = EditText(dlg);
  if (!text.empty()) {
    // LB_ADDSTRING returns the index where the item landed, and that is the item selected.
    int i = static_cast<int>(
        SendDlgItemMessageA(dlg, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    SelectItem(dlg, i);
  } else {
    SetButtons(dlg);
  }
}

// d is -1 or +1. The item is copied to its new place and the original deleted. Moving down, with
// s=1 and n=4, the copy is inserted at 3 and item 1 deleted, so it ends at 2. Moving up, with s=2,
// the copy is inserted at 1, which pushes the original to 3, and that is the item deleted.
void MoveItem(HWND dlg, int d) {
  HWND list = GetDlgItem(dlg, ID_LIST);
  int s = Selected(dlg), n = Count(dlg);
  // Moving the top item up, the bottom item down, or with no selection only refreshes the buttons.
  if (s < 0 || s + d < 0 || s + d >= n) {
    SetButtons(dlg);
    return;
  }
  std::string text = ListText(list, s);
  if (d < 0) {
    SendMessageA(list, LB_INSERTSTRING, s - 1, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list, LB_DELETESTRING, s + 1, 0);
  } else {
    SendMessageA(list, LB_INSERTSTRING, s + 2 < n + 1 ? s + 2 : -1,
                 reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list, LB_DELETESTRING, s, 0);
  }
  SelectItem(dlg, s + d);
}

// The items are passed through the sorter list and added back to the emptied list in the order the
// sorter holds them. The sorter is emptied again afterwards.
void Sort(HWND dlg) {
  HWND list = GetDlgItem(dlg, ID_LIST), sorter = GetDlgItem(dlg, ID_SORTER);
  SendMessageA(sorter, LB_RESETCONTENT, 0, 0);
  int n = Count(dlg);
  for (int i = 0; i < n; ++i)
    SendMessageA(sorter, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListText(list, i).c_str()));
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  int m = static_cast<int>(SendMessageA(sorter, LB_GETCOUNT, 0, 0));
  std::string edit = EditText(dlg);
  int found = 0;
  for (int i = 0; i < m; ++i) {
    std::string s = ListText(sorter, i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    // found marks an item equal to the edit text, ignoring case. With no match it stays 0, the top
    // item.
    if (found == 0 && lstrcmpiA(s.c_str(), edit.c_str()) == 0) found = i;
  }
  SendMessageA(sorter, LB_RESETCONTENT, 0, 0);
  // With an empty list, -1 leaves the selection alone.
  SelectItem(dlg, m > 0 ? found : -1);
}

// Replaces the cell's list texts with the dialog's, in list order. An empty edit box keeps the
// cell's current text. The new edit mode comes from GridEditDataMode of the check state, the item
// count and the old mode.
void WriteBack(HWND dlg) {
  const Target& t = g_target;
  HWND list = GetDlgItem(dlg, ID_LIST);
  bxrClearCellText(t.grid, t.col, t.row);
  int n = Count(dlg);
  for (int i = 0; i < n; ++i) bxrAddCellText(t.grid, t.col, t.row, ListText(list, i).c_str());
  std::string text = EditText(dlg);
  if (!text.empty()) bxrSetCellText(t.grid, t.col, t.row, text.c_str());
  int old = bxrGetCellEditMode(t.grid, t.col, t.row);
  int state = static_cast<int>(IsDlgButtonChecked(dlg, ID_TYPABLE));
  bxrSetCellEditMode(t.grid, t.col, t.row, GridEditDataMode(state, n, old));
}

INT_PTR Handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  GridFaultPoint(msg);
  switch (msg) {
    case WM_INITDIALOG:
      OnInit(dlg);
      // FALSE stops the dialog manager from moving focus to its first control, since OnInit
      // already focused the edit box.
      return FALSE;
    case WM_DESTROY:
      GridUnLoadSubClass(GetDlgItem(dlg, ID_LIST));
      GridUnLoadSubClass(GetDlgItem(dlg, ID_EDIT));
      return FALSE;
    case GRID_MSG_ENTER_UP:
      // lp names the control in which Enter was released; only the edit box adds.
      if (lp == ID_EDIT) Add(dlg);
      return TRUE;
    case GRID_MSG_KEY_UP:
      if (GetFocus() == GetDlgItem(dlg, ID_EDIT)) {
        int s = Selected(dlg);
        // With no selection s is -1, so Down selects item 0. Down past the end is clamped by
        // SelectItem, and Up stops at the top item.
        if (wp == VK_DOWN) SelectItem(dlg, s + 1);
        else if (wp == VK_UP && s > 0) SelectItem(dlg, s - 1);
      }
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      switch (id) {
        case ID_ADD: Add(dlg); break;
        case ID_DELETE: {
          int s = Selected(dlg);
          if (s >= 0) {
            SendDlgItemMessageA(dlg, ID_LIST, LB_DELETESTRING, s, 0);
            // The item that followed the deleted one now sits at s; if the deleted item was the
            // last, SelectItem clamps to the new last item.
            SelectItem(dlg, s);
          } else {
            SetButtons(dlg);
          }
          break;
        }
        case ID_UP: MoveItem(dlg, -1); break;
        case ID_DOWN: MoveItem(dlg, 1); break;
        case ID_REPLACE: {
          int s = Selected(dlg);
          std::string text = EditText(dlg);
          if (s >= 0 && !text.empty()) {
            // Deleting, then inserting at s, keeps the replaced item at the same place.
            SendDlgItemMessageA(dlg, ID_LIST, LB_DELETESTRING, s, 0);
            SendDlgItemMessageA(dlg, ID_LIST, LB_INSERTSTRING, s,
                                reinterpret_cast<LPARAM>(text.c_str()));
            SelectItem(dlg, s);
          } else {
            SetButtons(dlg);
          }
          break;
        }
        case ID_REMOVE_ALL:
          SendDlgItemMessageA(dlg, ID_LIST, LB_RESETCONTENT, 0, 0);
          SetFocus(GetDlgItem(dlg, ID_EDIT));
          SetButtons(dlg);
          break;
        case ID_SORT: Sort(dlg); break;
        // Clicking the check box hands focus back to the edit box.
        case ID_TYPABLE: SetFocus(GetDlgItem(dlg, ID_EDIT)); break;
        case ID_LIST:
          if (code == LBN_SELCHANGE) {
            PutSelectedIntoEdit(dlg);
            SetButtons(dlg);
          }
          break;
        case ID_EDIT:
          if (code == EN_CHANGE) SetButtons(dlg);
          break;
        case ID_OK:
          // Written back before EndDialog, while the dialog's controls still exist. The dialog
          // result is 1.
          WriteBack(dlg);
          EndDialog(dlg, 1);
          break;
        case ID_CANCEL:
        // IDCANCEL is what the dialog manager sends for Esc and the close box.
        case IDCANCEL:
          EndDialog(dlg, 0);
          break;
        default: break;
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// An exception from Handle is shown in a message box and not passed on through the system's dialog
// code.
INT_PTR CALLBACK EditDataProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  try {
    return Handle(dlg, msg, wp, lp);
  } catch (...) {
    GridErrMsgBox(dlg, "GridEdit");
    return TRUE;
  }
}

}  // namespace

// Returns 1 after OK and 0 after cancel, or 0 when the request is refused. The dialog is modal, so
// the target stays fixed for as long as it runs.
BXRGRID_API INT_PTR bxrCreateEditDataDialog(HWND grid, int col, int row) {
  try {
    // Only a grid of this module: the dialog reads and writes its cells.
    if (!GridFromWindow(grid)) return 0;
    // One edit-data dialog at a time: a second one would overwrite the
    // target of the first.
    if (g_running) return 0;
    g_running = true;
    g_target = Target{grid, col, row};
    // The template comes from the held resource library when there is one, else from this module.
    // The hold is released only if it was taken.
    HMODULE lib = GridHoldResLibrary();
    INT_PTR r = DialogBoxParamA(lib ? lib : GridModule(), MAKEINTRESOURCEA(GRID_TEMPLATE_EDIT_DATA),
                                grid, EditDataProc, 0);
    if (lib) GridLetGoResLibrary();
    g_target = Target();
    g_running = false;
    // The grid is looked up again after the modal loop. Its editor is placed anew because the
    // cell's texts and mode may have changed, and nothing is placed when no grid is found.
    if (GridWindow* gw = GridFromWindow(grid)) GridPlaceEditor(gw);
    return r;
  } catch (...) {
    // Resets the state so that a later dialog can still open after a failure.
    g_target = Target();
    g_running = false;
    return 0;
  }
}
