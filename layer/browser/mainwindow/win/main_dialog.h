// The catalog browser's main command window: a modeless dialog (template 110)
// inside a host window or the modal shell (template 146), with the view
// container, the parts data list, the command panel and the catalog dialog,
// the command toolbar and two splitter bars; its menu (131) sits on the host.
#pragma once

#include <windows.h>

#include "krlayer_splitter/splitter_drag.h"
#include "bxrlayer/main_window.h"

// Attached to the main dialog as its user data; owned by the dialog.
struct bxrMainDialogRecord {
  HWND view_container = nullptr;  // template 125
  HWND data_list = nullptr;       // template 112
  HWND command_panel = nullptr;   // template 116
  HWND catalog_dialog = nullptr;  // template 114
  HWND draw_view = nullptr;       // the core's data context is keyed by it
  HWND toolbar = nullptr;
  int tree_single_expand = 0;     // SELSET/MTVS
  double splitter_x = 0;          // left edge of the vertical bar
  double splitter_y = 0;          // top edge of the horizontal bar
  int last_client[4] = {};        // client rectangle at the previous size change
  int layout_ready = 0;           // 1 after the first layout
  int relayout_lock = 0;          // 1 while the dialog is re-parented
  bxrDrag drag;
};

namespace krbrowser {

// The record of a main dialog, null for any other window.
bxrMainDialogRecord* MainRecord(HWND main_dialog);

// Sets or clears the single-expand style of the catalog dialog's tree.
void ApplyTreeSingleExpand(HWND catalog_dialog, int flag);

// The command table of the main dialog (WM_COMMAND).
void RunMainCommand(HWND main_dialog, WPARAM wparam, LPARAM lparam);

// The close request without the busy test (menu command 40021 activates the
// owner first).
void RequestMainClose(HWND main_dialog, bool activate_owner);

// The hand-over between processes: the layer publishes the browser's current
// part once it is registered; the publisher of the replies is freed with the
// main dialog; the modal shell shows the part or runs the search that another
// program stored in the shared record (and clears that search).
void RegisterCurrentPart();
void ReleaseHandOver();
int ShowSharedPart(HWND shell);

}  // namespace krbrowser

extern "C" {
INT_PTR CALLBACK bxrMainDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK bxrKestrelShellProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

// For the other windows of the browser.
void bxrLayoutMainDialog(int type, HWND main_dialog, int x, int y);
int bxrRelayoutMainDialog(HWND main_dialog);
void bxrFlipMainSplitterX(HWND main_dialog);
void bxrFlipMainSplitterY(HWND main_dialog);
HWND bxrGetCmdToolBarWnd(HWND main_dialog);
void bxrDestroyCmdToolBar(HWND main_dialog);
HWND bxrGetMainDrawViewWnd(HWND main_dialog);
int bxrGetTreeSingleExpand(HWND main_dialog);
void bxrSetTreeSingleExpand(HWND main_dialog, int flag);
void bxrSetMainLayoutLock(HWND main_dialog, int flag);
int bxrCatInfoUpdateNewChecked(void* cat_info, int force);
int bxrMarkQuestionsFromPartsID(const char* partsid);
void bxrLoadMainToolTips(HWND main_dialog);
void bxrUnloadMainToolTips(HWND main_dialog);
HWND bxrGetTreeLabelEdit(void);
HWND bxrSetTreeLabelEdit(HWND edit);
int bxrGetBrowserReady(void);
void bxrSetBrowserReady(int flag);
}
