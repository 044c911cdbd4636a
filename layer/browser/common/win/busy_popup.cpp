// The busy popup shown while an online request runs: created hidden and shown
// only when the request outlasts its 100 ms show timer.
#include "browser_services.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "bxrlayer/window_utils.h"

namespace {

// The timer's ID, compared with WM_TIMER's wparam; it only shares the number 100 with the delay.
constexpr UINT_PTR kShowTimer = 100;
constexpr UINT kShowDelay = 100;

// The one popup; opening while it exists hands it back without saving the focus again, and both
// closing and WM_DESTROY clear it.
HWND g_popup = nullptr;
UINT_PTR g_timer = 0;
// The focus at opening, given back on closing when that window still exists.
HWND g_focus = nullptr;

INT_PTR CALLBACK bxrBusyPopupProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_TIMER:
      // Every timer is killed at its first tick, so the popup appears once; it is made topmost
      // without activation, so the focus stays where the request left it.
      KillTimer(dialog, wparam);
      if (wparam == kShowTimer) {
        g_timer = 0;
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      return TRUE;
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32650)));  // app starting
      // The TRUE result tells the system the cursor is set, so it does not put the class cursor
      // back.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) {
        // Unlocking the windows also closes the popup.
        BxrSetWindowLockStatus(1);
        bxrCloseBusyPopup();
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (g_timer) KillTimer(dialog, kShowTimer);
      g_timer = 0;
      // The comparison leaves a newer popup's handle alone.
      if (g_popup == dialog) g_popup = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

extern "C" {

HWND bxrOpenBusyPopup(HINSTANCE module) {
  if (g_popup) return g_popup;
  g_focus = GetFocus();
  g_popup = bxrDialogCreateWithParam(module, KRRES_D_BUSY_POPUP, GetDesktopWindow(),
                                     bxrBusyPopupProc, 0);
  if (g_popup) g_timer = SetTimer(g_popup, kShowTimer, kShowDelay, nullptr);
  return g_popup;
}

int bxrCloseBusyPopup(void) {
  if (g_popup) {
    HWND popup = g_popup;
    ShowWindow(popup, SW_HIDE);
    DestroyWindow(popup);
    g_popup = nullptr;
    if (g_focus && IsWindow(g_focus)) SetFocus(g_focus);
  }
  g_focus = nullptr;
  return 0;
}

HWND bxrGetBusyPopup(void) { return g_popup; }

}  // extern "C"
