// The guard of every window and dialog procedure of the catalog browser: no
// C++ exception leaves a procedure. One that escapes its body shows the error
// box with the window's caption ("MainDlg", "CMDDLG", ...) and the procedure
// returns the value its window gives for a failed message.
#pragma once

#include <windows.h>

#include "kr_guard.h"

namespace krbrowser {

// Called at the start of every guarded message; tests install one that
// throws to reach the failure path. Null for none.
using ProcTestHook = void (*)(const char* caption, HWND window, UINT msg, WPARAM wparam,
                              LPARAM lparam);
ProcTestHook SetProcTestHook(ProcTestHook hook);
void RunProcTestHook(const char* caption, HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

// The error box of a failed procedure or creation (`owner` may be null).
void ShowProcError(HWND owner, const char* caption) noexcept;

template <class Body>
INT_PTR GuardProc(const char* caption, INT_PTR on_error, HWND window, UINT msg, WPARAM wparam,
                  LPARAM lparam, Body&& body) noexcept {
  return krport::Guard<INT_PTR>([&] { RunProcTestHook(caption, window, msg, wparam, lparam); }, body,
                                [&] {
                                  ShowProcError(window, caption);
                                  return on_error;
                                });
}

}  // namespace krbrowser
