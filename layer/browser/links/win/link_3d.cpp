// The run-time link to the 3D library (SET/DLL_3D in the application folder):
// whether the 3D view is offered, the 3D check box of the view container,
// swapping a draw view's 2D canvas for the library's 3D window, IGES and
// STEP output, and what the library and the CAD plug-ins call back: a part's
// 3D solid commands and measurements shown in the draw view's message line.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "cmd_panel_internal.h"
#include "draw_view.h"
#include "bxrbase/solid_records.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "online_session.h"
#include "proc_guard.h"
#include "runtime_link.h"
#include "view_container_internal.h"
#include "bxrlayer/link3d.h"
#include "bxrlayer/readdraw.h"

namespace {

constexpr char kErrorCaption[] = "VIEW_3D";
constexpr int kViewCount = 8;
constexpr int kMessageSize = 1024;

// The library's entry points, in the order of the names below.
enum Proc { kCreateView, kDrawParts, kClearView, kToIges, kToStep };
krbrowser::RuntimeLink& link() {
  static krbrowser::RuntimeLink l({"KR_CreateView3D", "KR3D_Draw3DParts", "KR3D_ClearView3D",
                                   "KR3D_SetPartsToIGES", "KR3D_SetPartsToSTEP"});
  return l;
}
using CreateViewFn = HWND (*)(HWND);
using ViewFn = int (*)(HWND);
// The CAD type argument is not used by the library.
using OutputFn = int (*)(HWND, int);

int g_state = 0;  // the remembered 3D state
// The 3D windows the library made; it stays loaded while one of them lives,
// since their window procedure is the library's.
std::vector<HWND> g_windows;

void forget_dead_windows() {
  g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(),
                                 [](HWND w) { return !IsWindow(w); }),
                  g_windows.end());
}

HWND holder_box() {
  HWND panel = krbrowser::OptionPanel().GetHandle();
  return panel ? GetDlgItem(panel, KRRES_C_OPT_3D) : nullptr;
}

bool live(HWND window) { return window && IsWindow(window); }

int output(HWND owner, Proc which) {
  if (!link().Loaded()) KR3DLink_Load();
  auto proc = link().Proc<OutputFn>(which);
  return proc ? proc(owner, 0) : 0;
}

HWND show_view(HWND view) {
  HWND canvas = GetDlgItem(view, KRRES_C_DRAWVIEW_CANVAS);
  HWND window = bxrGeth3DViewDlg(view);
  if (KR3DLink_IsOn() && (link().Loaded() || KR3DLink_Load())) {
    auto create = link().Proc<CreateViewFn>(kCreateView);
    auto draw = link().Proc<ViewFn>(kDrawParts);
    if (create && draw) {
      if (!live(window)) {
        // None yet, or the library closed the one the view kept.
        window = create(view);
        bxrSetView3DDlg(view, window);
        if (window) g_windows.push_back(window);
      } else {
        draw(window);
      }
      if (!window) return nullptr;
      RECT r = {};
      GetClientRect(canvas, &r);
      ShowWindow(canvas, SW_HIDE);
      ShowWindow(window, SW_SHOW);
      MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      return window;
    }
  }
  ShowWindow(canvas, SW_SHOW);
  if (live(window)) ShowWindow(window, SW_HIDE);
  if (HWND box = holder_box()) SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
  return window;
}

void sync_view(HWND view) {
  HWND canvas = GetDlgItem(view, KRRES_C_DRAWVIEW_CANVAS);
  HWND window = bxrGeth3DViewDlg(view);
  const bool on = KR3DLink_IsOn() != 0;
  ShowWindow(canvas, on ? SW_HIDE : SW_SHOW);
  if (live(window)) ShowWindow(window, on ? SW_SHOW : SW_HIDE);
  bxrUpdate3DOutEntries(krbrowser::CommandPanel().GetHandle());
  auto clear = link().Proc<ViewFn>(kClearView);
  if (clear && live(window)) clear(window);
}

// A measurement text into the current draw view's message line.
int show_measure(const std::string& text) {
  return bxrShowViewMessage(krbrowser::CurrentDrawView().GetHandle(), text.c_str(), 1);
}
std::string format(int id, double value) {
  char text[kMessageSize] = {};
  KRResSprintfByID(text, sizeof text, id, value);
  return text;
}

}  // namespace

extern "C" {

int KR3DLink_IsEnabledByIni(void) {
  char text[100] = {};
  bxrGetPrivateInifileString("FUNC", "VIEW3D", text, sizeof text);
  return bxratoi(text);
}

int KR3DLink_GetLibraryPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  char name[1024] = {};
  bxrGetPrivateInifileString("SET", "DLL_3D", name, sizeof name);
  return bxr_strncpy(buf, name, size);
}

int KR3DLink_Load(void) {
  if (link().Loaded()) return 0;
  char name[1024] = {};
  if (KR3DLink_GetLibraryPath(name, sizeof name) <= 0) return 0;
  // A library without one of the five names is never kept.
  return link().Load(name, true);
}

int KR3DLink_Free(void) {
  forget_dead_windows();
  if (g_windows.empty()) link().Free();
  return 0;
}

int KR3DLink_IsAvailable(void) {
  if (KR3DLink_IsEnabledByIni() == 0) return 0;
  if (BxrCheckOnLineStatus() == 1) return (bxrGetOnLineProductType() & 0x4000) ? 1 : 0;
  return (BxrgAppCode(nullptr) & (0x1000 | 0x2000 | 0x8000)) ? 1 : 0;
}

int KR3DLink_ShowCheckBox(void) {
  const int available = KR3DLink_IsAvailable();
  if (HWND box = holder_box()) ShowWindow(box, available ? SW_SHOWNA : SW_HIDE);
  return available;
}

int KR3DLink_IsChecked(HWND dialog) {
  return dialog && IsDlgButtonChecked(dialog, KRRES_C_OPT_3D) == BST_CHECKED ? 1 : 0;
}

int KR3DLink_IsOn(void) {
  return KR3DLink_IsAvailable() && KR3DLink_IsChecked(krbrowser::OptionPanel().GetHandle()) ? 1 : 0;
}

void KR3DLink_ResetCheckBox(int enable) {
  // The box's visibility follows the availability, which an online switch
  // may have changed since the panel was made.
  if (!KR3DLink_ShowCheckBox()) return;
  HWND box = holder_box();
  if (!box) return;
  EnableWindow(box, enable ? TRUE : FALSE);
  SendMessageA(box, BM_SETCHECK, enable && g_state ? BST_CHECKED : BST_UNCHECKED, 0);
}

void KR3DLink_SetCheck(HWND dialog, int state) {
  HWND box = dialog ? GetDlgItem(dialog, KRRES_C_OPT_3D) : nullptr;
  if (box) {
    ShowWindow(box, KR3DLink_IsAvailable() ? SW_SHOWNA : SW_HIDE);
    SendMessageA(box, BM_SETCHECK, state == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  g_state = state;
}

int KR3DLink_Toggle3DState(void) {
  g_state = g_state ? 0 : 1;
  return g_state;
}

void KR3DLink_Set3DState(int state) { g_state = state; }

HWND KR3DLink_ShowView(HWND view) {
  if (!view) return nullptr;
  try {
    return show_view(view);
  } catch (...) {
    krbrowser::ShowProcError(view, kErrorCaption);
    return nullptr;
  }
}

void bxrSyncViewModeCtls(HWND view) {
  if (!view) return;
  try {
    sync_view(view);
  } catch (...) {
    krbrowser::ShowProcError(view, kErrorCaption);
  }
}

int KR3DLink_SetPartsToIGES(HWND owner) { return output(owner, kToIges); }
int KR3DLink_SetPartsToSTEP(HWND owner) { return output(owner, kToStep); }

// Exported.

int KR3D_GetSolidData(int data_id, KRSolid_SolidCmdList* list) {
  if (!list) return 0;
  KRSolid_SolidCmdList_Init(list);
  char key[] = "23";  // selects the 3D program sections; the caller resets it
  BxrgSectionExKey(key, 0);
  // Every view, whether or not the part shows it: views without 3D
  // commands add nothing.
  for (int view = 0; view < kViewCount; ++view) {
    HWND draw_id = reinterpret_cast<HWND>(static_cast<uintptr_t>(view + 1));
    BxrReadEleFromDataBaseEx(draw_id, data_id, view, 0.0, 0, 1, 0, 0);
    KRSolid_SolidCmdList_AddData(view, list);
  }
  KRSolid_SolidCmdList_Sort(list);
  return 1;
}

int KRClear3DDistInfo(void) { return show_measure(""); }

int KRPrint3DRadiusInfo(double radius) { return show_measure(format(KRRES_S_RADIUS_3D, radius)); }

int KRPrint3DDistInfo(double dx, double dy, double dz, double distance) {
  return show_measure(format(KRRES_S_DIST_DX, dx) + " " + format(KRRES_S_DIST_DY, dy) + " " +
                      format(KRRES_S_DIST_DZ, dz) + " " + format(KRRES_S_DIST_LENGTH, distance));
}

}  // extern "C"
