// The drawing program edit window: the drawing of the current parts row and
// view in a draw view beside the list of the part's variables, the program
// as a grid below them, its toolbar and commands, and its own message loop.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxredit/bxredit.h"
#include "bxrbase/facade.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/current.h"
#include "bxrbase/vars.h"
#include "changed_flags.h"
#include "bxrlayer/drawview.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/subclass.h"
#include "bxrlayer/window_utils.h"
#include "prg_edit.h"
#include "prg_save.h"
#include "bxrlayer/shared.h"
#include "bxrlayer/readdraw.h"

namespace draw_edit_window {

using namespace kredit;

const char kClassName[] = "bxrkrEditDrawWinClass";
// Messages the grid sends to this window, dispatched in handle().
constexpr UINT kGridRightUp = 1129, kGridCellMoved = 2025, kGridChanged = 2026, kGridEnter = 2027,
               kGridDoubleClick = 2029;

// One drawing program edit window per process.
struct PrgEdit {
  HWND window = nullptr;
  HWND owner = nullptr;
  HWND grid = nullptr;
  HWND view = nullptr;
  HWND list = nullptr;
  HWND toolbar = nullptr;
  // The line marked by Copy or Cut; mode 0 means nothing is marked.
  CopySource copy;
  ToolTipBuffers tips;
};
// The single window's state; bxrCreateDrawEditWindow resets it before opening and on_destroy
// resets it after closing.
PrgEdit g;

struct Button {
  int image;
  int command;
};
// An image of -1 marks a separator; the thirteen entries fill buttons[13] exactly.
const Button kButtons[] = {
    {0, KRRES_CMD_ED_CLOSE},        {1, KRRES_CMD_ED_SAVE},          {-1, 0},
    {2, KRRES_CMD_PE_RUN},          {3, KRRES_CMD_PE_STEP},          {-1, 0},
    {4, KRRES_CMD_ED_CUT},          {5, KRRES_CMD_ED_COPY},          {6, KRRES_CMD_ED_PASTE},
    {7, KRRES_CMD_ED_INSERT_PASTE}, {8, KRRES_CMD_ED_INSERT_BEFORE}, {9, KRRES_CMD_ED_INSERT_AFTER},
    {10, KRRES_CMD_ED_DELETE},
};

HWND create_toolbar(HWND window) {
  TBBUTTON buttons[13] = {};
  int n = 0;
  for (const Button& b : kButtons) {
    buttons[n].iBitmap = b.image < 0 ? 0 : b.image;
    buttons[n].idCommand = b.command;
    buttons[n].fsState = TBSTATE_ENABLED;
    buttons[n].fsStyle = b.image < 0 ? BTNS_SEP : BTNS_BUTTON;
    ++n;
  }
  return CreateEditorToolbar(window, 0, 13, buttons, n);
}

void place(HWND child, const PrgRect& r) {
  if (child) MoveWindow(child, r.x, r.y, r.width, r.height, TRUE);
}

void layout(HWND window) {
  // The toolbar is autosized first, so its client height, read below, is current for
  // PrgEditLayout.
  if (g.toolbar) SendMessageA(g.toolbar, TB_AUTOSIZE, 0, 0);
  // Before the grid exists, nothing is placed.
  if (!g.grid) return;
  RECT client, bar = {};
  GetClientRect(window, &client);
  if (g.toolbar) GetClientRect(g.toolbar, &bar);
  const PrgLayout l = PrgEditLayout(client.right, client.bottom, bar.bottom);
  place(g.list, l.list);
  place(g.view, l.view);
  place(g.grid, l.grid);
}

// One item per variable: its name and its value in the current drawing.
void fill_var_list() {
  if (!g.list) return;
  SendMessageA(g.list, LB_RESETCONTENT, 0, 0);
  bxrcurrentdb* db = bxrGetCurrentDB();
  DrawData* dd = PrgCurrentDraw();
  if (!db || !dd) return;
  for (int v = 0; v < db->data.varCount; ++v) {
    const char* name = db->data.vars[v].name;
    char value[1024] = {};
    // A variable without a name gets an empty value.
    if (name) bxrGetVarValue(&dd->current, name, value, sizeof value);
    SendMessageA(g.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(VarListItem(name, value).c_str()));
  }
}

// Paste commands are enabled only while a copy source is marked.
void update_paste_state() { EnablePasteCommands(g.window, g.copy.mode != 0); }

int on_create(HWND window) {
  g.window = window;
  ResetCopySource(nullptr, &g.copy);
  bxrInitCommonControls();
  g.toolbar = create_toolbar(window);
  g.grid = bxrCreateGrid(window, KRGetCurLangID());
  if (!g.grid) {
    // Without a grid the owner is neither hidden nor shown again.
    g.owner = nullptr;
    // Returning 0 still lets the window be created, just without its children.
    return 0;
  }
  g.view = BxrCreatDrawDlgByMode(window, 62);
  g.list = CreateWindowExA(0, "LISTBOX", "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                               LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE,
                           0, 0, 0, 0, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_PE_VARLIST)),
                           EditorModule(), nullptr);
  // The list forwards nothing: it is no owner of its own messages (a help
  // request sent back to itself would never end).
  if (g.list) BxrLoadSubClass(g.list, reinterpret_cast<LONG_PTR>(g.list), nullptr, 0);
  layout(window);
  BxrReadEleFromDataBase(g.view, 0, 0, 1, 0.0, 0);
  PrgGridFill(g.grid);
  // The freshly filled grid starts as unchanged, so the fill itself raises no save question on
  // close.
  SetPrgChanged(0);
  fill_var_list();
  // The owner is hidden only once the window is set up, and on_destroy shows it again.
  if (g.owner) ShowWindow(g.owner, SW_HIDE);
  update_paste_state();
  return 0;
}

void on_destroy(HWND window) {
  // Clears any copy mark while the grid still exists.
  ResetCopySource(g.grid, &g.copy);
  if (g.list) BxrUnLoadSubClass(g.list);
  // The view's draw data is keyed by its handle value.
  if (g.view) bxrgDelDrawDataByID(reinterpret_cast<uint64_t>(g.view));
  if (g.owner) ShowWindow(g.owner, SW_SHOWNORMAL);
  CloseFindDialog();
  // State goes back to its defaults, so a later window starts clean.
  g = PrgEdit();
  DestroyWindowMenu(window);
  // Ends the window's own message loop.
  PostQuitMessage(0);
}

// The grid's current column index is the program line; current_whole adds kPrgHeaderLines to give
// the index that the copy commands take.
int current_line() { return bxrGetCurrentCellColIndex(g.grid); }
int current_whole() { return current_line() + kPrgHeaderLines; }

void mark(int mode) {
  // Mode 1 is a copy and 2 a cut; the source is kept by its whole index.
  g.copy = {mode, current_whole()};
  bxrSetCurrentCopyCellIndex(g.grid, 1, current_line());
}

// The source replaces the current line; a cut source goes, and the jump
// targets behind it follow it.
void paste() {
  const CopySource source = g.copy;
  if (source.mode == 0) return;
  const int done = bxrGridColLineCopy(g.grid, source.mode, source.index, current_whole());
  // After a successful cut, the lines behind the source's old line are renumbered down by one.
  if (source.mode == 2 && done) PrgGridRenumber(g.grid, -1, source.index - kPrgHeaderLines);
  PrgGridRefreshCurrent(g.view, g.grid);
  // A cut source is cleared after one paste; a copy source stays for further pastes.
  if (source.mode == 2) ResetCopySource(g.grid, &g.copy);
}

void insert(int after) {
  // after is 1 to insert after the current line and 0 before it; a successful insert renumbers
  // from the current line up by one.
  if (bxrGridColInsertCmd(g.grid, after)) PrgGridRenumber(g.grid, +1, current_line());
}

void insert_and_paste() {
  if (g.copy.mode == 0) return;
  const int at = current_whole();
  insert(0);
  // The blank line goes in before the current one, so a source at or below it moves down one: a
  // current whole index of 5 and a source of 7 make the source 8.
  if (g.copy.index >= at) {
    ++g.copy.index;
    bxrSetCurrentCopyCellIndex(g.grid, 1, g.copy.index - kPrgHeaderLines);
  }
  paste();
}

void run_all() {
  // Runs every line, then redraws the view.
  PrgGridRun(g.view, g.grid, PrgGridLineCount(g.grid));
  bxrdrawele(1, g.view);
}

void on_command(HWND window, int id) {
  switch (id) {
    case KRRES_CMD_ED_CLOSE:
      SendMessageA(window, WM_CLOSE, 0, 0);
      return;
    case KRRES_CMD_ED_SAVE: {
      // The grid handle is copied into the lambda, so the save reads the program from this grid
      // when it runs.
      HWND grid = g.grid;
      PrgSaveCommand(window, [window, grid] { return PrgSectionSave(window, grid, PrgGridProgramLines(grid)); });
      break;
    }
    case KRRES_CMD_ED_COPY:
    case KRRES_CMD_ED_CUT:
      mark(id == KRRES_CMD_ED_COPY ? 1 : 2);
      break;
    case KRRES_CMD_ED_PASTE:
      paste();
      break;
    case KRRES_CMD_ED_DELETE: {
      const int line = current_line();
      if (bxrGridColDelCmd(g.grid)) PrgGridRenumber(g.grid, -1, line);
      PrgGridRefreshCurrent(g.view, g.grid);
      ResetCopySource(g.grid, &g.copy);
      break;
    }
    case KRRES_CMD_ED_INSERT_AFTER:
    case KRRES_CMD_ED_INSERT_BEFORE:
      insert(id == KRRES_CMD_ED_INSERT_AFTER ? 1 : 0);
      PrgGridRefreshCurrent(g.view, g.grid);
      ResetCopySource(g.grid, &g.copy);
      break;
    case KRRES_CMD_ED_INSERT_PASTE:
      insert_and_paste();
      break;
    case KRRES_CMD_ED_FIND:
      OpenFindDialog(window);
      break;
    case KRRES_CMD_ED_FIND_NEXT:
      FindNextInGrid(window, g.grid);
      break;
    case KRRES_CMD_PE_RUN:
      run_all();
      break;
    case KRRES_CMD_PE_STEP:
      PrgGridStep(g.view, g.grid);
      break;
    default:
      break;
  }
  // Every command ends by updating the paste buttons, since marks may have been set or cleared.
  update_paste_state();
}

LRESULT on_notify(HWND window, LPARAM lparam) {
  // Tooltip requests answered for the grid stop here; all others go to the default procedure.
  if (AnswerToolTip(window, g.grid, lparam, 1, &g.tips)) return 0;
  return DefWindowProcA(window, WM_NOTIFY, 0, lparam);
}

void on_cell_moved(LPARAM lparam) {
  // The low word of lparam carries the previous line.
  const int line = current_line(), previous = LOWORD(lparam);
  PrgGridShowCurrent(g.grid);
  bxrReDrawTitleGrid(g.grid, kPrgTitleLine);
  bxrReDrawTitleGrid(g.grid, kPrgValueLine);
  PrgGridMarkStep(g.grid, g.view, line, previous);
  ExCmdEvent(g.grid, EXCMD_CELL_MOVED, (static_cast<unsigned>(line) << 16) + static_cast<unsigned>(previous),
             reinterpret_cast<INT_PTR>(g.view), PrgCurrentDraw());
}

void on_step_selected(int step) {
  const int previous = current_line();
  // Moves to the step's line while keeping the current row index.
  bxrSetCurrentCellIndex(g.grid, step, bxrGetCurrentCellRowIndex(g.grid));
  bxrShowCurrentCell(g.grid);
  PrgGridMarkStep(g.grid, g.view, step, previous);
  // Focus then goes to the draw view.
  if (g.view) SetFocus(g.view);
}

LRESULT handle(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return on_create(window);
    case WM_SIZE:
      layout(window);
      return 0;
    case WM_CLOSE: {
      HWND grid = g.grid;
      // The window is destroyed only when the close query allows it; Cancel keeps it open.
      if (PrgQuerySaveOnClose(window, [window, grid] {
            return PrgSectionSave(window, grid, PrgGridProgramLines(grid));
          }))
        DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      on_destroy(window);
      return 0;
    case WM_DRAWITEM:
      DrawListList(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      // Owner-drawn items of the variable list are drawn by DrawListList; TRUE reports the message
      // as handled.
      return TRUE;
    case WM_NOTIFY:
      return on_notify(window, lparam);
    case WM_COMMAND:
      on_command(window, LOWORD(wparam));
      return 0;
    case kGridRightUp:
      ShowEditPopupMenu(window);
      PrgGridRefreshCurrent(g.view, g.grid);
      update_paste_state();
      return 0;
    case kGridCellMoved:
      on_cell_moved(lparam);
      return 0;
    case kGridChanged:
      // Any edit in the grid marks the program as changed.
      SetPrgChanged(1);
      return 0;
    case kGridEnter:
      // Passes the low and high words of lparam on to the line edit.
      PrgGridEditLine(g.grid, g.view, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case kGridDoubleClick:
      // Only double clicks in the grid body raise the event, carrying the current line.
      if (lparam == GRID_BLOCK_BODY)
        ExCmdEvent(g.grid, EXCMD_BODY_DBLCLK, static_cast<unsigned>(current_line()), 0, nullptr);
      return 0;
    case BXRM_PRGSTEP_SELECTED:
      on_step_selected(static_cast<int>(lparam));
      return 0;
    default:
      // Find dialog messages are answered here before the default procedure.
      if (AnswerFindMessage(msg, g.grid, lparam)) return 0;
      return DefWindowProcA(window, msg, wparam, lparam);
  }
}

// A fault as the tests make it: in the window procedure's next command.
bool g_fault_next = false;

LRESULT CALLBACK DrawEditWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Every message runs under the guard with caption PrgEdit; g_fault_next lets a test make the
  // next command throw.
  return GuardedWindowCall(window, msg, "PrgEdit", &g_fault_next,
                           [&] { return handle(window, msg, wparam, lparam); });
}

}  // namespace draw_edit_window

namespace kredit {
// The window's children and a fault in its next command (tests only).
HWND PrgEditGridForTest() { return draw_edit_window::g.grid; }
HWND PrgEditViewForTest() { return draw_edit_window::g.view; }
HWND PrgEditListForTest() { return draw_edit_window::g.list; }
void PrgEditFaultForTest() { draw_edit_window::g_fault_next = true; }
}  // namespace kredit

extern "C" int bxrCreateDrawEditWindow(HWND owner, const char* title, const char* data_file,
                                       const char* section, const char* ex_section) {
  using namespace draw_edit_window;
  EditorWindowRun run;
  run.className = kClassName;
  run.menuID = KRRES_M_PRG_EDIT;
  run.titleID = KRRES_S_PE_TITLE;
  run.proc = DrawEditWndProc;
  run.faultCaption = "PrgEdit";
  run.prepare = [owner, ex_section] {
    // State is reset and the owner stored before the window exists, so on_create can hide it; the
    // ex command library is loaded with ex_section.
    g = PrgEdit();
    g.owner = owner;
    ExCmdLibLoad(ex_section);
  };
  // After opening, the view is drawn and given focus.
  run.opened = [](HWND) {
    if (g.view) {
      bxrdrawele(1, g.view);
      SetFocus(g.view);
    }
  };
  // The library is freed when the run ends.
  run.finish = [] { ExCmdLibFree(); };
  // Returns whatever RunEditorWindow returns.
  return RunEditorWindow(run, owner, title, data_file, section);
}
