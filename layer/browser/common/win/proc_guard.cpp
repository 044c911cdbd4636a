// The guard of the catalog browser's window procedures.
#include "proc_guard.h"

#include "layer_resources.h"

namespace krbrowser {

namespace {
ProcTestHook g_hook = nullptr;
}  // namespace

ProcTestHook SetProcTestHook(ProcTestHook hook) {
  const ProcTestHook old = g_hook;
  g_hook = hook;
  return old;
}

void RunProcTestHook(const char* caption, HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (g_hook) g_hook(caption, window, msg, wparam, lparam);
}

void ShowProcError(HWND owner, const char* caption) noexcept {
  try {
    bxrErrMsgBox(owner, caption);
  } catch (...) {
    // Nothing more can be reported.
  }
}

}  // namespace krbrowser
