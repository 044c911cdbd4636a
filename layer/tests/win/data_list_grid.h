// A hidden parts data list dialog with its variable grid window, for the
// tests of what the layer reads from the grid (option data, the "VAR" fields
// of the parts-ID string): the grid shows the core's current part once built.
#pragma once

#include <windows.h>

#include "browser_services.h"
#include "catalog_tree.h"
#include "grid_window_internal.h"
#include "krres_ids.h"
#include "layer_resources.h"

namespace layertest {

class DataListGrid {
 public:
  DataListGrid() {
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr,
                            nullptr);
    dialog_ = bxrDialogCreateWithParam(krbrowser::ModuleInstance().GetHandle(), KRRES_D_DATA_LIST,
                                       parent_, bxrDataDlgProc, 0);
  }
  ~DataListGrid() {
    if (dialog_) DestroyWindow(dialog_);
    if (parent_) DestroyWindow(parent_);
  }
  DataListGrid(const DataListGrid&) = delete;
  DataListGrid& operator=(const DataListGrid&) = delete;

  HWND dialog() const { return dialog_; }
  HWND window() const { return bxrGetDataListGridWnd(dialog_); }
  HWND grid() const { return bxrGridWin_GetGridCtl(window()); }
  // Builds the lines of the current part as the reader does.
  int Rebuild(int answer_flag = 0) { return bxrRebuildDataListGrid(dialog_, answer_flag); }

 private:
  HWND parent_ = nullptr;
  HWND dialog_ = nullptr;
};

}  // namespace layertest
