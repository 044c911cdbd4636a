// Dialogs and windows from the language resource library, language fonts and
// monitor placement.
#include <windows.h>

#include <cstring>

#include "../core_api.h"
#include "../lang_rules.h"
#include "../layer_internal.h"
#include "../layer_resources.h"

namespace {

constexpr int kMainCtlFonts = 8;
HFONT g_main_fonts[kMainCtlFonts] = {};
HWND g_data_list_dialog = nullptr;
HWND g_catalog_dialog = nullptr;

krlayer::Rect to_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

bool work_area_of(HMONITOR monitor, RECT* area) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (!monitor || !GetMonitorInfoA(monitor, &mi)) return false;
  *area = mi.rcWork;
  return true;
}

}  // namespace

namespace krlayer {
void SetMainCtlFontWindows(HWND data_list_dialog, HWND catalog_dialog) {
  g_data_list_dialog = data_list_dialog;
  g_catalog_dialog = catalog_dialog;
}
}  // namespace krlayer

extern "C" {

INT_PTR bxrBoxDialogWithParam(HINSTANCE module, int id, HWND owner, DLGPROC proc, LPARAM param) {
  HMODULE library = nullptr;
  HINSTANCE source = krlayer::ResourceSource(module, &library);
  if (!source) return 0;
  // The modal loop may run code that frees the cached copy: the dialog holds
  // a reference of its own until it ends (a count only, no second load).
  if (!library && source != module)
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCSTR>(source), &library);
  const INT_PTR result = DialogBoxParamA(source, MAKEINTRESOURCEA(id), owner, proc, param);
  if (library) FreeLibrary(library);
  return result;
}

HWND bxrDialogCreateWithParam(HINSTANCE module, int id, HWND owner, DLGPROC proc, LPARAM param) {
  HMODULE library = nullptr;
  HINSTANCE source = krlayer::ResourceSource(module, &library);
  if (!source) return nullptr;
  HWND dialog = CreateDialogParamA(source, MAKEINTRESOURCEA(id), owner, proc, param);
  if (library) FreeLibrary(library);
  return dialog;
}

HWND bxrWindowCreate(HINSTANCE module, HWND reference, const char* class_name, int title_id,
                     int menu_id) {
  if (!class_name) return nullptr;
  HMODULE library = nullptr;
  HINSTANCE source = krlayer::ResourceSource(module, &library);
  HMENU menu = nullptr;
  char title[1024] = {};
  if (source) {
    if (menu_id & 0xFFFF) menu = LoadMenuA(source, MAKEINTRESOURCEA(menu_id & 0xFFFF));
    if (title_id) LoadStringA(source, static_cast<UINT>(title_id), title, sizeof title);
  }
  HWND window = CreateWindowExA(0, class_name, title, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                menu, module, nullptr);
  if (window) {
    bxrKeepWindowOnMonitor(window, reference);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
  } else if (menu) {
    DestroyMenu(menu);
  }
  if (library) FreeLibrary(library);
  return window;
}

ATOM bxrRegisterClass(HINSTANCE module, const char* class_name, int menu_id, WNDPROC proc) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = module;
  wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32517));  // the system logo icon
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszMenuName = MAKEINTRESOURCEA(menu_id);
  wc.lpszClassName = class_name;
  return RegisterClassExA(&wc);
}

HFONT bxrSetFontByLangID(HWND window, int lang_id) {
  HFONT font = bxrCreateFontByLangID(window, lang_id);
  if (font) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return font;
}

HFONT bxrSetDlgItemFontByLangID(HWND dialog, int control, int lang_id) {
  HWND item = dialog ? GetDlgItem(dialog, control) : nullptr;
  return item ? bxrSetFontByLangID(item, lang_id) : nullptr;
}

void bxrDeleteMainCtlFonts(void) {
  for (HFONT& font : g_main_fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

int bxrSetMainCtlFontByLangID(int lang_id) {
  HFONT fonts[kMainCtlFonts] = {};
  fonts[0] = bxrSetDlgItemFontByLangID(g_data_list_dialog, 1004, lang_id);
  const int catalog_controls[] = {1003, 1067, 1065, 1163, 1004, 1137, 1134};
  for (int i = 0; i < 7; ++i)
    fonts[i + 1] = bxrSetDlgItemFontByLangID(g_catalog_dialog, catalog_controls[i], lang_id);
  // The language resource library stays loaded: which one is loaded follows
  // the system's language, not the fonts' language.
  bxrDeleteMainCtlFonts();
  std::memcpy(g_main_fonts, fonts, sizeof fonts);
  return bxrSetCodePageByLangID(lang_id);
}

HMONITOR bxrGetWindowMonitor(HWND window, HWND reference) {
  HMONITOR nearest = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  RECT r;
  if (reference && GetWindowRect(reference, &r)) {
    const POINT corners[4] = {{r.left + 4, r.top + 4},
                              {r.right - 4, r.top + 4},
                              {r.left + 4, r.bottom - 4},
                              {r.right - 4, r.bottom - 4}};
    for (const POINT& p : corners)
      if (MonitorFromPoint(p, MONITOR_DEFAULTTONULL) == nearest) return nearest;
    return MonitorFromWindow(reference, MONITOR_DEFAULTTONEAREST);
  }
  return nearest;
}

int bxrGetMonitorWorkArea(HWND window, RECT* area) {
  if (!area) return 0;
  if (window && work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), area)) return 1;
  GetWindowRect(GetDesktopWindow(), area);
  return 1;
}

void bxrKeepWindowOnMonitor(HWND window, HWND reference) {
  if (!window || !reference) return;
  HMONITOR target = bxrGetWindowMonitor(window, reference);
  RECT area, r;
  if (!work_area_of(target, &area) || !GetWindowRect(window, &r)) return;
  const POINT corners[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1},
                            {r.right - 1, r.bottom - 1}};
  bool all_on_target = true;
  for (const POINT& p : corners)
    all_on_target = all_on_target && MonitorFromPoint(p, MONITOR_DEFAULTTONULL) == target;
  if (all_on_target) return;
  const krlayer::Rect moved = krlayer::KeepRectInArea(to_rect(r), to_rect(area));
  MoveWindow(window, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, TRUE);
}

int bxrIsRectOnMonitor(HWND reference, const RECT* rect) {
  if (!rect) return 0;
  RECT area;
  bxrGetMonitorWorkArea(reference, &area);
  return krlayer::IsRectUsable(to_rect(*rect), to_rect(area)) ? 1 : 0;
}

}  // extern "C"
