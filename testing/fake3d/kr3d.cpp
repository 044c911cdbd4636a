// Stand-in of the 3D library kr3d.dll for the browser's 3D link. Its view
// window is a plain child window of a class the library registers when it is
// loaded and unregisters when it is unloaded, painted in one colour
// (kFake3DColour) so that a test sees that its procedure still runs. Each
// load, unload and call appends one line to the file named by
// KR_FAKE3D_LOG (windows as numbers):
//   load / unload
//   KR_CreateView3D|<parent>|<made window>
//   KR3D_Draw3DParts|<window>        -> 0
//   KR3D_ClearView3D|<window>        -> 0
//   KR3D_SetPartsToIGES|<owner>      -> 1, or KR_FAKE3D_RESULT when set
//   KR3D_SetPartsToSTEP|<owner>      -> likewise
// The .def files give the full library and one lacking KR3D_ClearView3D.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../standin_log.h"

namespace {

constexpr char kClass[] = "KrFake3DView";
constexpr COLORREF kFake3DColour = RGB(0, 128, 255);
HINSTANCE g_module = nullptr;

void record(const std::string& line) { krstandin::append_line("KR_FAKE3D_LOG", line); }
std::string window(HWND w) { return std::to_string(reinterpret_cast<uintptr_t>(w)); }

int result(int own) {
  const std::string forced = krstandin::env("KR_FAKE3D_RESULT");
  return forced.empty() ? own : std::atoi(forced.c_str());
}

LRESULT CALLBACK view_proc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HBRUSH brush = CreateSolidBrush(kFake3DColour);
    RECT r;
    GetClientRect(w, &r);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, msg, wparam, lparam);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = view_proc;
    wc.hInstance = module;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    record("load");
  } else if (reason == DLL_PROCESS_DETACH) {
    UnregisterClassA(kClass, module);
    record("unload");
  }
  return TRUE;
}

extern "C" {

HWND KR_CreateView3D(HWND parent) {
  HWND made = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent,
                              nullptr, g_module, nullptr);
  record("KR_CreateView3D|" + window(parent) + "|" + window(made));
  return made;
}

int KR3D_Draw3DParts(HWND view) {
  record("KR3D_Draw3DParts|" + window(view));
  InvalidateRect(view, nullptr, TRUE);
  return 0;
}

int KR3D_ClearView3D(HWND view) {
  record("KR3D_ClearView3D|" + window(view));
  return 0;
}

int KR3D_SetPartsToIGES(HWND owner, int) {
  record("KR3D_SetPartsToIGES|" + window(owner));
  return result(1);
}

int KR3D_SetPartsToSTEP(HWND owner, int) {
  record("KR3D_SetPartsToSTEP|" + window(owner));
  return result(1);
}

}  // extern "C"
