// The online transport of the application layer (Windows): the worker
// context, requests posted on a worker thread while the UI thread waits,
// framed and raw replies, downloads, web pages and cookies.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "online_host.h"
#include "bxrlayer/online.h"
#include "bxrlayer/requests.h"

// The record handed to an online worker thread.
struct bxrInternetConnectContext {
  HWND window;          // progress dialog of a download, busy popup of a request
  int32_t notify;       // wParam of the end notification of a raw download
  char url[4096];       // the request text
  char path[1024];      // target file of a download
  int32_t cancel;       // set by the UI thread to stop a download
  int32_t running;      // 1 while a download worker is under way
  int32_t total;        // expected data bytes of a download
  int32_t unsent;       // non-zero: the request is opened but not sent
};
#if defined(_WIN64)
static_assert(sizeof(bxrInternetConnectContext) == 5152, "context size");
static_assert(offsetof(bxrInternetConnectContext, url) == 12, "url offset");
static_assert(offsetof(bxrInternetConnectContext, path) == 4108, "path offset");
static_assert(offsetof(bxrInternetConnectContext, cancel) == 5132, "cancel offset");
static_assert(offsetof(bxrInternetConnectContext, unsent) == 5144, "unsent offset");
#elif defined(_WIN32)
static_assert(sizeof(bxrInternetConnectContext) == 5144, "context size");
static_assert(offsetof(bxrInternetConnectContext, url) == 8, "url offset");
static_assert(offsetof(bxrInternetConnectContext, path) == 4104, "path offset");
static_assert(offsetof(bxrInternetConnectContext, cancel) == 5128, "cancel offset");
static_assert(offsetof(bxrInternetConnectContext, unsent) == 5140, "unsent offset");
#endif

constexpr UINT kMsgInternetThreadEnd = WM_USER + 108;  // 1132

extern "C" {
void* bxrSendOnLineRequest(bxrInternetConnectContext* ctx);
DWORD WINAPI bxrRequestThreadProc(LPVOID job);
void* bxrRunOnLineRequest(const char* request, int report, int unsent);
void* bxrRunOnLineRequestEx(const char* request, int report);
char* bxrGetOnLineReply(const char* request, int* length, int report, int* status);
char* KRGetOnLineXMLInfoBuffer(const char* request, void* unused, int64_t* length, int report);
int bxrFetchReplyToFile(void* request, const char* path);
// Closes an open request together with its connection and the session.
void bxrCloseOnLineRequest(void* request);
void bxrCloseInternetSession(void);
int bxrIsOnLineRequestBusy(void);

HANDLE bxrStartDownloadThread(HWND dialog, const char* request, const char* path, int total);
DWORD WINAPI bxrDownloadThreadProc(LPVOID ctx);
HANDLE bxrCreateAsyncInternetConnectEx(HWND window, const char* request, const char* path,
                                       int notify);
DWORD WINAPI bxrRawDownloadThreadProc(LPVOID ctx);
void bxrExitInternetThread(void* request, bxrInternetConnectContext* ctx, int code);
void bxrCancelOnLineDownload(int value);
// The cancel flag of the module-wide download context.
int bxrGetOnLineDownloadCancel(void);

int bxrOpenHTTPURL(HWND owner, const char* url);
int bxrOpenCurrentCatURL(HWND owner);
int bxrSetOnLineServerCookie(HWND owner, const char* page_url);
int bxrSetLocalCatPageCookies(HWND owner, const char* page_url, const char* title, int cat_id);

// The login dialog (template 122).
INT_PTR CALLBACK bxrOnLineLoginDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int bxrGetLoginDlgTexts(HWND dialog, char* address, char* user_id);
int bxrOnLineLoginByDialog(HWND dialog, const char* user_id, int* login_key, const char* address);

}

namespace krlayer {

// The application-starting cursor with the mouse captured by the host window
// while a reply is read.
class WaitCursor {
 public:
  WaitCursor() {
    HWND host = Host().windows.host_window ? static_cast<HWND>(Host().windows.host_window()) : nullptr;
    if (host && IsWindow(host)) {
      SetCapture(host);
      previous_ = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
      active_ = true;
    }
  }
  ~WaitCursor() {
    if (!active_) return;
    SetCursor(previous_);
    if (GetCapture()) ReleaseCapture();
  }

 private:
  HCURSOR previous_ = nullptr;
  bool active_ = false;
};

}  // namespace krlayer
