// The online transport over WinINet: one request at a time, sent on a worker
// thread while the UI thread waits; replies read in chunks by the portable
// readers of online_reply.h.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "online_host.h"
#include "online_reply.h"
#include "online_session.h"
#include "online_transport.h"
#include "online_wire.h"
#include "web_post.h"

namespace {

using krlayer::Host;

// The handles of one sent request.
using Handles = krlayer::PostHandles;
using SendError = krlayer::PostError;

void close_handles(Handles* h) { krlayer::ClosePost(h); }

// The module's open request: its connection and session are closed with it.
Handles g_open;
// Set to 1 for the whole of bxrRunOnLineRequest and reported by bxrIsOnLineRequestBusy.
std::atomic<int> g_busy{0};

// A status callback that does nothing, installed on every session send_request opens.
void WINAPI no_status(HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {}

// Opens session, connection and POST request for ctx->url and sends it
// unless the unsent flag is set. TLS peers are always verified; only http and
// https addresses are sent to, at the port they name.
bool send_request(const bxrInternetConnectContext* ctx, Handles* out, SendError* err) {
  *out = Handles();
  // strnlen bounds the read to the array, so a url field without a terminator still gives a finite
  // string.
  std::string url(ctx->url, strnlen(ctx->url, sizeof ctx->url));
  // A non-web address fails with the step and code a failed URL crack would report, so show_error
  // reports it the same way.
  if (!krlayer::IsWebAddress(url.c_str())) {
    err->step = "InternetCrackUrl";
    err->code = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    return false;
  }
  krlayer::WebTarget target;
  if (!krlayer::CrackWebTarget(url.c_str(), url.size(), &target, err)) return false;
  HINTERNET session =
      bxrInternetOpen("InternetKestrel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) {
    err->step = "InternetOpen";
    err->code = GetLastError();
    return false;
  }
  bxrInternetSetStatusCallback(session, reinterpret_cast<void*>(&no_status));
  std::string request_path, body;
  // How the target is split into request path and body depends on the server type reported at this
  // moment.
  krlayer::SplitRequest(target.path, target.extra, bxrGetOnLineServerType(), &request_path, &body);
  Handles h;
  // The connect context goes in as the request's context value.
  if (!krlayer::OpenFormPost(session, target, request_path, reinterpret_cast<DWORD_PTR>(ctx), &h,
                             err))
    return false;
  // With unsent set, the request is opened but not sent. The upload path uses this so it can send
  // its own multipart body with HttpSendRequestEx.
  if (!ctx->unsent && !krlayer::SendFormPost(h.request, body, err)) {
    close_handles(&h);
    return false;
  }
  *out = h;
  return true;
}

// Nothing is shown when no step was recorded. Otherwise the saved code becomes the last error, so
// the message box reports that code.
void show_error(const SendError& err) {
  if (!err.step) return;
  SetLastError(err.code);
  bxrErrMsgBox(nullptr, err.step);
}

// A plain request's worker context; it lives until both the waiting thread
// and the worker have let go of it, so a waiter that gives up (its busy popup
// was closed) leaves the worker a valid context to finish with.
struct RequestJob {
  bxrInternetConnectContext ctx = {};
  // Starts at two shares, one for the waiting thread and one for the worker. Whichever calls
  // Release last deletes the job.
  LONG refs = 2;
  CRITICAL_SECTION lock;
  Handles handles;
  SendError error;
  bool done = false;
  bool abandoned = false;
  RequestJob() { InitializeCriticalSection(&lock); }
  ~RequestJob() { DeleteCriticalSection(&lock); }
  void Release() {
    if (InterlockedDecrement(&refs) == 0) delete this;
  }
};

class InternetSource : public krlayer::ReplySource {
 public:
  explicit InternetSource(HINTERNET request) : request_(request) {}
  bool Read(void* buf, uint32_t size, uint32_t* got) override {
    DWORD n = 0;
    *got = 0;
    // A count larger than the buffer is clamped to size, so callers never read past what they
    // asked for.
    if (!bxrInternetReadFile(request_, buf, size, &n)) return false;
    *got = n > size ? size : n;
    return true;
  }

 private:
  HINTERNET request_;
};


// Zero-fills dst and copies at most size-1 bytes, so the result is always terminated, and a null
// src leaves it empty. size must be at least 1.
void copy_text(char* dst, size_t size, const char* src) {
  std::memset(dst, 0, size);
  if (src) std::strncpy(dst, src, size - 1);
}

// The download worker's context, module-wide: one download at a time.
struct DownloadJob {
  bxrInternetConnectContext ctx = {};
  std::atomic<int> cancel{0};
  // A claim flag: 0 when idle, 1 while a download is prepared or running. Each worker path resets
  // it to 0.
  std::atomic<int> running{0};
} g_download;

class DialogSink : public krlayer::DownloadSink {
 public:
  explicit DialogSink(HWND dialog) : dialog_(dialog) {}
  void Status(int text_id) override {
    // Every update checks IsWindow first, because the dialog can close while the worker still
    // runs.
    if (dialog_ && IsWindow(dialog_)) bxrSetDlgItemTextByResID(dialog_, 1212, text_id);
  }
  void Progress(int percent) override {
    if (dialog_ && IsWindow(dialog_))
      PostMessageA(GetDlgItem(dialog_, 1209), WM_USER + 2 /* PBM_SETPOS */, percent, 0);
  }

 private:
  HWND dialog_;
};

bool fill_download(HWND window, const char* request, const char* path, int total, int notify) {
  if (!request || !path) return false;
  int idle = 0;
  // Claims the job by moving running from 0 to 1 atomically. A second call while a download is
  // active gets false and does not touch the shared context.
  if (!g_download.running.compare_exchange_strong(idle, 1)) return false;
  g_download.ctx = bxrInternetConnectContext();
  g_download.ctx.window = window;
  g_download.ctx.notify = notify;
  g_download.ctx.total = total;
  copy_text(g_download.ctx.url, sizeof g_download.ctx.url, request);
  copy_text(g_download.ctx.path, sizeof g_download.ctx.path, path);
  g_download.cancel = 0;
  return true;
}

HANDLE start_download(LPTHREAD_START_ROUTINE proc) {
  HANDLE thread = CreateThread(nullptr, 0, proc, &g_download, 0, nullptr);
  // If no thread could be created, the claim is released so a later download can start.
  if (!thread) g_download.running = 0;
  return thread;
}

}  // namespace

extern "C" {

// Sends on the calling thread with no popup or lock. A successful request replaces g_open after
// the previous handles are closed.
void* bxrSendOnLineRequest(bxrInternetConnectContext* ctx) {
  if (!ctx) return nullptr;
  Handles h;
  SendError err;
  if (!send_request(ctx, &h, &err)) return nullptr;
  close_handles(&g_open);
  g_open = h;
  return h.request;
}

DWORD WINAPI bxrRequestThreadProc(LPVOID param) {
  RequestJob* job = static_cast<RequestJob*>(param);
  Handles h;
  SendError err;
  const bool ok = send_request(&job->ctx, &h, &err);
  // Under the lock the worker either hands its handles to the waiter or closes them itself, when
  // the waiter has already given up.
  EnterCriticalSection(&job->lock);
  if (job->abandoned) {
    close_handles(&h);
  } else {
    job->handles = h;
    job->error = err;
    job->done = true;
  }
  LeaveCriticalSection(&job->lock);
  job->Release();
  return ok ? 1 : 0;
}

// Runs one request on a worker thread while this thread waits in 10 ms steps. During the wait it
// pumps only the busy popup's messages and repaints the host. The result is the request handle,
// which is now also g_open, or null.
void* bxrRunOnLineRequest(const char* request, int report, int unsent) {
  if (!request) return nullptr;
  RequestJob* job = new RequestJob();
  HWND popup = Host().windows.open_busy_popup ? static_cast<HWND>(Host().windows.open_busy_popup()) : nullptr;
  job->ctx.window = popup;
  copy_text(job->ctx.url, sizeof job->ctx.url, request);
  job->ctx.unsent = unsent;
  if (Host().windows.lock_windows) Host().windows.lock_windows(0);
  g_busy = 1;
  HANDLE thread = CreateThread(nullptr, 0, bxrRequestThreadProc, job, 0, nullptr);
  // Without a worker, its share is dropped here. The loop is skipped, and the Release below then
  // deletes the job.
  if (!thread) job->Release();  // the worker's share
  HINTERNET result = nullptr;
  bool finished = false;
  while (thread) {
    if (popup && !IsWindow(popup)) break;  // cancelled: the worker finishes alone
    const DWORD w = WaitForSingleObject(thread, 10);
    if (w == WAIT_OBJECT_0) {
      finished = true;
      break;
    }
    if (w == WAIT_FAILED) break;
    if (popup) {
      // The popup's own messages (its timer, its cancel button) are handled;
      // nothing else is dispatched while the request runs.
      MSG msg;
      while (IsWindow(popup) && PeekMessageA(&msg, popup, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(popup, &msg)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
      }
      if (IsWindow(popup)) UpdateWindow(popup);
    }
    HWND host = Host().windows.host_window ? static_cast<HWND>(Host().windows.host_window()) : nullptr;
    if (host && Host().windows.main_dialog_visible && Host().windows.main_dialog_visible()) UpdateWindow(host);
  }
  SendError err;
  EnterCriticalSection(&job->lock);
  // The worker's result is used only if this thread saw it finish. Even a failed send replaces
  // g_open, with empty handles.
  if (finished && job->done) {
    close_handles(&g_open);
    g_open = job->handles;
    result = job->handles.request;
    err = job->error;
  } else {
    // Once marked abandoned, the worker closes whatever it opened when it finishes.
    job->abandoned = true;
  }
  LeaveCriticalSection(&job->lock);
  job->Release();
  if (thread) CloseHandle(thread);
  // This runs after the lock is released. An abandoned job leaves err empty, so nothing is shown
  // for a cancelled request.
  show_error(err);
  if (!result && report) {
    HWND host = Host().windows.host_window ? static_cast<HWND>(Host().windows.host_window()) : nullptr;
    KRResBoxMessageByID(host, 24, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR);
    // With report set, a failure is shown to the user, the online status is set to 0, the current
    // parts are reselected, and the resulting status is saved.
    bxrSetOnLineStatusByStatus(0);
    if (Host().catalog.reselect_cur_parts) Host().catalog.reselect_cur_parts();
    bxrWriteOnLineStatusSetting(BxrCheckOnLineStatus());
  }
  g_busy = 0;
  return result;
}

void* bxrRunOnLineRequestEx(const char* request, int report) {
  return bxrRunOnLineRequest(request, report, 0);
}

void bxrCloseOnLineRequest(void* request) {
  // When the handle is the module's open request, its connection and session are closed with it;
  // any other handle is closed alone.
  if (request && request == g_open.request) {
    close_handles(&g_open);
  } else if (request) {
    bxrInternetCloseHandle(request);
  }
}

void bxrCloseInternetSession(void) { close_handles(&g_open); }

int bxrIsOnLineRequestBusy(void) { return g_busy.load(); }

// length is required and is 0 unless a reply is read; status is optional. When no request can be
// made, g_open is closed and status is set to kReplyStatusNoFrame.
char* bxrGetOnLineReply(const char* request, int* length, int report, int* status) {
  int ignored = 0;
  if (!status) status = &ignored;
  if (length) *length = 0;
  if (!length) return nullptr;
  HINTERNET req = static_cast<HINTERNET>(bxrRunOnLineRequestEx(request, report));
  if (!req) {
    close_handles(&g_open);
    *status = krlayer::kReplyStatusNoFrame;
    return nullptr;
  }
  char* payload = nullptr;
  {
    krlayer::WaitCursor cursor;
    InternetSource src(req);
    payload = krlayer::ReadFramedReply(src, length, status);
    bxrCloseOnLineRequest(req);
  }
  return payload;
}

char* KRGetOnLineXMLInfoBuffer(const char* request, void* unused, int64_t* length, int report) {
  (void)unused;
  int64_t ignored = 0;
  if (!length) length = &ignored;
  *length = 0;
  HINTERNET req = static_cast<HINTERNET>(bxrRunOnLineRequestEx(request, report));
  // The busy popup is closed as soon as the request returns, whether or not it succeeded.
  if (Host().windows.close_busy_popup) Host().windows.close_busy_popup();
  if (!req) {
    close_handles(&g_open);
    return nullptr;
  }
  krlayer::WaitCursor cursor;
  InternetSource src(req);
  // The reply is read raw, with no framing, and its byte count goes to length.
  char* reply = krlayer::ReadRawReply(src, length);
  bxrCloseOnLineRequest(req);
  return reply;
}

int bxrFetchReplyToFile(void* request, const char* path) {
  if (!request) return 0;
  krlayer::WaitCursor cursor;
  InternetSource src(static_cast<HINTERNET>(request));
  int64_t bytes = 0;
  // The byte count is not used; the request handle is closed whether the write succeeds or not.
  const bool ok = krlayer::ReplyToFile(src, path, &bytes);
  bxrCloseOnLineRequest(request);
  return ok ? 1 : 0;
}

HANDLE bxrStartDownloadThread(HWND dialog, const char* request, const char* path, int total) {
  if (!fill_download(dialog, request, path, total, 0)) return nullptr;
  return start_download(bxrDownloadThreadProc);
}

// Each exit resets running, so the next fill_download can claim the job. A failed send is reported
// in the dialog before the worker returns kDlFailed.
DWORD WINAPI bxrDownloadThreadProc(LPVOID param) {
  DownloadJob* job = static_cast<DownloadJob*>(param);
  DialogSink sink(job->ctx.window);
  sink.Status(krlayer::kDlTextConnecting);
  sink.Progress(0);
  Handles h;
  SendError err;
  if (!send_request(&job->ctx, &h, &err)) {
    sink.Status(krlayer::kDlTextSendFailed);
    job->running = 0;
    return krlayer::kDlFailed;
  }
  int code;
  {
    krlayer::WaitCursor cursor;
    InternetSource src(h.request);
    // job->cancel is the atomic that bxrCancelOnLineDownload sets, so a cancel is seen while the
    // reply is being read.
    code = krlayer::FramedDownload(src, job->ctx.path, job->ctx.total, job->cancel, sink);
  }
  close_handles(&h);
  job->running = 0;
  return static_cast<DWORD>(code);
}

HANDLE bxrCreateAsyncInternetConnectEx(HWND window, const char* request, const char* path,
                                       int notify) {
  if (!fill_download(window, request, path, 0, notify)) return nullptr;
  return start_download(bxrRawDownloadThreadProc);
}

DWORD WINAPI bxrRawDownloadThreadProc(LPVOID param) {
  DownloadJob* job = static_cast<DownloadJob*>(param);
  Handles h;
  SendError err;
  int code = krlayer::kDlFailed;
  if (send_request(&job->ctx, &h, &err)) {
    krlayer::WaitCursor cursor;
    InternetSource src(h.request);
    code = krlayer::RawDownload(src, job->ctx.path, job->cancel);
  }
  close_handles(&h);
  job->running = 0;
  // running is reset before this message, so the window may start another download while handling
  // it. SendMessageA blocks until the window has handled kMsgInternetThreadEnd, which carries the
  // notify value.
  if (job->ctx.window) SendMessageA(job->ctx.window, kMsgInternetThreadEnd, job->ctx.notify, 0);
  return static_cast<DWORD>(code);
}

void bxrExitInternetThread(void* request, bxrInternetConnectContext* ctx, int code) {
  if (request) bxrInternetCloseHandle(request);
  if (ctx) {
    // The module-wide claim is released only when ctx is the download job's own context.
    if (ctx == &g_download.ctx) g_download.running = 0;
    ctx->running = 0;
    if (ctx->window) SendMessageA(ctx->window, kMsgInternetThreadEnd, ctx->notify, 0);
  }
  // ExitThread ends the calling thread without unwinding its C++ stack. It must therefore run on
  // the worker itself, with no live objects that need destroying.
  ExitThread(static_cast<DWORD>(code));
}

void bxrCancelOnLineDownload(int value) {
  g_download.cancel = value;
  // The cancel value is set both in the atomic the readers poll and in the context's own field.
  g_download.ctx.cancel = value;
}

int bxrGetOnLineDownloadCancel(void) { return g_download.cancel.load(); }

}  // extern "C"
