// The parts-list output dialog (template 102): its choices kept in the
// settings store, the enabling rules, and the run of the chosen output.
#pragma once

#include <windows.h>

#include "kr_dialog.h"
#include "tool_run.h"

namespace krtool {

class XlsDialog : public krdlg::Dialog {
 public:
  explicit XlsDialog(HINSTANCE module);

  // The host window of the run (minimised while it lasts).
  void set_host(HWND host) { host_ = host; }

 protected:
  BOOL OnInitDialog() override;

 private:
  void LoadSettings();
  void SaveSettings();
  void TakeControls();
  void ShowValues();
  void ApplyAccessRule();
  void ApplyRangeRule();
  void ApplyModeRule();
  void RunOutput();
  void SetRunning(bool running);
  int ModeFromRadios() const;

  HWND host_ = nullptr;
  RunContext* run_ = nullptr;
  // Values kept under the settings section.
  int data_out_mode_ = 0, include_ = 1, mode_ = 0, garbage_ = 0, custom_ = 0, unit_ = 0,
      matching_ = 0, msi_init_ = 0, partition_ = 1, access_index_ = 0;
  std::string root_, partition_ids_;
};

}  // namespace krtool
