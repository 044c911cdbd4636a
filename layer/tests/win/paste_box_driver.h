// Answers the paste-mode box (template 150) of the catalog edits with one
// mode bit (0 cancels), after an optional action of the test (what happens
// while the box is open), and records the buttons each box offered; a download
// progress dialog is polled once, its worker having ended already, and any
// other dialog (the shell's replace question) is answered Yes.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "kr_win_harness.h"
#include "krres_ids.h"

namespace layertest {

class PasteBoxDriver {
 public:
  explicit PasteBoxDriver(int answer, std::function<void()> while_open = {})
      : driver_([this, while_open](HWND box) {
          if (GetDlgItem(box, KRRES_C_PROGRESS_BAR)) {
            PostMessageA(box, WM_TIMER, 101, 0);
            return;
          }
          if (!GetDlgItem(box, KRRES_C_PASTE_1)) {
            // The shell's question before it replaces a file.
            krtest::DialogDriver::Click(box, IDYES);
            return;
          }
          int bits = 0;
          int button = KRRES_C_PASTE_CANCEL;
          for (int i = 0; i < 4; ++i) {
            if (IsWindowEnabled(GetDlgItem(box, KRRES_C_PASTE_1 + i))) bits |= 1 << i;
            if (answer_ == 1 << i) button = KRRES_C_PASTE_1 + i;
          }
          offered_.push_back(bits);
          if (while_open) while_open();
          krtest::DialogDriver::Click(box, button);
        }),
        answer_(answer) {}
  // The enabled buttons of each box as bits (1099: 1 .. 1102: 8).
  const std::vector<int>& offered() const { return offered_; }

 private:
  krtest::DialogDriver driver_;
  int answer_;
  std::vector<int> offered_;
};

}  // namespace layertest
