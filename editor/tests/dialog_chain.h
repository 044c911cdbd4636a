// Drives the editor's modal dialogs step by step: each step runs from the
// message loop of whatever dialog is open, after everything queued before
// it has been handled. Steps act by posting (clicks, double clicks), so that
// a dialog a step opens is the current one of the next step and a dialog it
// closes is gone by then.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kr_win_harness.h"

namespace edtest {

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
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Chain*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg != WM_APP || !self) return DefWindowProcA(hwnd, msg, wparam, lparam);
    if (self->next_ < self->steps_.size()) {
      const size_t at = self->next_++;
      self->steps_[at](self->dialog());
      if (self->next_ < self->steps_.size()) PostMessageA(hwnd, WM_APP, 0, 0);
    }
    return 0;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  HWND hwnd_ = nullptr;
  std::vector<HWND> dialogs_;
  krtest::DialogDriver driver_{[this](HWND d) { dialogs_.push_back(d); }};
};

// Posts a button press to a dialog.
inline void press(HWND dialog, int id) { krtest::DialogDriver::Click(dialog, id); }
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

}  // namespace edtest
