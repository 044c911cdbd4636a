// The catalog dialogs of the tool: the attribute flags (115), the access
// rights (101) and the optimise dialog (103).
#pragma once

#include <windows.h>

#include "kr_dialog.h"

namespace krtool {

class CatalogSettingDialog : public krdlg::Dialog {
 public:
  explicit CatalogSettingDialog(HINSTANCE module);

 protected:
  BOOL OnInitDialog() override;

 private:
  void Apply();
};

class AccessRightDialog : public krdlg::Dialog {
 public:
  explicit AccessRightDialog(HINSTANCE module);

 protected:
  BOOL OnInitDialog() override;

 private:
  void UpdateArrows();
  void Grant();
  void Withdraw();
  int Apply();
};

class CatalogOptimizeDialog : public krdlg::Dialog {
 public:
  explicit CatalogOptimizeDialog(HINSTANCE module);
};

}  // namespace krtool
