// The data edit window: the variables and parts rows of the current parts
// data in one grid, its toolbar and commands, and its own message loop.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxredit/bxredit.h"
#include "bxrgrid/bxrgrid.h"
#include "changed_flags.h"
#include "editor_dialogs.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/colors.h"
#include "records.h"
#include "bxrlayer/shared.h"

namespace data_edit_window {

using namespace kredit;

const char kClassName[] = "bxrkrEditDataWinClass";
// Private message numbers handled in handle(): the mouse-ups refresh the paste state, a change
// sets the changed flag, and a double click opens a dialog.
constexpr UINT kGridLeftUp = 1128, kGridRightUp = 1129, kGridChanged = 2026, kGridDoubleClick = 2029;
// Sent to the grid by the Edit command.
constexpr UINT kGridEdit = 1130;

// One data edit window per process.
struct DataEdit {
  HWND window = nullptr;
  HWND grid = nullptr;
  HWND owner = nullptr;
  HWND toolbar = nullptr;
  // Copy or cut marks, one for variables and one for parts rows: mode 0 none, 1 copy, 2 cut, each
  // with a whole-grid index.
  CopySource vars, rows;
  ToolTipBuffers tips;
};
DataEdit g;
// The pressed view buttons, kept from one window to the next.
bool g_views[8] = {true};

struct Button {
  int image;
  int command;
  BYTE style;
};
// 13 entries, which together with the 8 view buttons fill the 21 slots of create_toolbar.
const Button kButtons[] = {
    {0, KRRES_CMD_ED_CLOSE, BTNS_BUTTON},         {1, KRRES_CMD_ED_SAVE, BTNS_BUTTON},
    {0, 0, BTNS_SEP},                              {19, KRRES_CMD_ED_EDIT, BTNS_BUTTON},
    {0, 0, BTNS_SEP},                              {4, KRRES_CMD_ED_CUT, BTNS_BUTTON},
    {5, KRRES_CMD_ED_COPY, BTNS_BUTTON},          {6, KRRES_CMD_ED_PASTE, BTNS_BUTTON},
    {7, KRRES_CMD_ED_INSERT_PASTE, BTNS_BUTTON},  {8, KRRES_CMD_ED_INSERT_BEFORE, BTNS_BUTTON},
    {9, KRRES_CMD_ED_INSERT_AFTER, BTNS_BUTTON},  {10, KRRES_CMD_ED_DELETE, BTNS_BUTTON},
    {0, 0, BTNS_SEP},
};

// The current cell's block decides which kind a command works on: the top header means variables,
// and any other block means parts rows.
bool vars_kind() { return bxrGetCurrentCellBlockType(g.grid) == GRID_BLOCK_TOP_HEADER; }
CopySource& mark_of_kind() { return vars_kind() ? g.vars : g.rows; }

// Whole-grid index of the current variable (position) or parts row (line).
int current_var() { return bxrGetCurrentCellRowIndex(g.grid) + kHeaderCells; }
// The grid's column index counts parts lines and its row index counts variable positions; the
// header offsets turn them into whole-grid indexes.
int current_row() { return bxrGetCurrentCellColIndex(g.grid) + kHeaderLines; }

// Paste commands are enabled only while the current kind has a mark.
void update_paste_state() { EnablePasteCommands(g.window, mark_of_kind().mode != 0); }

// The pressed view buttons from the data's default views (a loaded record
// only; otherwise those of the previous window stay).
void set_view_buttons() {
  const bxrcurrentdb* db = bxrGetCurrentDB();
  // Without a loaded record, the views of the previous window stay.
  if (!db || !db->data.loaded) return;
  for (int v = 0; v < 8; ++v) g_views[v] = db->data.defaultViews.viewFlags[v] != 0;
}

HWND create_toolbar(HWND window) {
  TBBUTTON buttons[21] = {};
  int n = 0;
  for (const Button& b : kButtons) {
    buttons[n].iBitmap = b.image;
    buttons[n].idCommand = b.command;
    buttons[n].fsState = TBSTATE_ENABLED;
    buttons[n].fsStyle = b.style;
    ++n;
  }
  for (int v = 0; v < 8; ++v, ++n) {
    buttons[n].iBitmap = 11 + v;
    buttons[n].idCommand = KRRES_CMD_ED_VIEW_0 + v;
    // Each view button starts pressed as g_views says, so on_create runs set_view_buttons before
    // building the toolbar.
    buttons[n].fsState = static_cast<BYTE>(TBSTATE_ENABLED | (g_views[v] ? TBSTATE_CHECKED : 0));
    buttons[n].fsStyle = BTNS_CHECK;
  }
  return CreateEditorToolbar(window, TBSTYLE_FLAT, 20, buttons, n);
}

void layout(HWND window) {
  if (g.toolbar) SendMessageA(g.toolbar, TB_AUTOSIZE, 0, 0);
  if (!g.grid) return;
  RECT client, bar = {};
  GetClientRect(window, &client);
  if (g.toolbar) GetClientRect(g.toolbar, &bar);
  // The grid sits 5 pixels under the toolbar; std::abs keeps the height positive when the client
  // area is shorter, e.g. a bottom of 30 with y at 40 gives 10.
  const int y = bar.bottom + 5;
  MoveWindow(g.grid, 0, y, client.right, std::abs(client.bottom - y), TRUE);
}

void load_grid() {
  const bxrcurrentdb* db = bxrGetCurrentDB();
  // Without a current database, LoadTable gets nullptr.
  FillGrid(g.grid, LoadTable(db ? &db->data : nullptr), KRGetCurLangID());
  bxrSetColCellsEditMode(g.grid, 1, GRID_EDIT_BOX);
  bxrSetRowCellsEditMode(g.grid, 1, GRID_EDIT_BOX);
  // Filling the grid is not an edit, so the changed flag is cleared afterwards.
  SetDataChanged(0);
}

int on_create(HWND window) {
  g.window = window;
  // No grid exists yet, so the marks are reset against nullptr.
  ResetCopySource(nullptr, &g.vars);
  ResetCopySource(nullptr, &g.rows);
  bxrInitCommonControls();
  set_view_buttons();
  g.toolbar = create_toolbar(window);
  g.grid = bxrCreateGrid(window, KRGetCurLangID());
  if (!g.grid) {
    // Without a grid the owner is neither hidden nor shown again.
    g.owner = nullptr;
    return 0;
  }
  load_grid();
  layout(window);
  // The owner stays hidden while this window is open and is shown again by on_destroy.
  if (g.owner) ShowWindow(g.owner, SW_HIDE);
  update_paste_state();
  return 0;
}

void on_destroy(HWND window) {
  ResetCopySource(g.grid, &g.vars);
  ResetCopySource(g.grid, &g.rows);
  // Saves the view buttons' states for the next window.
  for (int v = 0; v < 8 && g.toolbar; ++v)
    g_views[v] = SendMessageA(g.toolbar, TB_ISBUTTONCHECKED, KRRES_CMD_ED_VIEW_0 + v, 0) != 0;
  if (g.owner) ShowWindow(g.owner, SW_SHOWNORMAL);
  CloseFindDialog();
  g.grid = nullptr;
  g.owner = nullptr;
  g.toolbar = nullptr;
  DestroyWindowMenu(window);
  // Ends the window's own message loop.
  PostQuitMessage(0);
}

// Marks the current variable or parts row as the source of a later paste.
void mark(int mode) {
  if (vars_kind()) {
    g.vars = {mode, current_var()};
    // The grid takes grid-relative indexes, with 2 selecting the variables' mark.
    bxrSetCurrentCopyCellIndex(g.grid, 2, g.vars.index - kHeaderCells);
  } else {
    // current_row is below kHeaderLines only when the grid has no current line, and then nothing
    // is marked.
    if (current_row() < kHeaderLines) return;
    g.rows = {mode, current_row()};
    bxrSetCurrentCopyCellIndex(g.grid, 1, g.rows.index - kHeaderLines);
  }
}

void paste() {
  if (vars_kind()) {
    const CopySource source = g.vars;
    if (source.mode == 0) return;
    const int target = current_var();
    if (!bxrGridRowLineCopy(g.grid, source.mode, source.index, target)) return;
    // A cut source is used up by its paste, so the mark is reset.
    if (source.mode == 2) {
      ResetCopySource(g.grid, &g.vars);
    } else if (bxrGetCellItemDataSize(g.grid, 1, target) == static_cast<int>(sizeof(VarData))) {
      // A copy is a new variable: it gets its own ID when next needed.
      static_cast<VarData*>(bxrGetCellpItemData(g.grid, 1, target))->id = -1;
    }
    return;
  }
  const CopySource source = g.rows;
  const int target = current_row();
  if (source.mode == 0 || target < kHeaderLines) return;
  const auto attr = [&](int line) -> PartsDataAttr* {
    if (bxrGetCellItemDataSize(g.grid, line, 1) != static_cast<int>(sizeof(PartsDataAttr)))
      return nullptr;
    return static_cast<PartsDataAttr*>(bxrGetCellpItemData(g.grid, line, 1));
  };
  const PartsDataAttr* own = attr(target);
  // The target's parts ID before the copy overwrites it, or 0 when the target has no block.
  const int kept_id = own ? own->partsID : 0;
  if (!bxrGridColLineCopy(g.grid, source.mode, source.index, target)) return;
  if (source.mode == 2) {
    ResetCopySource(g.grid, &g.rows);
  } else if (PartsDataAttr* copied = attr(target)) {
    // The pasted copy keeps the identity of the row it replaced.
    bxrcurrentdb* db = bxrGetCurrentDB();
    // With no ID to keep, a new one comes from the core.
    copied->partsID = kept_id ? kept_id : bxrGetDataNewID(db ? &db->data : nullptr);
  }
}

void insert(bool after) {
  if (vars_kind())
    bxrGridRowInsertCmd(g.grid, after ? 1 : 0, 1);
  else
    bxrGridColInsertCmd(g.grid, after ? 1 : 0);
}

void insert_and_paste() {
  const bool vars = vars_kind();
  CopySource& source = vars ? g.vars : g.rows;
  if (source.mode == 0) return;
  const int at = vars ? current_var() : current_row();
  insert(false);
  // Inserting before the current item shifts a source at or after it down by one; e.g. a source at
  // 5 with the insert at 3 moves to 6, and the copy marker moves with it.
  if (source.index >= at) {
    ++source.index;
    if (vars)
      bxrSetCurrentCopyCellIndex(g.grid, 2, source.index - kHeaderCells);
    else
      bxrSetCurrentCopyCellIndex(g.grid, 1, source.index - kHeaderLines);
  }
  paste();
}

void fill_current_value() {
  const int lines = bxrGetCellColCount(g.grid), positions = bxrGetCellRowCount(g.grid);
  const int line = bxrGetCurrentCellColIndex(g.grid), pos = bxrGetCurrentCellRowIndex(g.grid);
  // Nothing is filled without a current cell inside the grid.
  if (lines <= 0 || positions <= 0 || line < 0 || line >= lines || pos < 0 || pos >= positions)
    return;
  const int var = pos + kHeaderCells;
  char text[1024] = {};
  bxrGetCellText(g.grid, line + kHeaderLines, var, text);
  const auto* record = bxrGetCellItemDataSize(g.grid, 1, var) == static_cast<int>(sizeof(VarData))
                           ? static_cast<const VarData*>(bxrGetCellpItemData(g.grid, 1, var))
                           : nullptr;
  const bool refers = record && record->referStatus == 1;
  bool have_id = false;
  int refer_id = 0;
  // For a reference variable the cell's item data holds an int, which is copied along with the
  // text so every line refers to the same row.
  if (refers && bxrGetCellItemDataSize(g.grid, line + kHeaderLines, var) == sizeof(int)) {
    refer_id = *static_cast<const int*>(bxrGetCellpItemData(g.grid, line + kHeaderLines, var));
    have_id = true;
  }
  // Asks with the 1-based position and the text; any answer but Yes cancels.
  if (KRResBoxMessageByID(g.grid, KRRES_S_ED_FILL_ASK, KRRES_S_ED_QUESTION,
                          MB_YESNO | MB_ICONQUESTION, pos + 1, text) != IDYES)
    return;
  bool set = false;
  for (int l = kHeaderLines; l < bxrGetColCount(g.grid); ++l) {
    // The call stands first so it runs on every line; set becomes true if any line was set.
    set = bxrSetCellText(g.grid, l, var, text) || set;
    if (have_id) bxrSetCellItemData(g.grid, l, var, &refer_id, sizeof refer_id, nullptr);
  }
  if (set) SetDataChanged(1);
  bxrReDrawGrid(g.grid);
}

void on_double_click(HWND window, LPARAM block) {
  switch (block) {
    case GRID_BLOCK_LINE_HEADERS:
      PartsRowDialog(window, g.grid, current_row(), 1);
      break;
    case GRID_BLOCK_TOP_HEADER:
      // Only a dialog that reports a change marks the data changed.
      if (VarDataDialog(window, g.grid, 1, current_var())) SetDataChanged(1);
      break;
    case GRID_BLOCK_BODY: {
      const int var = current_var();
      const auto* record =
          bxrGetCellItemDataSize(g.grid, 1, var) == static_cast<int>(sizeof(VarData))
              ? static_cast<const VarData*>(bxrGetCellpItemData(g.grid, 1, var))
              : nullptr;
      // A reference variable's value is chosen from rows instead of being typed.
      if (record && record->referStatus == 1) {
        if (DataEditChooseReferRow(window, g.grid)) SetDataChanged(1);
      } else if (bxrCreateEditDataDialog(g.grid, current_row(), var)) {
        SetDataChanged(1);
      }
      break;
    }
    default:
      break;
  }
}

void on_command(HWND window, int id, LPARAM from) {
  switch (id) {
    case KRRES_CMD_ED_CLOSE:
      // Goes through WM_CLOSE so that the save query runs first.
      SendMessageA(window, WM_CLOSE, 0, 0);
      return;
    case KRRES_CMD_ED_SAVE:
      DataSaveCommand(window, g.grid);
      return;
    case KRRES_CMD_ED_COPY:
    case KRRES_CMD_ED_CUT:
      mark(id == KRRES_CMD_ED_COPY ? 1 : 2);
      break;
    case KRRES_CMD_ED_PASTE:
      paste();
      break;
    case KRRES_CMD_ED_DELETE:
      if (vars_kind()) {
        bxrGridRowDelCmd(g.grid);
        // The mark of the kind deleted from is dropped.
        ResetCopySource(g.grid, &g.vars);
      } else {
        bxrGridColDelCmd(g.grid);
        ResetCopySource(g.grid, &g.rows);
      }
      break;
    case KRRES_CMD_ED_INSERT_AFTER:
    case KRRES_CMD_ED_INSERT_BEFORE: {
      // Taken before the insert, while the current cell still tells the kind.
      CopySource& source = mark_of_kind();
      insert(id == KRRES_CMD_ED_INSERT_AFTER);
      ResetCopySource(g.grid, &source);
      break;
    }
    case KRRES_CMD_ED_INSERT_PASTE:
      insert_and_paste();
      break;
    case KRRES_CMD_ED_EDIT:
      SendMessageA(g.grid, kGridEdit, 0, 0);
      return;
    case KRRES_CMD_ED_FILL:
      fill_current_value();
      return;
    case KRRES_CMD_ED_FIND:
      OpenFindDialog(window);
      return;
    case KRRES_CMD_ED_FIND_NEXT:
      FindNextInGrid(window, g.grid);
      return;
    case KRRES_CMD_ED_COPY_TABLE:
      CopyGridToClipboard(g.grid);
      return;
    default:
      // The eight view commands; any toggle counts as a change to the data.
      if (id >= KRRES_CMD_ED_VIEW_0 && id < KRRES_CMD_ED_VIEW_0 + 8) {
        // The toolbar toggles its own button; the menu item toggles it here.
        if (g.toolbar && reinterpret_cast<HWND>(from) != g.toolbar) {
          const bool on = SendMessageA(g.toolbar, TB_ISBUTTONCHECKED, id, 0) != 0;
          SendMessageA(g.toolbar, TB_CHECKBUTTON, id, MAKELPARAM(on ? FALSE : TRUE, 0));
        }
        SetDataChanged(1);
      }
      return;
  }
  // Commands that break out of the switch refresh the paste commands' state; those that return
  // leave it as it is.
  update_paste_state();
}

LRESULT on_notify(HWND window, LPARAM lparam) {
  if (AnswerToolTip(window, g.grid, lparam, 0, &g.tips)) return 0;
  return DefWindowProcA(window, WM_NOTIFY, 0, lparam);
}

LRESULT handle(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return on_create(window);
    case WM_SIZE:
      layout(window);
      return 0;
    case WM_SETFOCUS:
      if (g.grid) SetFocus(g.grid);
      return 0;
    case WM_CLOSE:
      // The window is destroyed only when DataQuerySaveOnClose returns true.
      if (DataQuerySaveOnClose(window, g.grid)) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      on_destroy(window);
      return 0;
    case WM_NOTIFY:
      return on_notify(window, lparam);
    case WM_COMMAND:
      on_command(window, LOWORD(wparam), lparam);
      return 0;
    case kGridLeftUp:
      update_paste_state();
      return 0;
    case kGridRightUp:
      update_paste_state();
      ShowEditPopupMenu(window);
      return 0;
    case kGridChanged:
      SetDataChanged(1);
      return 0;
    case kGridDoubleClick:
      on_double_click(window, lparam);
      return 0;
    default:
      // Find-dialog messages are answered here before default handling.
      if (AnswerFindMessage(msg, g.grid, lparam)) return 0;
      return DefWindowProcA(window, msg, wparam, lparam);
  }
}

// Faults as the tests make them (see DataEditFaultForTest): in the window
// procedure's next command, or while the window is being set up.
bool g_fault_next = false;
bool g_fault_setup = false;

// Every message goes through GuardedWindowCall with the caption Data_Edit and the next-command
// fault flag.
LRESULT CALLBACK DataEditWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  return GuardedWindowCall(window, msg, "Data_Edit", &g_fault_next,
                           [&] { return handle(window, msg, wparam, lparam); });
}

}  // namespace data_edit_window

namespace kredit {
// Makes the window procedure fail on its next command, or with `setup` the
// next window fail after its creation (tests only).
void DataEditFaultForTest(bool setup) {
  (setup ? data_edit_window::g_fault_setup : data_edit_window::g_fault_next) = true;
}
// The grid of the open window, or nullptr once it has been destroyed.
HWND DataEditGridForTest() { return data_edit_window::g.grid; }
}  // namespace kredit

extern "C" int bxrCreateDataEditWindow(HWND owner, const char* title, const char* data_file,
                                       const char* section) {
  using namespace data_edit_window;
  EditorWindowRun run;
  run.className = kClassName;
  run.menuID = KRRES_M_DATA_EDIT;
  run.titleID = KRRES_S_ED_DATA_TITLE;
  run.proc = DataEditWndProc;
  run.faultCaption = "DataEdit";
  // Runs before the window is created, so on_create finds a fresh state and the owner to hide.
  run.prepare = [owner] {
    g = DataEdit();
    g.owner = owner;
  };
  run.opened = [](HWND) {
    // The flag is cleared before throwing, so only one window fails.
    if (g_fault_setup) {
      g_fault_setup = false;
      throw std::runtime_error("fault");
    }
  };
  return RunEditorWindow(run, owner, title, data_file, section);
}
