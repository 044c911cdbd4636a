// Creating, re-attaching, detaching and ending the main command window, the
// modal shell of the CAD plug-ins, and the helpers other windows call.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "browser_parts.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "bxrbase/settings.h"
#include "browser_services.h"
#include "bxrbase/catalog_records.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "edition_rights.h"
#include "proc_guard.h"
#include "shared_parts.h"

namespace {

constexpr int kPartsIDSize = 1024;
constexpr int kDataBasePathSize = 256;
constexpr int kTreeNoToolTips = 0x80;  // the tree's no-tool-tips style

HWND g_tree_label_edit = nullptr;
int g_browser_ready = 0;
char* g_shell_partsid = nullptr;  // the modal shell caller's buffer

std::string bounded(const char* text) {
  if (!text) return {};
  size_t n = 0;
  while (n < kPartsIDSize - 1 && text[n]) ++n;
  return std::string(text, n);
}

// The database folder, its recent entries on the host menu and the menu's
// trimming, after the browser's menu is on the host.
void set_up_host_menu(HWND host) {
  bxrMigrateDataBasePathSetting();
  char path[kDataBasePathSize] = {};
  bxrInitDataBasePath(path, sizeof path);
  bxrSetRecentDataBaseMenu(path);
  bxrInitMainMenu(host);
}

// Attaches an existing main dialog to a new host: parent, menu and its
// subclass, tool tips and the host's saved rectangle.
void reparent(HWND main, HWND host) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  bxrSetAppWindowTitle(host);
  SetParent(main, host);
  ShowWindow(main, SW_SHOW);
  if (rec) rec->relayout_lock = 1;
  krbrowser::MenuHost().SetHandle(host);
  HMENU old = GetMenu(host);
  if (old) {
    SetMenu(host, nullptr);
    DestroyMenu(old);
  }
  HMENU menu = LoadMenuA(KRResGetLibrary(), MAKEINTRESOURCEA(KRRES_M_MAIN));
  if (menu && SetMenu(host, menu)) {
    BxrLoadSubClass(host, reinterpret_cast<LONG_PTR>(host), main, 0);
    set_up_host_menu(host);
  } else if (menu) {
    DestroyMenu(menu);
  }
  bxrLoadMainToolTips(main);
  if (rec) rec->relayout_lock = 0;
  if (KRIsNotWriteRectStatus() == 0) BxrGetWindowRectFromSection("MAIN", host, 1);
}

// A new main dialog: database folder and status, online start, current view
// and row, and the parts ID to select (the saved one when none is given).
void prepare_new(HWND host, const char* partsid, char* out) {
  bxrMigrateDataBasePathSetting();
  char path[kDataBasePathSize] = {};
  bxrInitDataBasePath(path, sizeof path);
  bxrSetRecentDataBaseMenu(path);
  bxrSetDataBaseStatus(bxrReadDataBaseStatus());
  if (bxrReadOnLineStatusSetting() == 1) ShowWindow(host, SW_SHOWNORMAL);
  bxrSysCurrentDrawView(0, bxrReadSelDrawView());
  bxrSysCurrentDataIndex(0, bxrReadSelDataIndex());
  if (partsid)
    bxr_strncpy(out, bounded(partsid).c_str(), kPartsIDSize);
  else
    bxrReadSelPartsIDCat(out, kPartsIDSize);
}

// Drops the pending frame paint of a shown window that has no frame (no
// border, edge or scroll bars); a hidden one has nothing pending.
// Invalidating a window with its children marks every child's frame for
// painting, and each frame-less one would be sent WM_NCPAINT only to take a
// window device context and paint nothing. The rectangle given lies outside
// the window, so its client area stays invalid.
BOOL CALLBACK drop_empty_frame(HWND window, LPARAM) {
  RECT outer, client;
  if (IsWindowVisible(window) && GetWindowRect(window, &outer) &&
      GetClientRect(window, &client) && outer.right - outer.left == client.right &&
      outer.bottom - outer.top == client.bottom) {
    const RECT outside = {-2, -2, -1, -1};
    RedrawWindow(window, &outside, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
  }
  return TRUE;
}

// Holds a new main dialog's drawing while its panes are built, laid out
// and filled: no pane is moved or painted on the screen half made. Released
// (at the latest when it goes out of scope), the whole dialog is painted
// once. Layouts do not depend on the dialog being seen, so holding changes
// nothing of where the controls go.
class RedrawHold {
 public:
  RedrawHold() = default;
  RedrawHold(const RedrawHold&) = delete;
  RedrawHold& operator=(const RedrawHold&) = delete;
  ~RedrawHold() { Release(); }
  void Hold(HWND window) {
    Release();
    window_ = window;
    if (window_) SendMessageA(window_, WM_SETREDRAW, FALSE, 0);
  }
  void Release() {
    if (!window_) return;
    HWND window = window_;
    window_ = nullptr;
    if (!IsWindow(window)) return;
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    EnumChildWindows(window, drop_empty_frame, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

 private:
  HWND window_ = nullptr;
};

HWND create_or_attach(HWND host, HWND owner, int app_code, int mode, const char* partsid,
                      const char* search) {
  bxrSyncOnLineLoginSetting();
  krbrowser::ModuleInstance().SetHandle(static_cast<HINSTANCE>(KRGetMainModuleHandle()));
  krbrowser::OwnerWindow().SetHandle(owner);
  if (!host) return nullptr;
  krbrowser::HostWindow().SetHandle(host);
  BxrSetCurhWnd(host);
  BxrgAppCode(&app_code);
  krbrowser::CreationMode().SetValue(mode);
  krbrowser::Busy().SetValue(0);
  bxrSetKestrelRightByProductType(app_code);

  char ids[kPartsIDSize] = {};
  RedrawHold hold;
  HWND main = krbrowser::MainDialog().GetHandle();
  if (main && IsWindow(main)) {
    reparent(main, host);
    if (!partsid) {
      // The browser keeps the part it showed.
      bxrFocusHotKeyCombo();
      return main;
    }
    bxr_strncpy(ids, bounded(partsid).c_str(), sizeof ids);
  } else {
    const bool first = main == nullptr;
    krbrowser::MainDialog().SetHandle(nullptr);
    main = bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(), KRRES_D_MAIN, host,
                                    bxrMainDlgProc, 0);
    if (!main) return nullptr;
    hold.Hold(main);
    if (first) ShowWindow(host, SW_SHOWNORMAL);
    prepare_new(host, partsid, ids);
    // Online the part comes from the service: the window is painted while it
    // is asked for. Otherwise the panes are painted once, with their part.
    if (BxrCheckOnLineStatus()) hold.Release();
  }

  // Tests reach the failure path of the creation here.
  krbrowser::RunProcTestHook("initialize", main, WM_NULL, 0, 0);
  bxrWriteSelPartsIDCat(ids);
  bxrSetStatusByPartsIDString(ids);
  if (GetMenu(host)) bxrInitMainMenu(host);
  bxrSettleDataBaseStatus();
  KRSetPartsToCtl(ids, search);
  bxrMarkQuestionsFromPartsID(ids);
  g_browser_ready = 1;
  // The panes are painted once, as the part left them.
  hold.Release();
  UpdateWindow(main);
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  bxrFillHotKeyCombo(rec ? rec->catalog_dialog : nullptr);
  bxrFocusHotKeyCombo();
  return main;
}

// Renews the tool-tip subclass of one control, reporting to `target`.
void renew_tip(HWND control, HWND reported, HWND target) {
  if (control) BxrLoadSubClass(control, reinterpret_cast<LONG_PTR>(reported), target, 0);
}

// The controls of the panes that carry tool tips: the edit boxes of the two
// catalog combos (reported as their combo), the draw view's control 1012, the
// view container's caption 1090 and the data list's grid.
template <class Each>
void for_each_tipped(HWND main, Each each) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  if (!rec) return;
  if (rec->catalog_dialog) {
    for (int id : {KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_LIST_COMBO}) {
      HWND combo = GetDlgItem(rec->catalog_dialog, id);
      if (combo) each(BxrGethWndFromClass(combo, "Edit"), combo, rec->catalog_dialog);
    }
  }
  if (rec->draw_view) {
    HWND c = GetDlgItem(rec->draw_view, 1012);
    each(c, c, rec->draw_view);
  }
  if (rec->view_container) {
    HWND c = GetDlgItem(rec->view_container, KRRES_C_VIEW_CAPTION);
    each(c, c, rec->view_container);
  }
  if (rec->data_list) {
    HWND grid = bxrGetDataListGridWnd(rec->data_list);
    each(grid, grid, rec->data_list);
  }
}

// The catalog tree renews its own tool tip window when its no-tool-tips
// style goes on and off again.
void renew_tree_tips(HWND main) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  HWND tree = rec && rec->catalog_dialog ? GetDlgItem(rec->catalog_dialog, KRRES_C_CAT_TREE)
                                         : nullptr;
  if (!tree) return;
  const LONG_PTR style = GetWindowLongPtrA(tree, GWL_STYLE);
  SetWindowLongPtrA(tree, GWL_STYLE, style | kTreeNoToolTips);
  SetWindowLongPtrA(tree, GWL_STYLE, style & ~static_cast<LONG_PTR>(kTreeNoToolTips));
}

INT_PTR shell_message(HWND shell, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (!BxrCreateCmd(shell, krbrowser::OwnerWindow().GetHandle(), BxrgAppCode(nullptr), 1,
                        g_shell_partsid))
        EndDialog(shell, 0);
      return TRUE;
    case WM_CLOSE: {
      HWND main = krbrowser::MainDialog().GetHandle();
      if (main) SendMessageA(main, WM_CLOSE, 0, 0);
      return 1;
    }
    case WM_SIZE:
      BxrMoveMainDialog(shell);
      return 1;
    case WM_DESTROY:
      BxrResetCmd(shell);
      return 1;
    default:
      if (msg != 0 && msg == KRGetKRListMsgID(nullptr) && wparam == 2)
        krbrowser::ShowSharedPart(shell);
      return 0;
  }
}

}  // namespace

extern "C" {

HWND BxrCreateCmdEx(HWND host, HWND owner, int app_code, int mode, const char* partsid,
                    const char* search) {
  try {
    return create_or_attach(host, owner, app_code, mode, partsid, search);
  } catch (...) {
    krbrowser::ShowProcError(nullptr, "initialize");
    return krbrowser::MainDialog().GetHandle();
  }
}

HWND BxrCreateCmd(HWND host, HWND owner, int app_code, int mode, const char* partsid) {
  return BxrCreateCmdEx(host, owner, app_code, mode, partsid, nullptr);
}

INT_PTR CALLBACK bxrKestrelShellProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("MainDlg", 1, dialog, msg, wparam, lparam,
                              [&] { return shell_message(dialog, msg, wparam); });
}

int BxrCreateKestrel(HWND owner, int app_code, char* partsid) {
  BxrgAppCode(&app_code);
  krbrowser::OwnerWindow().SetHandle(owner);
  g_shell_partsid = partsid;
  const INT_PTR result =
      bxrBoxDialogWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                            KRRES_D_KESTREL_SHELL, owner, bxrKestrelShellProc, 0);
  g_shell_partsid = nullptr;
  return static_cast<int>(result);
}

BOOL BxrExitCmd(void) {
  HWND main = krbrowser::MainDialog().GetHandle();
  if (!main) return 0;
  bxrWriteOnLineStatusSetting(BxrCheckOnLineStatus());
  bxrSaveSearchType(main);
  bxrSaveCurPartsID();
  BxrOnLine_UnLoad();
  bxrDestroyGetCadDataWindow();
  return DestroyWindow(main);
}

int BxrResetCmd(HWND host) {
  if (!host) return 0;
  if (KRIsNotWriteRectStatus() == 0) BxrSetWindowRectToSection("MAIN", host);
  HWND menu_host = krbrowser::MenuHost().GetHandle();
  if (menu_host) {
    bxrFreeUserMenuCmdTable();
    BxrUnLoadSubClass(menu_host);
    HMENU menu = GetMenu(menu_host);
    if (menu) {
      SetMenu(menu_host, nullptr);
      DestroyMenu(menu);
    }
  }
  HWND main = krbrowser::MainDialog().GetHandle();
  if (main) {
    ShowWindow(main, SW_HIDE);
    SetParent(main, nullptr);
  }
  krbrowser::HostWindow().SetHandle(nullptr);
  krbrowser::MenuHost().SetHandle(nullptr);
  return 1;
}

HWND BxrShowUpCmd(void) {
  HWND window = static_cast<HWND>(krlayer::SharedCmdWnd().hCurCmdWnd);
  if (!window) return nullptr;
  if (!IsWindow(window)) {
    BxrSetCurhWnd(nullptr);
    return nullptr;
  }
  if (IsIconic(window) || !IsWindowVisible(window)) {
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, SW_SHOWNORMAL);
  }
  SetForegroundWindow(window);
  return window;
}

BOOL BxrMoveMainDialog(HWND host) {
  HWND main = krbrowser::MainDialog().GetHandle();
  if (!main || !host || !IsWindow(main) || !IsWindow(host)) return 0;
  RECT c;
  GetClientRect(host, &c);
  return krlayer::PlaceWindow(main, c.left, c.top, std::abs(c.right - c.left),
                              std::abs(c.bottom - c.top));
}

int BxrRefreshTreeView(HWND catalog_dialog) {
  HWND tree = catalog_dialog ? GetDlgItem(catalog_dialog, KRRES_C_CAT_TREE) : nullptr;
  if (!tree) return 0;
  HTREEITEM item = TreeView_GetSelection(tree);
  const bool expanded = item && (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED);
  bxrReselectCurParts();
  SetFocus(catalog_dialog);
  item = TreeView_GetSelection(tree);
  if (item) TreeView_Expand(tree, item, expanded ? TVE_EXPAND : TVE_COLLAPSE);
  bxrRefreshFavoriteTree(GetDlgItem(catalog_dialog, KRRES_C_CAT_FAVORITES));
  return 1;
}

int bxrCatInfoUpdateNewChecked(void* cat_info, int force) {
  return cat_info ? BxrCatInfo_UpdateNew(static_cast<CatInfo*>(cat_info), force) : 0;
}

int bxrMarkQuestionsFromPartsID(const char* partsid) {
  if (!partsid || !*partsid) return 0;
  bxrPartsIDAnalysis(partsid);
  const int count = bxr_GetVarCount();
  int marked = 0;
  for (int i = 0; i < count; ++i) {
    char value[kPartsIDSize] = {};
    bxrPartsIDAnalysis_GetVarValueByVarID(bxr_GetVarID(i), value, sizeof value);
    if (value[0] && bxrSetCurrentQData_NoResetStatus(i, 1)) ++marked;
  }
  bxrPartsIDAnalysis_UnLoad();
  return marked;
}

void bxrLoadMainToolTips(HWND main_dialog) {
  for_each_tipped(main_dialog, renew_tip);
  renew_tree_tips(main_dialog);
}

void bxrUnloadMainToolTips(HWND main_dialog) {
  for_each_tipped(main_dialog, [](HWND control, HWND, HWND) {
    if (control) BxrUnLoadSubClass(control);
  });
}

HWND bxrGetTreeLabelEdit(void) { return g_tree_label_edit; }

HWND bxrSetTreeLabelEdit(HWND edit) {
  HWND old = g_tree_label_edit;
  g_tree_label_edit = edit;
  return old;
}

int bxrGetBrowserReady(void) { return g_browser_ready; }

void bxrSetBrowserReady(int flag) { g_browser_ready = flag; }

}  // extern "C"
