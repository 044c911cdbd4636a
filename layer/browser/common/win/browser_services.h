// The catalog browser's functions that its own windows share: the busy popup,
// the download progress dialog, the tool tips of subclassed controls (declared
// with the control subclass, krlayer_subclass/tool_tips.h) and the getters and
// refreshes of its selection and controls. The holders of its
// windows live with the services (window_holders.h), which reach the browser
// only through their own call-back table (browser_hooks.h).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "browser_hooks.h"
#include "grid_window_internal.h"
#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_dxf.h"
#include "bxrlayer/browser_holders.h"
#include "bxrlayer/browser_queries.h"
#include "bxrlayer/drawview.h"
#include "bxrlayer/list_view.h"
#include "bxrlayer/ltcolor.h"
#include "bxrlayer/parts_search.h"
#include "bxrlayer/session.h"
#include "bxrlayer/view_container.h"
#include "krlayer_subclass/tool_tips.h"
#include "window_holders.h"

namespace krbrowser {

// The download worker that the progress dialog starts: (dialog, data file
// name, local path out, its size) -> the worker thread or null. The online
// client's download by default; tests put their own.
using DownloadStarter = HANDLE (*)(HWND, const char*, char*, int);
DownloadStarter SetDownloadStarter(DownloadStarter starter);

}  // namespace krbrowser

extern "C" {
HWND bxrOpenBusyPopup(HINSTANCE module);
int bxrCloseBusyPopup(void);
HWND bxrGetBusyPopup(void);
INT_PTR bxrRunDownloadProgress(HINSTANCE module, HWND owner, char* buf, int size);

HWND bxrGetMainDrawViewWnd(HWND main_window);
int bxrShowCatItemData(HWND tree, HWND data_list, void* tree_item);
HWND bxrGetDataListGridWnd(HWND data_list_dialog);
// Shows a draw view's 2D canvas or its 3D window by the 3D mode.
void bxrSyncViewModeCtls(HWND draw_view);
int bxrUpdateCmdStates(void);
void bxrClearViewMessageCtl(HWND view_container);

int bxrSearchCatToCombo(HWND combo, const char* text, const char* maker);
int bxrFillCatSearchCombo(HWND combo, const char* maker);
void bxrSetCurDrawView(HWND draw_view);
int bxrSetViewPartsNameText(HWND view_container, const char* text);

int BxrDxfLink_DxfIn(HWND owner, const char* path);
// Frees the 3D library unless a 3D window it made still lives.
int KR3DLink_Free(void);

int bxrReadOnLineStatusSetting(void);
int bxrGetOnLineProductType(void);
HANDLE bxrStartOnLinePartsDataDownload(HWND progress, const char* data_id, char* path, int size);
void bxrCancelOnLineDownload(int value);
void bxrFreeSearchResultItemData(LPARAM data);
}
