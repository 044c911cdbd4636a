// The draw view dialog: creation with the process-wide creation mode, its
// record and accessors, the current draw view, layout, painting, dropped
// files and the mouse messages handed to the view's mouse handling.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <string>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "draw_view.h"
#include "element_renderer.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "kr_handle_table.h"
#include "layer_window_utils.h"

namespace {

// The table is what state_of reads; the property only publishes the same pointer on the window.
constexpr char kStateProp[] = "KrDrawViewState";
// Holds the message line's previous window procedure as returned by SetWindowLongPtrA.
constexpr char kLinePrevProp[] = "KrViewMsgLinePrev";
constexpr int kCanvas = KRRES_C_DRAWVIEW_CANVAS;
constexpr int kMessageLine = KRRES_C_DRAWVIEW_MESSAGE;

// Copied into the bits of each view at WM_INITDIALOG; BxrCreatDrawDlgByMode changes it for this
// and every later creation.
int g_creation_mode = krdraw::kDefaultCreationMode;

// The states of this process's draw views, published as a property and
// looked up here on every message.
kr::HandleTable<krdraw::DrawViewState> g_view_states;

krdraw::DrawViewState* state_of(HWND view) { return view ? g_view_states.Get(view) : nullptr; }

// The record is registered in the table before bxrdrawele(0, view) and before the message line is
// subclassed, so the accessors already find it during the first draw.
void init_view(HWND view) {
  BxrLoadSysColorTable();
  DragAcceptFiles(view, TRUE);
  krbrowser::CurrentDrawView().SetHandle(view);
  auto* state = new krdraw::DrawViewState();
  state->bits = g_creation_mode;
  SetPropA(view, kStateProp, state);
  g_view_states.Set(view, state);
  bxrdrawele(0, view);
  HWND line = krlayer::DlgItem(view, kMessageLine);
  if (line) {
    const LONG_PTR previous = SetWindowLongPtrA(line, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(&bxrViewMsgLineProc));
    SetPropA(line, kLinePrevProp, reinterpret_cast<HANDLE>(previous));
    BxrLoadSubClass(line, reinterpret_cast<LONG_PTR>(line), line, 0);
  }
}

// The record is taken out of the table before it is deleted, so after this state_of returns null
// for the view and the accessors fall back to 0 or null.
void destroy_view(HWND view) {
  HWND line = krlayer::DlgItem(view, kMessageLine);
  if (line) BxrUnLoadSubClass(line);
  krdraw::DrawViewState* state = state_of(view);
  if (state && state->view3d) DestroyWindow(static_cast<HWND>(state->view3d));
  KR3DLink_Free();
  RemovePropA(view, kStateProp);
  g_view_states.Take(view);
  delete state;  // frees the picking grid
  // The holder never names a destroyed view.
  if (krbrowser::CurrentDrawView().GetHandle() == view) krbrowser::CurrentDrawView().SetHandle(nullptr);
}

// The message line is the height of "|" plus 4, or the caption height plus 4 when there is no line
// or the measurement fails. Example: a 600 x 400 client with text 16 high gives a 20-high line at
// y 380 and a 600 x 380 canvas, which the 3D window shares.
void layout(HWND view) {
  RECT client = {};
  GetClientRect(view, &client);
  HWND line = krlayer::DlgItem(view, kMessageLine);
  SIZE text = {};
  const int line_h = line && bxrGetTextExtentPoint(line, "|", 1, &text)
                         ? text.cy + 4
                         : GetSystemMetrics(SM_CYCAPTION) + 4;
  const int w = client.right - client.left, h = client.bottom - client.top;
  HWND canvas = krlayer::DlgItem(view, kCanvas);
  if (canvas) krlayer::PlaceWindow(canvas, 0, 0, w, h - line_h);
  krdraw::DrawViewState* state = state_of(view);
  if (state && state->view3d) MoveWindow(static_cast<HWND>(state->view3d), 0, 0, w, h - line_h, TRUE);
  if (line) krlayer::PlaceWindow(line, client.left, h - line_h, w, line_h);
  bxrReDrawEle(view);
}

// A dropped file goes to the DXF reader whole, however long its path.
void drop_files(HWND view, HDROP drop) {
  // The first call, with no buffer, gives the length without the NUL; the string gets room for it
  // and is then cut to the count actually copied, so a length of 0 leaves the path empty and
  // nothing is read.
  const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
  std::string path(static_cast<size_t>(length) + 1, '\0');
  const UINT got = length ? DragQueryFileA(drop, 0, path.data(), length + 1) : 0;
  path.resize(got);
  {
    // The busy cursor lasts through the read, the redraw after a successful read and DragFinish,
    // which runs whether or not the read worked.
    krbrowser::BusyCursor busy(view);
    if (!path.empty() && BxrDxfLink_DxfIn(view, path.c_str())) bxrdrawele(1, view);
    DragFinish(drop);
  }
}

void carry_out(HWND view, const krdraw::MouseAction& a) {
  switch (a.what) {
    case krdraw::MouseDo::Capture:
      SetCapture(view);
      break;
    case krdraw::MouseDo::Release:
      ReleaseCapture();
      break;
    case krdraw::MouseDo::XorBand: {
      // The XOR band is drawn on the canvas child, not the dialog, and skipped when its canvas
      // cannot be opened.
      krbrowser::GdiCanvas canvas(bxrGetDrawViewCanvas(view));
      if (canvas.ok()) krdraw::DrawXorRect(canvas, a.x0, a.y0, a.x1, a.y1);
      break;
    }
    case krdraw::MouseDo::StartTimer:
      SetTimer(view, krdraw::kClickTimer, a.elapse, nullptr);
      break;
    case krdraw::MouseDo::KillTimer:
      KillTimer(view, krdraw::kClickTimer);
      break;
    case krdraw::MouseDo::RectAction:
      bxrViewRectAction(view, a.x0, a.y0, a.x1, a.y1);
      break;
    case krdraw::MouseDo::Measure:
      bxrViewMeasureClick(view, a.x0, a.y0);
      break;
    case krdraw::MouseDo::Pan:
      bxrViewPanToPoint(view, a.x0, a.y0);
      break;
    case krdraw::MouseDo::PickStep:
      bxrViewPickPrgStep(view, a.x0, a.y0);
      break;
    case krdraw::MouseDo::SetOrigin:
      bxrViewSetOrigin(view, a.x0, a.y0);
      break;
    case krdraw::MouseDo::Refit:
      bxrdrawele(1, view);
      break;
  }
}

// Only these seven messages go to the mouse handling; the caller sends every other message on to
// its switch.
bool mouse_message(UINT msg, krdraw::MouseMsg* out) {
  switch (msg) {
    case WM_LBUTTONDOWN: *out = krdraw::MouseMsg::LeftDown; return true;
    case WM_MOUSEMOVE: *out = krdraw::MouseMsg::Move; return true;
    case WM_LBUTTONUP: *out = krdraw::MouseMsg::LeftUp; return true;
    case WM_LBUTTONDBLCLK: *out = krdraw::MouseMsg::LeftDouble; return true;
    case WM_RBUTTONDOWN: *out = krdraw::MouseMsg::RightDown; return true;
    case WM_RBUTTONUP: *out = krdraw::MouseMsg::RightUp; return true;
    case WM_RBUTTONDBLCLK: *out = krdraw::MouseMsg::RightDouble; return true;
    default: return false;
  }
}

// The coordinates are read as signed 16-bit values, so a captured mouse left of or above the
// window gives negative positions; the client rectangle is the canvas child's.
void mouse(HWND view, krdraw::MouseMsg msg, LPARAM lparam) {
  krdraw::DrawViewState* state = state_of(view);
  if (!state) return;
  krdraw::MouseInput in{msg};
  in.x = static_cast<short>(LOWORD(lparam));
  in.y = static_cast<short>(HIWORD(lparam));
  in.tick = GetTickCount();
  in.elements = bxr_geteledata_count() != 0;
  RECT client = {};
  GetClientRect(bxrGetDrawViewCanvas(view), &client);
  in.left = client.left;
  in.top = client.top;
  in.right = client.right;
  in.bottom = client.bottom;
  in.double_click_time = GetDoubleClickTime();
  for (const krdraw::MouseAction& a : krdraw::OnMouse(*state, in)) {
    // An action may destroy the view (a parent answering a message).
    if (!state_of(view)) return;
    carry_out(view, a);
  }
}

// Mouse messages return here and never reach the switch below.
void handle(HWND view, UINT msg, WPARAM wparam, LPARAM lparam) {
  krdraw::MouseMsg m;
  if (mouse_message(msg, &m)) {
    mouse(view, m, lparam);
    return;
  }
  switch (msg) {
    case WM_INITDIALOG:
      init_view(view);
      break;
    case WM_DESTROY:
      destroy_view(view);
      break;
    case WM_SIZE:
      layout(view);
      break;
    case WM_PAINT:
      // Before WM_INITDIALOG has made a record there is nothing to draw; otherwise the view is
      // made current first.
      if (state_of(view)) {
        bxrSetCurDrawView(view);
        bxrReDrawEle(view);
      }
      break;
    case WM_MOUSEACTIVATE:
      bxrSetCurDrawView(view);
      break;
    case WM_DROPFILES:
      drop_files(view, reinterpret_cast<HDROP>(wparam));
      break;
    case WM_TIMER:
      // Other timer identifiers are ignored; the click timer reaches the mouse handling with
      // lparam 0, so its coordinates are 0.
      if (wparam == krdraw::kClickTimer) mouse(view, krdraw::MouseMsg::Timer, 0);
      break;
    default:
      break;
  }
}

// No exception leaves the dialog procedure; each is reported in a message box. Returning 0 for
// every message leaves the default dialog handling in place.
INT_PTR CALLBACK draw_view_proc(HWND view, UINT msg, WPARAM wparam, LPARAM lparam) {
  try {
    handle(view, msg, wparam, lparam);
  } catch (const std::exception&) {
    bxrErrMsgBox(view, "DRAWVIEW");
  } catch (...) {
    bxrErrMsgBox(view, "DRAWVIEW");
  }
  return 0;
}

// Reads or replaces one int field of a view's record; 0 without one.
int get_field(HWND view, int krdraw::DrawViewState::*field) {
  krdraw::DrawViewState* s = state_of(view);
  return s ? s->*field : 0;
}

// Returns the previous value; a view without a record also gives 0, which cannot be told apart
// from a previous 0.
int set_field(HWND view, int krdraw::DrawViewState::*field, int value) {
  krdraw::DrawViewState* s = state_of(view);
  if (!s) return 0;
  const int old = s->*field;
  s->*field = value;
  return old;
}

}  // namespace

namespace krbrowser {
krdraw::DrawViewState* DrawViewStateOf(HWND view) { return state_of(view); }
int DrawViewCreationMode() { return g_creation_mode; }
}  // namespace krbrowser

extern "C" {

// The module instance is taken from the main module the first time a draw view is created and kept
// after that.
HWND BxrCreatDrawDlg(HWND parent) {
  if (!krbrowser::ModuleInstance().GetHandle())
    krbrowser::ModuleInstance().SetHandle(static_cast<HINSTANCE>(KRGetMainModuleHandle()));
  return bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(), KRRES_D_DRAWVIEW, parent,
                                  draw_view_proc, 0);
}

HWND BxrCreatDrawDlgByMode(HWND parent, int mode) {
  // The unsigned cast makes negative modes huge, so -1 is ignored along with anything above 255
  // and the previous mode stays.
  if (static_cast<unsigned>(mode) <= 255) g_creation_mode = mode;
  return BxrCreatDrawDlg(parent);
}

HWND bxrGetDrawViewCanvas(HWND view) { return view ? krlayer::DlgItem(view, kCanvas) : nullptr; }

void bxrSetCurDrawView(HWND view) {
  krbrowser::CurrentDrawView().SetHandle(view);
  // The draw data is selected by the window handle's value, so each view has its own data.
  bxrgSetCurrentDrawDataByID(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)));
}

int bxrGetDrawFunction(HWND view) { return get_field(view, &krdraw::DrawViewState::bits); }
int bxrSetDrawFunction(HWND view, int bits) {
  return set_field(view, &krdraw::DrawViewState::bits, bits);
}

// Returns the resulting bits, for example 0x3 with 0x4 gives 0x7; 0 when the view has no record.
int bxrOrDrawFunction(HWND view, int bits) {
  if (!state_of(view)) return 0;
  bxrSetDrawFunction(view, bxrGetDrawFunction(view) | bits);
  return bxrGetDrawFunction(view);
}

// For example 0x7 with 0x2 removed gives 0x5.
int bxrRemoveDrawFunction(HWND view, int bits) {
  if (!state_of(view)) return 0;
  bxrSetDrawFunction(view, bxrGetDrawFunction(view) & ~bits);
  return bxrGetDrawFunction(view);
}

int bxrGetViewSelEleStatus(HWND view) { return get_field(view, &krdraw::DrawViewState::sel_status); }
int bxrSetViewSelEleStatus(HWND view, int status) {
  return set_field(view, &krdraw::DrawViewState::sel_status, status);
}

int bxrGetDrawViewNoRedraw(HWND view) { return get_field(view, &krdraw::DrawViewState::no_redraw); }
int bxrSetDrawViewNoRedraw(HWND view, int flag) {
  return set_field(view, &krdraw::DrawViewState::no_redraw, flag);
}

int bxrGetViewAttrHighlight(HWND view) {
  return get_field(view, &krdraw::DrawViewState::attr_highlight);
}
int bxrSetViewAttrHighlight(HWND view, int on) {
  return set_field(view, &krdraw::DrawViewState::attr_highlight, on);
}

int bxrGetViewAttrCode(HWND view) { return get_field(view, &krdraw::DrawViewState::attr_code); }
int bxrSetViewAttrCode(HWND view, int code) {
  return set_field(view, &krdraw::DrawViewState::attr_code, code);
}

// Only the record changes and the previous dialog is returned to the caller; layout sizes and
// destroy_view destroys whichever dialog is recorded at that time.
HWND bxrSetView3DDlg(HWND view, HWND dialog) {
  krdraw::DrawViewState* s = state_of(view);
  if (!s) return nullptr;
  HWND old = static_cast<HWND>(s->view3d);
  s->view3d = dialog;
  return old;
}

HWND bxrGeth3DViewDlg(HWND view) {
  krdraw::DrawViewState* s = state_of(view);
  return s ? static_cast<HWND>(s->view3d) : nullptr;
}

// The 3D dialog of the current draw view, or null when there is no current view or it has no
// record.
HWND bxrGethWnd3DViewDlg(void) { return bxrGeth3DViewDlg(krbrowser::CurrentDrawView().GetHandle()); }

// The pointer is into the view's record and stays usable only until WM_DESTROY deletes it.
bxrShowDrawInfo* bxrGetViewShowDrawInfo(HWND view) {
  krdraw::DrawViewState* s = state_of(view);
  return s ? &s->info : nullptr;
}

ShowBlock* bxrGetViewShowBlock(HWND view) {
  krdraw::DrawViewState* s = state_of(view);
  // Points at the first element of the view's picking grid, which is freed with the record.
  return s ? s->grid.data() : nullptr;
}

}  // extern "C"
