// The 3D view window: its dialog procedure, mouse handling, focus and timer,
// and the exports that create, draw and clear it.
#include <windowsx.h>

#include "kr3d_window.h"

namespace kr3d {
namespace {

// While no factory is set, new windows get no viewer and handle only creation and destruction.
ViewPortFactory g_factory = nullptr;
HINSTANCE g_module = nullptr;
// The window that had the focus before a view window first took it. It is shared by all view
// windows and handed back when the mouse leaves.
HWND g_saved_focus = nullptr;

// Runs a viewer operation; a failure inside the viewer ends the operation
// and never leaves the window procedure or an export.
template <class F>
void Guarded(F f) {
  // Any exception is swallowed, so a failing viewer call ends only that operation.
  try {
    f();
  } catch (...) {
  }
}

// Only the first focus change is saved. A later call finds the view already focused and keeps the
// saved window. For example, edit box A loses the focus to the view, and A stays saved until it is
// given back.
void TakeFocus(HWND window) {
  HWND before = SetFocus(window);
  if (!g_saved_focus && before != window) g_saved_focus = before;
}

// Cleared after restoring so the next focus change saves afresh.
void GiveFocusBack() {
  if (g_saved_focus) SetFocus(g_saved_focus);
  g_saved_focus = nullptr;
}

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The user data is zeroed before anything is deleted, so ViewRecord returns null from then on. The
// record is freed even when deleting the viewer throws.
void DestroyRecord(HWND window) {
  KR3DViewWindowData* record = ViewRecord(window);
  if (!record) return;
  SetWindowLongPtrA(window, DWLP_USER, 0);
  Guarded([&] { delete record->viewer; });
  delete record;
}

// Pans to where the cursor is when the timer fires, not where the click was. The timer is killed
// so that it fires once, and unknown timer IDs are only killed.
void OnTimer(HWND window, KR3DViewWindowData* record, UINT_PTR timer) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  KillTimer(window, timer);
  if (timer != kPanTimer) return;
  const SIZE s = ClientSize(window);
  Guarded([&] { record->viewer->PanToCentre(p.x, p.y, s.cx, s.cy); });
}

// Wheel coordinates arrive in screen pixels and are converted to client pixels. The factor is kept
// in the record.
void OnWheel(HWND window, KR3DViewWindowData* record, WPARAM wparam, LPARAM lparam) {
  const double factor = WheelZoomFactor(GET_WHEEL_DELTA_WPARAM(wparam));
  record->zoom = factor;
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ScreenToClient(window, &p);
  const SIZE s = ClientSize(window);
  Guarded([&] { record->viewer->ZoomAt(factor, p.x, p.y, s.cx, s.cy); });
}

}  // namespace

// Returns the previous factory so a caller can restore it.
ViewPortFactory SetViewPortFactory(ViewPortFactory factory) {
  ViewPortFactory old = g_factory;
  g_factory = factory;
  return old;
}

void SetModule(HINSTANCE module) { g_module = module; }
HINSTANCE Module() { return g_module; }
HWND SavedFocusWindow() { return g_saved_focus; }

// Null for a destroyed or null window, or one whose user data is empty.
KR3DViewWindowData* ViewRecord(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  return reinterpret_cast<KR3DViewWindowData*>(GetWindowLongPtrA(window, DWLP_USER));
}

}  // namespace kr3d

extern "C" {

INT_PTR CALLBACK KR3DViewDlgProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  using namespace kr3d;
  if (msg == WM_INITDIALOG) {
    // The record exists even when the factory is missing or throws, so the window then has a
    // record with a null viewer.
    auto* record = new KR3DViewWindowData{0, 0, 0, 1.0, nullptr};
    if (g_factory) Guarded([&] { record->viewer = g_factory(window); });
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    // Runs after the record is stored because KR3D_Draw3DParts finds the viewer through it.
    KR3D_Draw3DParts(window);
    g_saved_focus = nullptr;
    return TRUE;
  }
  if (msg == WM_DESTROY) {
    g_saved_focus = nullptr;
    DestroyRecord(window);
    return TRUE;
  }
  KR3DViewWindowData* record = ViewRecord(window);
  // Without a viewer, every other message gets the default dialog handling.
  if (!record || !record->viewer) return FALSE;
  ViewPort* viewer = record->viewer;
  const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  switch (msg) {
    case WM_SIZE: {
      RECT r{};
      GetClientRect(window, &r);
      Guarded([&] { viewer->Resize(r.left, r.top, r.right, r.bottom); });
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      Guarded([&] { viewer->Redraw(); });
      EndPaint(window, &ps);
      return TRUE;
    }
    case WM_MOUSEACTIVATE:
      TakeFocus(window);
      return TRUE;
    case WM_LBUTTONDOWN:
      // Ignores repeated presses while rotating, so the rotation start point is not reset.
      if (record->button == 0) {
        record->button = 1;
        Guarded([&] { viewer->StartRotation(x, y); });
      }
      TakeFocus(window);
      return TRUE;
    case WM_MOUSEMOVE:
      if (record->button == 1) {
        record->moved = 1;
        Guarded([&] { viewer->Rotation(x, y); });
      } else if (record->button == 0) {
        Guarded([&] { viewer->MoveTo(x, y); });
      }
      // Hover and leave tracking is requested once, and re-armed after each hover or leave.
      if (!record->tracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        record->tracking = 1;
      }
      return TRUE;
    case WM_LBUTTONUP:
      record->button = 0;
      // Only a click without a drag picks; a rotation ends without picking.
      if (!record->moved) Guarded([&] { viewer->PickAt(x, y); });
      record->moved = 0;
      return TRUE;
    case WM_LBUTTONDBLCLK:
      Guarded([&] { viewer->NextOrientation(); });
      record->button = 0;
      record->moved = 0;
      return TRUE;
    case WM_RBUTTONDOWN:
      // The delay is longer than the double-click time, so a right double-click can kill the timer
      // and reset the fit instead of panning.
      SetTimer(window, kPanTimer, GetDoubleClickTime() + 10, nullptr);
      TakeFocus(window);
      return TRUE;
    case WM_TIMER:
      OnTimer(window, record, static_cast<UINT_PTR>(wparam));
      return TRUE;
    case WM_RBUTTONDBLCLK:
      KillTimer(window, kPanTimer);
      Guarded([&] { viewer->ResetFit(); });
      return TRUE;
    case WM_RBUTTONUP:
      return TRUE;
    case WM_MOUSEWHEEL:
      OnWheel(window, record, wparam, lparam);
      return TRUE;
    case WM_MOUSEHOVER:
      record->tracking = 0;
      TakeFocus(window);
      return TRUE;
    case WM_MOUSELEAVE:
      // Leaving ends any rotation and returns the focus to the saved window.
      record->button = 0;
      record->tracking = 0;
      GiveFocusBack();
      return TRUE;
    default:
      return FALSE;
  }
}

// Modeless dialog from the module's template; null module means no template can be found.
HWND KR_CreateView3D(HWND parent) {
  return CreateDialogParamA(kr3d::Module(), MAKEINTRESOURCEA(kr3d::kViewDialogTemplate), parent,
                            KR3DViewDlgProc, 0);
}

// Returns 0 whether or not drawing happened.
int KR3D_Draw3DParts(HWND view) {
  KR3DViewWindowData* record = kr3d::ViewRecord(view);
  if (!record || !record->viewer) return 0;
  kr3d::Guarded([&] { record->viewer->DrawCurrentPart(); });
  return 0;
}

int KR3D_ClearView3D(HWND view) {
  KR3DViewWindowData* record = kr3d::ViewRecord(view);
  if (!record || !record->viewer) return 0;
  kr3d::Guarded([&] { record->viewer->Clear(); });
  return 0;
}

}  // extern "C"
