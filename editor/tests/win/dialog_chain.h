// Drives the editor's modal dialogs step by step: each step runs from the
// message loop of whatever dialog is open, after everything queued before
// it has been handled. Steps act by posting (clicks, double clicks), so that
// a dialog a step opens is the current one of the next step and a dialog it
// closes is gone by then.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bxrgrid/bxrgrid.h"
#include "kr_win_harness.h"

namespace edtest {

// Set by an action that opens a dialog: the next step waits for it.
inline bool& ExpectingDialog() {
  static bool expecting = false;
  return expecting;
}

class Chain {
 public:
  using Step = std::function<void(HWND dialog)>;
  explicit Chain(std::vector<Step> steps) : steps_(std::move(steps)) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "edtestChain";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "edtestChain", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Chain() {
    DestroyWindow(hwnd_);
    EXPECT_EQ(next_, steps_.size()) << "not every dialog step ran";
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  void Start() { PostMessageA(hwnd_, WM_APP, 0, 0); }
  // The dialog opened last that is still there.
  HWND dialog() const {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
      if (IsWindow(*it)) return *it;
    return nullptr;
  }

 private:
  struct BoxSearch {
    const Chain* self;
    bool found;
  };
  // A message box of this thread is there (the dialogs the driver records
  // are not message boxes): its caller has not gone on yet.
  bool box_open() const {
    BoxSearch search = {this, false};
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  // An enumeration callback: the callback calling convention, which a
  // lambda cannot have in 32-bit builds.
  static BOOL CALLBACK FindBox(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<BoxSearch*>(p);
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::string(name) != "#32770") return TRUE;
    for (HWND d : s->self->dialogs_)
      if (d == w) return TRUE;
    s->found = true;
    return FALSE;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Chain*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg != WM_APP || !self) return DefWindowProcA(hwnd, msg, wparam, lparam);
    if ((ExpectingDialog() || self->box_open()) && ++self->waits_ < 5000) {
      PostMessageA(hwnd, WM_APP, 0, 0);
      return 0;
    }
    EXPECT_FALSE(ExpectingDialog()) << "the dialog did not open before step " << self->next_;
    ExpectingDialog() = false;
    self->waits_ = 0;
    if (self->next_ < self->steps_.size()) {
      const size_t at = self->next_++;
      self->steps_[at](self->dialog());
      if (self->next_ < self->steps_.size()) PostMessageA(hwnd, WM_APP, 0, 0);
    }
    return 0;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  int waits_ = 0;
  HWND hwnd_ = nullptr;
  std::vector<HWND> dialogs_;
  krtest::DialogDriver driver_{[this](HWND d) {
    dialogs_.push_back(d);
    ExpectingDialog() = false;
  }};
};

// Posts a button press to a dialog.
inline void press(HWND dialog, int id) { krtest::DialogDriver::Click(dialog, id); }
// Posts a button press that opens a dialog.
inline void press_open(HWND dialog, int id) {
  ExpectingDialog() = true;
  krtest::DialogDriver::Click(dialog, id);
}
inline std::string item_text(HWND dialog, int id) { return krtest::DialogDriver::Text(dialog, id); }
inline bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
inline bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
// Sets a check box or radio button as a click would and tells the dialog.
inline void set_check(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
  press(dialog, id);
}
inline void set_text(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextA(dialog, id, text.c_str());
}

// Posts a double click on a cell of a grid (whole-grid indexes), which
// opens a dialog, after a click has made the cell current.
inline void double_click(HWND grid, const std::function<void(int, int)>& click, int line, int pos) {
  click(line, pos);
  int x = 0, y = 0;
  for (int p = 0; p < pos; ++p) x += bxrGetRowWidth(grid, p);
  for (int l = 0; l < line; ++l) y += bxrGetRowHeight(grid, l);
  ExpectingDialog() = true;
  PostMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON,
               MAKELPARAM(x + bxrGetRowWidth(grid, pos) / 2, y + bxrGetRowHeight(grid, line) / 2));
}

// Saves what the screen shows of a dialog into the build's artifacts folder.
// The pixel probe of the harness handles every queued message first, which
// a window driver that waits for the dialog to close keeps refilling; this
// one only paints the dialog.
inline bool dialog_screenshot(HWND dialog, const std::string& name) {
  RECT r;
  if (!dialog || !GetWindowRect(dialog, &r)) return false;
  // A modal dialog shows itself once its queue is empty, which the steps
  // of a chain keep from happening.
  ShowWindow(dialog, SW_SHOW);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // A bounded number of queued messages, so that the display catches up.
  MSG m;
  for (int i = 0; i < 200 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (bmp && bits) {
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD size = static_cast<DWORD>(((w * 3 + 3) & ~3) * h);
    const char* build = std::getenv("KR_BUILD_DIR");
    std::string folder = build && *build ? std::string(build) : std::string("..");
    if (!folder.empty() && folder[0] == '/') folder = "Z:" + folder;
    folder += "\\artifacts";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (FILE* f = std::fopen((folder + "\\" + name + ".bmp").c_str(), "wb")) {
      BITMAPFILEHEADER fh = {};
      fh.bfType = 0x4D42;
      fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
      fh.bfSize = fh.bfOffBits + size;
      bi.bmiHeader.biSizeImage = size;
      ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
           std::fwrite(bits, 1, size, f) == size;
      ok = std::fclose(f) == 0 && ok;
    }
    SelectObject(mem, old);
  }
  if (bmp) DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace edtest
