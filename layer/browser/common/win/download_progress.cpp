// The modal progress dialog of a parts-data download: starts the online
// client's download worker, polls it every 5000 ms and ends with its exit
// code; Cancel asks the worker to stop.
#include <cstring>
#include <string>

#include "browser_services.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"

namespace {

constexpr UINT_PTR kPollTimer = 101;
constexpr UINT kPollDelay = 5000;
constexpr int kNameSize = 1024;

char g_name[kNameSize] = {};
HANDLE g_worker = nullptr;
UINT_PTR g_timer = 0;
krbrowser::DownloadStarter g_starter = bxrStartOnLinePartsDataDownload;

INT_PTR CALLBACK bxrDownloadProgressProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND bar = GetDlgItem(dialog, KRRES_C_PROGRESS_BAR);
      SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendMessageA(bar, PBM_SETSTEP, 1, 0);
      SendMessageA(bar, PBM_STEPIT, 0, 0);
      g_timer = SetTimer(dialog, kPollTimer, kPollDelay, nullptr);
      char path[kNameSize] = {};
      g_worker = g_starter ? g_starter(dialog, g_name, path, sizeof path) : nullptr;
      bxr_strncpy(g_name, path, sizeof g_name);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) {
        // The dialog stays until the worker has ended.
        bxrCancelOnLineDownload(1);
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wparam != kPollTimer) return FALSE;
      if (!g_worker) {
        EndDialog(dialog, IDCANCEL);
      } else {
        DWORD code = STILL_ACTIVE;
        if (!GetExitCodeThread(g_worker, &code)) code = IDCANCEL;
        if (code != STILL_ACTIVE) EndDialog(dialog, static_cast<INT_PTR>(code));
      }
      return TRUE;
    case WM_DESTROY:
      if (g_worker) CloseHandle(g_worker);
      g_worker = nullptr;
      if (g_timer) KillTimer(dialog, kPollTimer);
      g_timer = 0;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

namespace krbrowser {

DownloadStarter SetDownloadStarter(DownloadStarter starter) {
  DownloadStarter old = g_starter;
  g_starter = starter ? starter : bxrStartOnLinePartsDataDownload;
  return old;
}

}  // namespace krbrowser

extern "C" {

INT_PTR bxrRunDownloadProgress(HINSTANCE module, HWND owner, char* buf, int size) {
  if (!buf || size <= 0) return IDCANCEL;
  // The caller's text ends at its terminator or its buffer, whichever comes
  // first.
  const std::string name(buf, strnlen(buf, static_cast<size_t>(size)));
  bxr_strncpy(g_name, name.c_str(), sizeof g_name);
  bxrInitCommonControls();  // the progress bar's window class
  const INT_PTR result =
      bxrBoxDialogWithParam(module, KRRES_D_DOWNLOAD_PROGRESS, owner, bxrDownloadProgressProc, 0);
  bxr_strncpy(buf, g_name, size);
  std::memset(g_name, 0, sizeof g_name);
  return result;
}

}  // extern "C"
