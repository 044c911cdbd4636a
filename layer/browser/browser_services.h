// What the application services use of the catalog browser: the holders of
// its windows, module instance, creation mode and busy flag; the busy popup,
// the download progress dialog and the tool tips of subclassed controls; and
// the browser's getters and refreshes of its selection and controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "grid_window.h"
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

// A process-wide holder of one window handle, null at start.
class BXR_DIALOG_PROPERTY {
 public:
  virtual ~BXR_DIALOG_PROPERTY() = default;
  HWND GetHandle() const { return handle_; }
  // Stores the handle and returns the one held before.
  HWND SetHandle(HWND handle) {
    HWND old = handle_;
    handle_ = handle;
    return old;
  }

 private:
  HWND handle_ = nullptr;
};

// A process-wide holder of one module instance, null at start.
class BXRHINSTANCE {
 public:
  virtual ~BXRHINSTANCE() = default;
  HINSTANCE GetHandle() const { return handle_; }
  HINSTANCE SetHandle(HINSTANCE handle) {
    HINSTANCE old = handle_;
    handle_ = handle;
    return old;
  }

 private:
  HINSTANCE handle_ = nullptr;
};

// A process-wide int holder, 0 at start.
class BXR_PROPERTY {
 public:
  virtual ~BXR_PROPERTY() = default;
  int GetValue() const { return value_; }
  // Stores the value and returns the one it replaced.
  int SetValue(int value) {
    const int old = value_;
    value_ = value;
    return old;
  }

 private:
  int value_ = 0;
};

namespace krbrowser {

// The holders, living as long as the layer is loaded.
BXR_DIALOG_PROPERTY& MainDialog();
BXR_DIALOG_PROPERTY& HostWindow();
BXR_DIALOG_PROPERTY& OwnerWindow();
BXR_DIALOG_PROPERTY& MenuHost();
BXR_DIALOG_PROPERTY& CommandPanel();
BXR_DIALOG_PROPERTY& CatalogDialog();
BXR_DIALOG_PROPERTY& DataList();
BXR_DIALOG_PROPERTY& DataListGrid();
BXR_DIALOG_PROPERTY& ViewContainer();
BXR_DIALOG_PROPERTY& CurrentDrawView();
BXRHINSTANCE& ModuleInstance();
BXR_PROPERTY& CreationMode();
BXR_PROPERTY& Busy();

// The download worker that the progress dialog starts: (dialog, data file
// name, local path out, its size) -> the worker thread or null. The online
// client's download by default; tests put their own.
using DownloadStarter = HANDLE (*)(HWND, const char*, char*, int);
DownloadStarter SetDownloadStarter(DownloadStarter starter);

}  // namespace krbrowser

// The tool-tip part of a subclassed control's record.
struct SubClassToolTip {
  HWND tip;
  HWND control;
  int last_x;
  int last_y;
  char fixed_text[1024];
  char display_text[1024];
  HFONT font;
};

namespace krbrowser {
// Makes the tip window of a record that names its control, with its font,
// its tool and its delay; the record's window when it has one already.
HWND OpenCtlToolTip(SubClassToolTip* record);
}  // namespace krbrowser

extern "C" {
HWND bxrOpenBusyPopup(HINSTANCE module);
int bxrCloseBusyPopup(void);
HWND bxrGetBusyPopup(void);
INT_PTR bxrRunDownloadProgress(HINSTANCE module, HWND owner, char* buf, int size);

HWND bxrCreateCtlToolTip(HWND control, SubClassToolTip* record);
void bxrDestroyCtlToolTip(SubClassToolTip* record);
int bxrTrackCtlToolTip(SubClassToolTip* record, UINT msg, WPARAM wparam, LPARAM lparam);
int bxrGetCtlToolTipText(SubClassToolTip* record, NMTTDISPINFOA* request);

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
