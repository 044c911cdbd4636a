// Measures the time from starting the standalone program until its draw view
// shows the drawing on the screen, against the same for a minimal window
// program (this program started with "--window": a window that paints one
// filled rectangle), both started the same way from here. Prints the times
// in milliseconds, the median of each and their ratio. A tool, not a test:
//   first_paint.exe <application folder> [runs] [command line of the program]
// The folder is one tools/app-folder.sh laid out (a Unix path is taken as
// Wine's drive Z:).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "journey_driver.h"
#include "krres_ids.h"

namespace {

constexpr char kMinimalClass[] = "KrFirstPaintWindow";
constexpr DWORD kBound = 120000;  // ms

LRESULT CALLBACK MinimalProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r = {20, 20, 220, 120};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

int RunMinimalWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MinimalProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kMinimalClass;
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA(kMinimalClass, "first paint", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

// Pixels of the window's screen rectangle that differ from its background
// colour, read from the screen as the user sees it.
int DrawnPixels(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r) || !IsWindowVisible(window)) return 0;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  int count = 0;
  if (bmp && bits) {
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    // The background covers most of the window, so it is the colour that
    // covers more than half of it: one pass finds that colour (a majority
    // vote), a second counts the pixels of any other. Copying and sorting
    // the pixels instead took tens of milliseconds a poll in a debug build,
    // and the time measured took that in: more for a larger window.
    const auto* px = static_cast<const DWORD*>(bits);
    const size_t n = static_cast<size_t>(w) * h;
    DWORD background = 0;
    size_t votes = 0;
    for (size_t i = 0; i < n; ++i) {
      const DWORD p = px[i] & 0xFFFFFF;
      if (votes == 0) {
        background = p;
        votes = 1;
      } else if (p == background) {
        ++votes;
      } else {
        --votes;
      }
    }
    for (size_t i = 0; i < n; ++i) count += (px[i] & 0xFFFFFF) != background;
    SelectObject(mem, old);
  }
  if (bmp) DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return count;
}

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Starts the program and waits until `drawn` finds the drawing on the
// screen; the milliseconds taken, -1 when it did not come.
//
// The watching must not slow the program down: under Wine every question
// about another process's window is a round trip to the one server that the
// program's own window calls queue behind. So the main window is looked for
// among the windows of the program's first thread only, and the main window
// and the drawing's window are each looked for until they are made, shown
// or not, then kept while they live; what is left to each poll is whether
// the drawing's window is seen and reading its pixels.
template <typename Find>
double TimeToFirstPaint(const std::string& exe, const std::string& args, const std::string& folder,
                        const char* class_name, Find drawing, int threshold) {
  const double start = Now();
  krtest::ChildProcess program(exe, args, folder);
  if (!program.started()) return -1;
  double took = -1;
  HWND main = nullptr, target = nullptr;
  while (Now() - start < kBound && program.running()) {
    if (!main || !IsWindow(main)) {
      main = krtest::FindThreadWindow(program.pid(), program.tid(), class_name);
      target = nullptr;
    }
    if (main && (!target || !IsWindow(target))) target = drawing(main);
    if (target && DrawnPixels(target) >= threshold) {
      took = Now() - start;
      break;
    }
    Sleep(2);
  }
  if (HWND main = krtest::FindProcessWindow(program.pid(), class_name))
    PostMessageA(main, WM_CLOSE, 0, 0);
  program.Ended();
  return took;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--window") return RunMinimalWindow();
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_paint.exe <application folder> [runs] [command line]\n");
    return 2;
  }
  const std::string app = journey::WindowsPath(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string args = argc > 3 ? argv[3] : "4";
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::vector<double> program, minimal;
  for (int i = 0; i < runs; ++i) {
    // The draw view's canvas: a drawing covers well over a few hundred pixels.
    // It is found as soon as it is made, and its pixels count once it is seen.
    program.push_back(TimeToFirstPaint(
        app + "\\kestrelmain.exe", args, app, "Kestrel",
        [](HWND main) { return journey::FindChild(main, "Static", KRRES_C_DRAWVIEW_CANVAS, false); },
        500));
    minimal.push_back(TimeToFirstPaint(self, "--window", "", kMinimalClass,
                                       [](HWND main) { return main; }, 500));
    std::printf("run %d: kestrelmain %.0f ms, minimal window %.0f ms\n", i + 1, program.back(),
                minimal.back());
  }
  const double p = Median(program), m = Median(minimal);
  std::printf("median: kestrelmain %.0f ms, minimal window %.0f ms, ratio %.1f\n", p, m,
              m > 0 ? p / m : 0.0);
  return p > 0 && m > 0 ? 0 : 1;
}
