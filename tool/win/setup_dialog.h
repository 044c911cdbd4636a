// The installer database SQL dialog 104 "インストーラ作成".
#pragma once

#include <windows.h>

#include "kr_dialog.h"

namespace krtool {

class SetupInfoDialog : public krdlg::Dialog {
 public:
  explicit SetupInfoDialog(HINSTANCE module);

 protected:
  BOOL OnInitDialog() override;

 private:
  void Browse();
  void Run();
};

}  // namespace krtool
