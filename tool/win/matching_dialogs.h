// The model-number dialogs: matching (109 "型番照合") and the three-file
// comparison on a worker thread (114 "krxml").
#pragma once

#include <windows.h>

#include "kr_dialog.h"

namespace krtool {

class IndexCompDialog : public krdlg::Dialog {
 public:
  explicit IndexCompDialog(HINSTANCE module);

 protected:
  BOOL OnInitDialog() override;

 private:
  void UpdateRun();
  void UpdateClearText();
  void Run();
  void SaveSettings();
};

class XmlMappingDialog : public krdlg::Dialog {
 public:
  explicit XmlMappingDialog(HINSTANCE module);
  ~XmlMappingDialog() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  bool Running() const;
  void UpdateStart();
  void Start();
  void Close();
  static DWORD WINAPI Worker(LPVOID self);
  void Compare();

  HANDLE thread_ = nullptr;
};

}  // namespace krtool
