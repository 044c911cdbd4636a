// The variable grid window (template 193): a grid control with a line per
// visible variable of the part shown, the chain of referred-part levels that
// the user opened by double clicks, the buttons that open a referred part in
// the catalog, emphasise it in the draw view and go back one level, and the
// context menu that copies the parts information.
#include <windows.h>

#include <memory>
#include <vector>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrgrid/bxrgrid.h"
#include "catalog_tree.h"
#include "draw_view.h"
#include "grid_cells.h"
#include "grid_window_internal.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "kr_handle_table.h"
#include "proc_guard.h"

namespace {

constexpr const char* kRecordProp = "SUBDATAWIN_HGRIDWND";
constexpr UINT_PTR kEmphasisTimer = 1000;
constexpr int kOpen = KRRES_C_VARGRID_OPEN;
constexpr int kEmphasis = KRRES_C_VARGRID_EMPHASIS;
constexpr int kBack = KRRES_C_VARGRID_BACK;
constexpr int kCopyInfoCommand = 100;

struct GridWinRecord {
  int cur_db = 0;            // 0: the main part; else the referred part shown
  HWND grid = nullptr;       // the grid control
  std::vector<int> chain;    // the levels opened, the first being 0
};

// The records of this process's grid windows. The property publishes each
// record; the table answers the lookups of every message.
kr::HandleTable<GridWinRecord> g_grid_win_records;

GridWinRecord* record_of(HWND window) {
  return window && IsWindow(window) ? g_grid_win_records.Get(window) : nullptr;
}

HWND draw_view() {
  HWND view = bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle());
  return view ? view : krbrowser::CurrentDrawView().GetHandle();
}

// Makes the part the grid shows the core's active data.
void activate_chain(GridWinRecord* r) {
  bxrSetActiveDB(0);
  for (int id : r->chain) {
    bxrSetActiveDB(id);
    r->cur_db = id;
  }
}

void activate_main() { bxrSetActiveDB(0); }

// The line of the current cell, 0 when there is none.
int current_line(GridWinRecord* r) {
  const int line = bxrGetCurrentCellColIndex(r->grid);
  return line < 0 ? 0 : line;
}

// The variable of the current line in the active data, -1 for none.
int current_var(GridWinRecord* r) { return bxr_GetVarIndexByOpShowIndex(current_line(r)); }

bool is_reference_line(GridWinRecord* r, int var) {
  return var >= 0 && krvargrid::IsWholePartReference(var) &&
         bxrGetCellSubCellStatus(r->grid, current_line(r), krvargrid::kTitleCell) != 0;
}

bool buttons_shown(HWND window) {
  return (GetWindowLongPtrA(GetDlgItem(window, kOpen), GWL_STYLE) & WS_VISIBLE) != 0;
}

void layout_grid_window(HWND window) {
  GridWinRecord* r = record_of(window);
  if (!r) return;
  RECT c;
  GetClientRect(window, &c);
  const krvargrid::WindowLayout l = krvargrid::LayoutWindow(c.right - c.left, c.bottom - c.top,
                                                            buttons_shown(window));
  auto place = [&](HWND control, const krvargrid::Box& b) {
    if (control) krlayer::PlaceWindow(control, b.x, b.y, b.w, b.h);
  };
  place(r->grid, l.grid);
  place(GetDlgItem(window, kOpen), l.open);
  place(GetDlgItem(window, kEmphasis), l.emphasis);
  place(GetDlgItem(window, kBack), l.back);
}

// Buttons 3 and 1205 for the current line and level (the chain active).
void update_buttons(HWND window, GridWinRecord* r) {
  const int var = current_var(r);
  EnableWindow(GetDlgItem(window, kOpen), var >= 0 && bxr_GetVarReferVarID(var) == -1);
  EnableWindow(GetDlgItem(window, kBack), r->cur_db != 0);
}

// Buttons 3, 1032 and 1205 are there when the main part refers to a whole
// child part.
void show_refer_buttons(HWND window) {
  activate_main();
  const int show = krvargrid::HasReferPartsVar() ? SW_SHOWNA : SW_HIDE;
  for (int id : {kOpen, kEmphasis, kBack}) ShowWindow(GetDlgItem(window, id), show);
  layout_grid_window(window);
}

// Whether the window lies in the active top-level window: only then may the
// grid take the focus (taking it while the host is still being made would
// activate the host early).
bool in_active_window(HWND window) { return GetActiveWindow() == GetAncestor(window, GA_ROOT); }

// Keeps the thread's focus where it is while it lives, when asked: the grid
// control moves the focus to its editors when it is made and rebuilt.
class KeepFocus {
 public:
  explicit KeepFocus(bool keep)
      : hook_(keep ? SetWindowsHookExA(WH_CBT, refuse, nullptr, GetCurrentThreadId()) : nullptr) {}
  ~KeepFocus() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  KeepFocus(const KeepFocus&) = delete;
  KeepFocus& operator=(const KeepFocus&) = delete;

 private:
  static LRESULT CALLBACK refuse(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_SETFOCUS) return 1;
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  HHOOK hook_;
};

void show_grid(HWND window, GridWinRecord* r) {
  const int line = current_line(r);
  const int vpos = bxrGetGridScrollBarPos(r->grid, SB_VERT);
  bxrSetCurrentCellIndex(r->grid, line, 0);
  bxrSetGridScrollBarPos(r->grid, WM_VSCROLL, vpos);
  bxrShowCurrentCell(r->grid);
  bxrSetGridScrollBarPos(r->grid, WM_HSCROLL, 0);
  ShowWindow(window, SW_SHOWNA);
}

void update_emphasis(HWND window, GridWinRecord* r) {
  activate_main();
  activate_chain(r);
  const int var = current_var(r);
  if (is_reference_line(r, var)) bxrSetActiveDB(bxr_GetVarReferPartsID(var));
  const int code = bxr_geteledatalist_commattrcode();
  activate_main();
  HWND view = draw_view();
  const bool on = krvargrid::HasReferPartsVar() && IsDlgButtonChecked(window, kEmphasis) == BST_CHECKED;
  bxrSetViewAttrHighlight(view, on ? 1 : 0);
  bxrSetViewAttrCode(view, on ? code : 0);
  KillTimer(window, kEmphasisTimer);
  bxrReDrawEle(view);
}

int pop_db(HWND window, GridWinRecord* r) {
  if (!r->chain.empty()) r->chain.pop_back();
  if (r->chain.empty()) {
    bxrFreeGridWinDataLists(window);
    return 0;
  }
  r->cur_db = r->chain.back();
  return r->cur_db;
}

void push_db(HWND window, GridWinRecord* r, int id) {
  r->cur_db = id;
  r->chain.push_back(id);
  activate_chain(r);
  if (!bxrGridWin_BuildRows(window, 0)) pop_db(window, r);
  bxrGridWin_LayoutColumns(window);
  show_refer_buttons(window);
  show_grid(window, r);
}

void enter_refer_parts(HWND window, GridWinRecord* r) {
  activate_chain(r);
  const int var = current_var(r);
  if (is_reference_line(r, var)) push_db(window, r, bxr_GetVarReferPartsID(var));
  activate_main();
}

void back_one_level(HWND window, GridWinRecord* r) {
  pop_db(window, r);
  const int shown = r->cur_db;
  pop_db(window, r);
  activate_chain(r);
  push_db(window, r, shown);
  activate_main();
  update_emphasis(window, r);
}

// Opens the referred part of the current line in the catalog at the row the
// line refers to; on another line of a referred level, the part shown at its
// own current row.
void open_refer_parts(HWND window, GridWinRecord* r) {
  activate_chain(r);
  const int var = current_var(r);
  int cat_id = 0, row = 0;
  if (is_reference_line(r, var)) {
    const int reference = bxr_GetPartsDataReferDataID(var, bxr_CurrentPartsIndex(1, 0));
    cat_id = bxr_GetVarReferPartsID(var);
    bxrSetActiveDB(cat_id);
    row = bxr_GetPartsIndexByPartsID(reference);
  } else if (r->cur_db != 0) {
    cat_id = r->cur_db;
    row = bxr_CurrentPartsIndex(1, 0);
  } else {
    activate_main();
    return;
  }
  bxrFreeGridWinDataLists(window);
  bxrSelectCatItemByCatID(cat_id, row < 0 ? 0 : row);
}

// Value entered in line `line`: the answer of its variable, then the part is
// read and drawn again.
void commit_value(HWND window, GridWinRecord* r, int line) {
  if (bxrGetCellEditMode(r->grid, line, krvargrid::kValueCell) == 0) return;
  char text[krvargrid::kCellTextSize] = {};
  bxrGetCellText(r->grid, line, krvargrid::kValueCell, text);
  text[sizeof text - 1] = '\0';
  activate_chain(r);
  const int var = bxr_GetVarIndexByOpShowIndex(line);
  if (var >= 0) {
    bxrSetWindowLockKeep(1);
    bxrSetBrowserReady(0);
    bxr_SetCurrentQData(var, text);
    bxrSetCurrentQData_NoResetStatus(var, 1);
  }
  activate_main();
  HWND view = draw_view();
  bxrReadEleAndNotifyHost(view, 1, 0, 0, 0.0, 0);
  update_emphasis(window, r);
  bxrUpdateCmdStates();
  BxrSetWindowLockStatus(1);
  KR3DLink_ShowView(view);
}

void context_menu(HWND window, GridWinRecord* r) {
  activate_chain(r);
  update_buttons(window, r);
  HMENU menu = CreatePopupMenu();
  int command = 0;
  if (menu) {
    char text[256] = {};
    KRResLoadString(KRRES_S_VARGRID_COPY_INFO, text, sizeof text);
    AppendMenuA(menu, MF_STRING, kCopyInfoCommand, text);
    POINT at = {};
    GetCursorPos(&at);
    command = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                              at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
  }
  activate_main();
  if (command == kCopyInfoCommand) bxrCopyPartsInfoToClipboard(window);
}

bool init_dialog(HWND window, GridWinRecord* r) {
  if (!r) return false;
  KeepFocus keep(!in_active_window(window));
  r->grid = bxrCreateGrid(window, KRGetCurLangID());
  if (!r->grid) return false;
  bxrLoadSubClassForGirdTooltip(r->grid);
  SetPropA(window, kRecordProp, r);
  g_grid_win_records.Set(window, r);
  push_db(window, r, r->cur_db);
  if (in_active_window(window)) SetFocus(r->grid);
  return true;
}

void destroy_dialog(HWND window) {
  GridWinRecord* r = record_of(window);
  if (!r) return;
  r->chain.clear();
  if (r->grid) bxrDeleteGrid(r->grid);
  RemovePropA(window, kRecordProp);
  g_grid_win_records.Take(window);
  delete r;
  activate_main();
}

INT_PTR on_command(HWND window, GridWinRecord* r, int id) {
  if (!r) return 0;
  switch (id) {
    case kOpen:
      open_refer_parts(window, r);
      break;
    case kEmphasis:
      update_emphasis(window, r);
      break;
    case kBack:
      back_one_level(window, r);
      break;
    case kCopyInfoCommand:
      bxrCopyPartsInfoToClipboard(window);
      break;
    default:
      break;
  }
  return 0;
}

INT_PTR grid_message(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    // The record passes to the window once it is attached.
    auto* created = reinterpret_cast<std::unique_ptr<GridWinRecord>*>(lparam);
    if (!created || !*created || !init_dialog(window, created->get())) {
      DestroyWindow(window);
      return 0;
    }
    created->release();
    return 0;
  }
  GridWinRecord* r = record_of(window);
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 1;
    case WM_DESTROY:
      destroy_dialog(window);
      return 1;
    case WM_SIZE:
      layout_grid_window(window);
      return 1;
    case WM_COMMAND:
      return on_command(window, r, LOWORD(wparam));
    case WM_TIMER:
      if (wparam == kEmphasisTimer && r) update_emphasis(window, r);
      return 1;
    default:
      break;
  }
  if (!r) return 0;
  switch (msg) {
    case GRIDN_LBUTTONUP:
      activate_chain(r);
      update_buttons(window, r);
      activate_main();
      update_emphasis(window, r);
      return 1;
    case GRIDN_RBUTTONUP:
      context_menu(window, r);
      return 1;
    case GRIDN_CURCELLCHANGED:
      SetTimer(window, kEmphasisTimer, GetDoubleClickTime() / 2, nullptr);
      return 1;
    case GRIDN_ENTER:
      commit_value(window, r, LOWORD(lparam));
      return 1;
    case GRIDN_DBLCLK:
      update_emphasis(window, r);
      enter_refer_parts(window, r);
      return 1;
    default:
      return 0;
  }
}

INT_PTR CALLBACK grid_win_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("DataOptionDlg", 0, window, msg, wparam, lparam,
                              [&] { return grid_message(window, msg, wparam, lparam); });
}

}  // namespace

extern "C" {

HWND bxrCreateGridWin(HWND parent, int data_base) {
  auto record = std::make_unique<GridWinRecord>();
  record->cur_db = data_base;
  HINSTANCE module = krbrowser::ModuleInstance().GetHandle();
  if (!module && parent) module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  return bxrDialogCreateWithParam(module, KRRES_D_VAR_GRID, parent, grid_win_proc,
                                  reinterpret_cast<LPARAM>(&record));
}

int bxrGridWin_BuildRows(HWND grid_window, int answer_flag) {
  GridWinRecord* r = record_of(grid_window);
  if (!r || !r->grid) {
    bxr_ReSetOpShowIndex();
    return 0;
  }
  ShowWindow(grid_window, SW_HIDE);
  auto cells = krbrowser::GridControlCells(r->grid);
  krvargrid::BuildOptions options;
  options.answer_flag = answer_flag;
  options.tips = krbrowser::GridToolTipFormats();
  const int built = krvargrid::BuildLines(*cells, options);
  bxrSetGridSetFocusStaus(r->grid, 0);
  update_buttons(grid_window, r);
  return built;
}

int bxrRebuildDataListGrid(HWND data_list, int answer_flag) {
  HWND window = data_list ? bxrGetDataListGridWnd(data_list) : nullptr;
  GridWinRecord* r = record_of(window);
  if (!r) return 0;
  KeepFocus keep(!in_active_window(window));
  activate_chain(r);
  const int built = bxrGridWin_BuildRows(window, answer_flag);
  activate_main();
  bxrLayoutDataListDlg(data_list);
  show_refer_buttons(window);
  // A part without visible variables leaves the grid hidden and the list
  // the whole width.
  if (built) show_grid(window, r);
  return built;
}

int bxrGridWin_GetCurDB(HWND grid_window) {
  GridWinRecord* r = record_of(grid_window);
  return r ? r->cur_db : 0;
}

HWND bxrGridWin_GetGridCtl(HWND grid_window) {
  GridWinRecord* r = record_of(grid_window);
  return r ? r->grid : nullptr;
}

void bxrFreeGridWinDataLists(HWND grid_window) {
  if (GridWinRecord* r = record_of(grid_window)) {
    r->chain.clear();
    r->cur_db = 0;
  }
  activate_main();
}

void bxrResetDataListGrid(HWND grid_window, int lang_id) {
  GridWinRecord* r = record_of(grid_window);
  if (r && r->grid) bxrSetNewGrid(r->grid, 0, 1, 1, 0, 0, 0, 0, lang_id);
}

int bxrGridWin_HasRows(HWND grid_window) {
  if (bxr_GetVisibleVarCount() > 0) return 1;
  if (grid_window) ShowWindow(grid_window, SW_HIDE);
  return 0;
}

void bxrGridWin_LayoutColumns(HWND grid_window) {
  GridWinRecord* r = record_of(grid_window);
  if (!r || !r->grid) return;
  const krvargrid::ColumnWidths w = krvargrid::LayoutColumns(bxrGetGridWidth(r->grid));
  bxrSetRowWidth(r->grid, krvargrid::kTitleCell, w.title);
  bxrSetRowWidth(r->grid, krvargrid::kValueCell, w.value);
  bxrUpDateGrid(r->grid);
  bxrReDrawGrid(r->grid);
  bxrShowCurrentCell(r->grid);
  bxrSetGridScrollBarPos(r->grid, WM_HSCROLL, 0);
}

}  // extern "C"
