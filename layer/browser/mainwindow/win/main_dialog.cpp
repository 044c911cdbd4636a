// The main command window's dialog procedure: initialisation and release of
// its record and panes, layout and proportional resizing, splitter dragging,
// the close request and its timer.
#include "main_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cstdint>

#include "browser_parts.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "browser_services.h"
#include "cad_link.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"
#include "main_geometry.h"
#include "proc_guard.h"
#include "shared_parts.h"

namespace {

// WM_TIMER with this id destroys the main dialog; RequestMainClose starts it with kCloseDelay, 500
// ms.
constexpr UINT_PTR kCloseTimer = 101;
constexpr UINT kCloseDelay = 500;
// Private message, reposted to the catalog pane as WM_LBUTTONDBLCLK with the same parameters.
constexpr UINT kMsgDoubleClick = 1130;
// Private message: wParam carries a DXF path pointer and lParam a flag passed to bxrdrawele.
constexpr UINT kMsgDxfIn = 1525;
// 0x400 is the common-controls TVS_SINGLEEXPAND style bit.
constexpr int kTreeSingleExpand = 0x400;  // the tree's single-expand style

// Copies the RECT fields into Edges in left, top, right, bottom order.
krbrowser::Edges edges_of(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Returns an empty rectangle when the child is missing, so invalidating or dragging it touches
// nothing.
RECT child_rect(HWND dialog, int id) {
  RECT r = {};
  HWND child = krlayer::DlgItem(dialog, id);
  if (child) bxrGetWindowRectInParent(child, dialog, &r);
  return r;
}

void move(HWND window, const krbrowser::Place& p) {
  // Null windows are skipped, so a pane that failed to be created is left out of the layout.
  if (window) krlayer::PlaceWindow(window, p.x, p.y, p.w, p.h);
}

// Each pane is a modeless dialog, a child of the main window, created with parameter 0.
HWND create_pane(HWND main, int id, DLGPROC proc) {
  return bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(), id, main, proc, 0);
}

}  // namespace

namespace krbrowser {

// Any nonzero flag sets the bit and zero clears it; every other style bit is kept.
void ApplyTreeSingleExpand(HWND catalog_dialog, int flag) {
  HWND tree = catalog_dialog ? krlayer::DlgItem(catalog_dialog, KRRES_C_CAT_TREE) : nullptr;
  if (!tree) return;
  LONG_PTR style = GetWindowLongPtrA(tree, GWL_STYLE);
  style = flag ? (style | kTreeSingleExpand) : (style & ~static_cast<LONG_PTR>(kTreeSingleExpand));
  SetWindowLongPtrA(tree, GWL_STYLE, style);
}

}  // namespace krbrowser

namespace {

// The value starts at 0, so a read that fills nothing returns 0.
int read_int_setting(const char* section, const char* key) {
  int value = 0;
  bxrReadSettingofBinary(section, key, &value, sizeof value);
  return value;
}

void write_int_setting(const char* section, const char* key, int value) {
  bxrWriteSettingofBinary(section, key, &value, sizeof value);
}

// The four panes, the toolbar and the message of the hand-over protocol.
bxrMainDialogRecord* create_children(HWND main) {
  // The record is owned by the main dialog through GWLP_USERDATA and deleted in release_record.
  auto* rec = new bxrMainDialogRecord();
  // The command panel publishes the current part while it is created.
  krbrowser::RegisterCurrentPart();
  // Panes are made in this order: view container, data list, command panel, catalog. draw_view is
  // taken from CurrentDrawView only after all four exist.
  rec->view_container = create_pane(main, KRRES_D_VIEW_CONTAINER, bxrViewDlgProc);
  rec->data_list = create_pane(main, KRRES_D_DATA_LIST, bxrDataDlgProc);
  rec->command_panel = create_pane(main, KRRES_D_CMD_PANEL, bxrCmdDlgProc);
  rec->catalog_dialog = create_pane(main, KRRES_D_CATALOG, bxrCatDlgProc);
  krlayer::RegisterKestrelMessage();
  rec->draw_view = krbrowser::CurrentDrawView().GetHandle();
  rec->toolbar = bxrCreateCmdReBar(main);
  bxrLoadLtColorSettings();
  // Single-expand starts off; init_dialog replaces this with the stored MTVS setting.
  rec->tree_single_expand = 0;
  return rec;
}

// Replaces the host's menu by the browser's; the host forwards its menu
// commands, menu opening and help to the main dialog when the menu is set.
bool install_host_menu(HWND host, HWND main) {
  if (!host) return false;
  // The host's own menu is destroyed first, so a failed load or SetMenu leaves the host with no
  // menu.
  HMENU old = GetMenu(host);
  if (old) {
    SetMenu(host, nullptr);
    DestroyMenu(old);
  }
  HMENU menu = LoadMenuA(KRResGetLibrary(), MAKEINTRESOURCEA(KRRES_M_MAIN));
  if (!menu) return false;
  if (!SetMenu(host, menu)) {
    DestroyMenu(menu);
    return false;
  }
  // The host is subclassed to forward to main only once the new menu is in place.
  BxrLoadSubClass(host, reinterpret_cast<LONG_PTR>(host), main, 0);
  return true;
}

BOOL init_dialog(HWND main) {
  // The main handle is published first, before any pane exists.
  krbrowser::MainDialog().SetHandle(main);
  BxrWinInternet_Load();
  bxrMainDialogRecord* rec = create_children(main);
  // Until this line MainRecord returns null for this dialog, so record-based helpers called
  // earlier do nothing.
  SetWindowLongPtrA(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(rec));
  bxr_currentdb_ini(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(rec->draw_view)));

  HWND host = krbrowser::HostWindow().GetHandle();
  // The host becomes the menu host too, even when it is null.
  krbrowser::MenuHost().SetHandle(host);
  install_host_menu(host, main);

  const bool rects = KRIsNotWriteRectStatus() == 0;
  if (host) {
    // The host's saved rectangle is restored before the main dialog is sized to fill the host's
    // client area.
    if (rects) BxrGetWindowRectFromSection("MAIN", host, 1);
    RECT hc;
    GetClientRect(host, &hc);
    MoveWindow(main, hc.left, hc.top, hc.right - hc.left, hc.bottom - hc.top, TRUE);
  }
  bxrUpdateCmdStates();

  // Saved splitter positions are read only when rectangles are kept; otherwise InitialSplitters
  // starts from 0,0.
  int x = 0, y = 0;
  if (rects) {
    bxrReadWinPosValue("FRAMEX1", &x);
    bxrReadWinPosValue("FRAMEY", &y);
  }
  RECT c;
  GetClientRect(main, &c);
  // The same variables serve as input and output: the saved or zero positions are adjusted to the
  // client size.
  krbrowser::InitialSplitters(x, y, c.right - c.left, c.bottom - c.top, &x, &y);
  bxrLayoutMainDialog(bxrReadWinPosStatus(), main, x, y);
  // Set after the first layout; bxrRelayoutMainDialog passes it to FollowResize as ready.
  rec->layout_ready = 1;

  if (host) bxrSetAppWindowTitle(host);
  rec->tree_single_expand = read_int_setting("SELSET", "MTVS");
  krbrowser::ApplyTreeSingleExpand(rec->catalog_dialog, rec->tree_single_expand);
  // Returning FALSE keeps the dialog manager from setting the default focus.
  return FALSE;
}

void release_record(HWND main, bxrMainDialogRecord* rec) {
  // The current view and data index are saved even when there is no record.
  bxrWriteSelDrawView(bxrSysCurrentDrawView(1, 0));
  bxrWriteSelDataIndex(bxrSysCurrentDataIndex(1, 0));
  if (!rec) return;
  if (KRIsNotWriteRectStatus() == 0) {
    HWND host = krbrowser::HostWindow().GetHandle();
    // Splitter positions are saved against the host when there is one, else against the main
    // dialog.
    HWND placed = host ? host : main;
    bxrWriteWinPosValue(placed, "FRAMEX1", static_cast<int>(rec->splitter_x));
    bxrWriteWinPosValue(placed, "FRAMEY", static_cast<int>(rec->splitter_y));
  }
  // Panes are destroyed in the reverse order of their creation; any already gone are skipped.
  for (HWND pane : {rec->catalog_dialog, rec->command_panel, rec->data_list, rec->view_container})
    if (pane && IsWindow(pane)) DestroyWindow(pane);
  bxrDestroyCmdToolBar(main);
  // USERDATA is cleared before the delete, so MainRecord returns null for this window from here
  // on.
  SetWindowLongPtrA(main, GWLP_USERDATA, 0);
  delete rec;
}

void destroy_dialog(HWND main) {
  BxrEditLink_Free();
  BxrDxfLink_Free();
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  // MTVS is saved before release_record deletes the record that holds it.
  if (rec) write_int_setting("SELSET", "MTVS", rec->tree_single_expand);
  release_record(main, rec);
  krbrowser::ReleaseHandOver();
  // The database status is saved only while offline.
  if (!BxrCheckOnLineStatus()) bxrWriteDataBaseStatus(bxrGetDataBaseStatus());
  bxr_currentdb_free();
  bxrFreeCommonControls();
  KRCADLink_Free();
  BxrWinInternet_UnLoad();
  krbrowser::MainDialog().SetHandle(nullptr);
  bxrSetActiveWindow(krbrowser::OwnerWindow().GetHandle());
  KRResFreeLibrary();
  bxrDeleteMainCtlFonts();
  HWND host = krbrowser::HostWindow().GetHandle();
  // Without a host the dialog has no parent to detach from, and destruction ends here.
  if (!host) return;
  // Detached first, so that ending the host does not reach this window.
  ShowWindow(main, SW_HIDE);
  SetParent(main, nullptr);
  // Mode 1 is the modal shell of BxrCreateKestrel, whose dialog is ended. Any other host has its
  // handles cleared before it is destroyed.
  if (krbrowser::CreationMode().GetValue() == 1) {
    EndDialog(host, 1);
  } else {
    krbrowser::HostWindow().SetHandle(nullptr);
    if (krbrowser::MenuHost().GetHandle() == host) krbrowser::MenuHost().SetHandle(nullptr);
    DestroyWindow(host);
  }
}

void close_request(HWND main) {
  // Busy is set while an online request runs, and the close is then refused.
  if (krbrowser::Busy().GetValue()) {
    // An online request runs: the busy popup flashes and nothing closes.
    HWND popup = bxrGetBusyPopup();
    if (popup) FlashWindow(popup, TRUE);
    MessageBeep(MB_ICONEXCLAMATION);
    // The 100 ms pause keeps the flash visible, blocking the thread meanwhile.
    Sleep(100);
    if (popup) FlashWindow(popup, FALSE);
    return;
  }
  krbrowser::RequestMainClose(main, false);
}

void paint_bars(HWND main) {
  // Both bars are added to the update region so the BeginPaint clip covers them, then drawn as
  // push buttons.
  RECT h = child_rect(main, KRRES_C_MAIN_BAR_H), v = child_rect(main, KRRES_C_MAIN_BAR_V);
  InvalidateRect(main, &h, FALSE);
  InvalidateRect(main, &v, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(main, &ps);
  DrawFrameControl(dc, &h, DFC_BUTTON, DFCS_BUTTONPUSH);
  DrawFrameControl(dc, &v, DFC_BUTTON, DFCS_BUTTONPUSH);
  EndPaint(main, &ps);
}

int bar_under(HWND main, LPARAM lparam) {
  const POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  HWND child = ChildWindowFromPoint(main, pt);
  // Returns 0 for no child or the dialog itself, -1 for any other child, and the bar's id for a
  // bar.
  if (!child || child == main) return 0;
  const int id = GetDlgCtrlID(child);
  return id == KRRES_C_MAIN_BAR_H || id == KRRES_C_MAIN_BAR_V ? id : -1;
}

void begin_drag(HWND main, bxrMainDialogRecord* rec, LPARAM lparam) {
  const int bar = bar_under(main, lparam);
  // Only a press on a bar (id above 0) starts a drag.
  if (bar <= 0) return;
  const RECT r = child_rect(main, bar);
  RECT c;
  GetClientRect(main, &c);
  // The bar's movement is confined to DragLimit of the client rectangle.
  const krbrowser::Edges l = krbrowser::DragLimit(edges_of(c));
  const RECT limit = {l.left, l.top, l.right, l.bottom};
  rec->drag.BeginDrag(main,
                      bar == KRRES_C_MAIN_BAR_H ? krbrowser::kDragHorizontal
                                                : krbrowser::kDragVertical,
                      bar, &r, &limit);
}

void mouse_move(HWND main, bxrMainDialogRecord* rec, LPARAM lparam) {
  if (rec->drag.IsDragging()) {
    rec->drag.MoveTo(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    return;
  }
  const int bar = bar_under(main, lparam);
  // Over the bare dialog the cursor is left as it is; over any other child it is set to the arrow.
  if (bar == 0) return;
  LPCSTR cursor = bar == KRRES_C_MAIN_BAR_H   ? IDC_SIZENS
                  : bar == KRRES_C_MAIN_BAR_V ? IDC_SIZEWE
                                              : IDC_ARROW;
  SetCursor(LoadCursorA(nullptr, cursor));
}

void end_drag(HWND main, bxrMainDialogRecord* rec) {
  if (!rec->drag.IsDragging()) return;
  const int tag = rec->drag.GetTag();
  const RECT final_bar = rec->drag.EndDrag();
  // Only the dragged bar takes the final rectangle; the other keeps its place. The vertical bar's
  // left and the horizontal bar's top become the splitter positions.
  RECT h = child_rect(main, KRRES_C_MAIN_BAR_H), v = child_rect(main, KRRES_C_MAIN_BAR_V);
  (tag == KRRES_C_MAIN_BAR_H ? h : v) = final_bar;
  bxrLayoutMainDialog(bxrReadWinPosStatus(), main, v.left, h.top);
}

// A DXF file read into the current drawing; without a path nothing is asked.
void dxf_import(HWND main, WPARAM wparam, LPARAM lparam) {
  // wParam 0 means no path, and the message is ignored.
  if (!wparam) return;
  // Capture and the wait cursor cover the read and are undone in reverse order.
  SetCapture(main);
  HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
  // The drawing is redrawn only when the read succeeds; a nonzero lParam is passed as true.
  if (BxrDxfLink_DxfIn(main, reinterpret_cast<const char*>(wparam)))
    bxrdrawele(lparam != 0, krbrowser::CurrentDrawView().GetHandle());
  SetCursor(old);
  ReleaseCapture();
}

INT_PTR main_message(HWND main, UINT msg, WPARAM wparam, LPARAM lparam) {
  // rec is null during WM_INITDIALOG, before init_dialog stores it, so the paint and mouse cases
  // check it.
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
  switch (msg) {
    case WM_INITDIALOG:
      return init_dialog(main);
    case WM_DESTROY:
      destroy_dialog(main);
      return 0;
    case WM_SIZE:
      // The rebar is resized first, so the relayout measures its new height.
      SendDlgItemMessageA(main, KRRES_C_MAIN_REBAR, WM_SIZE, wparam, lparam);
      bxrRelayoutMainDialog(main);
      return 0;
    case WM_PAINT:
      if (rec) paint_bars(main);
      return 0;
    case WM_CLOSE:
      close_request(main);
      return 0;
    case WM_MEASUREITEM:
      bxrMeasureRecentPartsItem(main, reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
      return 0;
    case WM_DRAWITEM:
      bxrDrawRecentPartsItem(reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      return 0;
    case WM_NOTIFY:
      if (rec && rec->toolbar)
        bxrOnCmdToolBarNotify(rec->toolbar, wparam, reinterpret_cast<NMHDR*>(lparam));
      return 0;
    case WM_HELP:
      bxrOpenSiryou(main);
      return 1;
    case WM_COMMAND:
      krbrowser::RunMainCommand(main, wparam, lparam);
      return 0;
    case WM_TIMER:
      // Every timer is killed on its first tick, so the close timer fires once; only kCloseTimer
      // destroys the dialog.
      KillTimer(main, wparam);
      if (wparam == kCloseTimer) DestroyWindow(main);
      return 0;
    case WM_INITMENU:
      bxrSetMainMenuStatus(reinterpret_cast<HMENU>(wparam), BxrCheckOnLineStatus());
      return 0;
    case WM_LBUTTONDOWN:
      if (rec) begin_drag(main, rec, lparam);
      return 0;
    case WM_MOUSEMOVE:
      if (rec) mouse_move(main, rec, lparam);
      return 0;
    case WM_LBUTTONUP:
      if (rec) end_drag(main, rec);
      return 0;
    case kMsgDoubleClick:
      if (rec && rec->catalog_dialog)
        PostMessageA(rec->catalog_dialog, WM_LBUTTONDBLCLK, wparam, lparam);
      return 0;
    case kMsgDxfIn:
      dxf_import(main, wparam, lparam);
      return 0;
    default:
      // The registered list message with wParam 4 sends the current part to the window in lParam.
      // msg != 0 rules out an unregistered id of 0.
      if (msg != 0 && msg == KRGetKRListMsgID(nullptr) && wparam == 4)
        bxrSendCurPartToWindow(reinterpret_cast<HWND>(lparam));
      return 0;
  }
}

}  // namespace

namespace krbrowser {

bxrMainDialogRecord* MainRecord(HWND main_dialog) {
  // A window with another dialog procedure yields null, so its USERDATA is never read as a record.
  if (!main_dialog || !IsWindow(main_dialog) ||
      GetWindowLongPtrA(main_dialog, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&bxrMainDlgProc))
    return nullptr;
  return reinterpret_cast<bxrMainDialogRecord*>(GetWindowLongPtrA(main_dialog, GWLP_USERDATA));
}

void RequestMainClose(HWND main_dialog, bool activate_owner) {
  bxrWriteOnLineStatusSetting(BxrCheckOnLineStatus());
  bxrSaveSearchType(main_dialog);
  bxrSaveCurPartsID();
  BxrOnLine_UnLoad();
  if (activate_owner) bxrSetActiveWindow(OwnerWindow().GetHandle());
  HWND host = HostWindow().GetHandle();
  // The host is hidden at once; the timer destroys the dialog 500 ms later, which runs
  // destroy_dialog.
  if (host) ShowWindow(host, SW_HIDE);
  // A second request within the delay only starts the timer again.
  SetTimer(main_dialog, kCloseTimer, kCloseDelay, nullptr);
}

}  // namespace krbrowser

extern "C" {

INT_PTR CALLBACK bxrMainDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("MainDlg", 1, dialog, msg, wparam, lparam,
                              [&] { return main_message(dialog, msg, wparam, lparam); });
}

void bxrLayoutMainDialog(int type, HWND main_dialog, int x, int y) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (!rec) return;
  RECT c;
  GetClientRect(main_dialog, &c);
  if (rec->toolbar) {
    SendMessageA(rec->toolbar, TB_AUTOSIZE, 0, 0);
    HWND parent = GetParent(rec->toolbar);
    RECT tc;
    GetClientRect(parent ? parent : rec->toolbar, &tc);
    // Panes start 4 pixels below the height of the toolbar parent's client area.
    c.top = tc.bottom - tc.top + 4;
  }
  // The splitter bars' thickness is derived from the system frame size on each axis.
  const int bx = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CXFRAME));
  const int by = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CYFRAME));
  const krbrowser::MainPanes p = krbrowser::LayoutMainPanes(type, edges_of(c), x, y, bx, by);
  move(rec->command_panel, p.command_panel);
  move(krlayer::DlgItem(main_dialog, KRRES_C_MAIN_BAR_V), p.bar_v);
  move(rec->catalog_dialog, p.catalog);
  move(rec->data_list, p.data_list);
  move(rec->view_container, p.view_container);
  move(krlayer::DlgItem(main_dialog, KRRES_C_MAIN_BAR_H), p.bar_h);
  // The x and y passed in are recorded; release_record saves them and FollowResize starts from
  // them.
  rec->splitter_x = x;
  rec->splitter_y = y;
  InvalidateRect(main_dialog, nullptr, TRUE);
}

int bxrRelayoutMainDialog(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (!rec) return 0;
  RECT c;
  GetClientRect(main_dialog, &c);
  krbrowser::SplitterState s;
  s.x = rec->splitter_x;
  s.y = rec->splitter_y;
  s.last = {rec->last_client[0], rec->last_client[1], rec->last_client[2], rec->last_client[3]};
  // ready is set once the first layout has run; locked is set by reparent or bxrSetMainLayoutLock.
  s.ready = rec->layout_ready != 0;
  s.locked = rec->relayout_lock != 0;
  bool lay_out = false;
  // When FollowResize declines, 0 is returned and last_client keeps its old value.
  if (!krbrowser::FollowResize(&s, edges_of(c), &lay_out)) return 0;
  if (lay_out) {
    bxrLayoutMainDialog(bxrReadWinPosStatus(), main_dialog, static_cast<int>(s.x),
                        static_cast<int>(s.y));
    // The record keeps the splitters unrounded, so repeated resizing does
    // not drift.
    rec->splitter_x = s.x;
    rec->splitter_y = s.y;
  }
  // Whenever FollowResize accepts, the client size it returned becomes the base for the next
  // resize.
  rec->last_client[0] = s.last.left;
  rec->last_client[1] = s.last.top;
  rec->last_client[2] = s.last.right;
  rec->last_client[3] = s.last.bottom;
  return 1;
}

void bxrFlipMainSplitterX(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (!rec) return;
  RECT c, panel = {};
  GetClientRect(main_dialog, &c);
  if (rec->command_panel) GetClientRect(rec->command_panel, &panel);
  // The panel width comes from its client rectangle and is 0 when there is no panel.
  rec->splitter_x = krbrowser::FlipSplitterX(rec->splitter_x, c.right, panel.right);
}

void bxrFlipMainSplitterY(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (!rec) return;
  RECT c;
  GetClientRect(main_dialog, &c);
  rec->splitter_y = krbrowser::FlipSplitterY(rec->splitter_y, c.bottom);
}

HWND bxrGetCmdToolBarWnd(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  return rec ? rec->toolbar : nullptr;
}

void bxrDestroyCmdToolBar(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (!rec || !rec->toolbar) return;
  bxrDestroyToolBarWnd(rec->toolbar);
  // The handle is cleared, so a second call finds no toolbar and returns.
  rec->toolbar = nullptr;
}

HWND bxrGetMainDrawViewWnd(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  return rec ? rec->draw_view : nullptr;
}

int bxrGetTreeSingleExpand(HWND main_dialog) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  return rec ? rec->tree_single_expand : 0;
}

void bxrSetTreeSingleExpand(HWND main_dialog, int flag) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (rec) rec->tree_single_expand = flag;
}

// reparent sets this to 1 while it swaps the menu, and relayouts then pass locked to FollowResize.
void bxrSetMainLayoutLock(HWND main_dialog, int flag) {
  bxrMainDialogRecord* rec = krbrowser::MainRecord(main_dialog);
  if (rec) rec->relayout_lock = flag;
}

}  // extern "C"
