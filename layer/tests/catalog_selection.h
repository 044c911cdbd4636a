// A catalog dialog whose tree holds a chosen path, as the browser shows a
// selection: tests of the functions that read the selected catalog item set
// it up with this instead of filling the tree from a catalog.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "browser_services.h"
#include "catalog/bxrcatinfo.h"
#include "catalog_tree.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"

namespace layertest {

// One item of the path, outermost first.
struct PathRecord {
  int id;
  const char* title;
  uint32_t attr = 0x03;  // 0x40: a maker
  int lsum = 0;
  int fcid = 0;
};

inline CatInfo MakeRecord(const PathRecord& p) {
  CatInfo r;
  std::memset(&r, 0, sizeof r);
  r.ID = p.id;
  r.BID = p.id * 248;
  r.ATTR = p.attr;
  r.LSUM = p.lsum;
  r.FCID = p.fcid;
  std::snprintf(r.TITLE, sizeof r.TITLE, "%s", p.title);
  return r;
}

class CatalogSelection {
 public:
  // The last record of the path is selected.
  explicit CatalogSelection(const std::vector<PathRecord>& path) {
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                            nullptr);
    dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                       KRRES_D_CATALOG, parent_, bxrCatDlgProc, 0);
    HWND tree = dialog_ ? GetDlgItem(dialog_, KRRES_C_CAT_TREE) : nullptr;
    HTREEITEM at = TVI_ROOT;
    for (const PathRecord& p : path)
      at = krbrowser::InsertCatItem(tree, at, std::make_unique<CatInfo>(MakeRecord(p)), false);
    if (tree && at && at != TVI_ROOT) TreeView_SelectItem(tree, at);
  }
  ~CatalogSelection() {
    if (dialog_) DestroyWindow(dialog_);
    if (parent_) DestroyWindow(parent_);
  }
  CatalogSelection(const CatalogSelection&) = delete;
  CatalogSelection& operator=(const CatalogSelection&) = delete;

  HWND dialog() const { return dialog_; }
  HWND tree() const { return GetDlgItem(dialog_, KRRES_C_CAT_TREE); }

 private:
  HWND parent_ = nullptr;
  HWND dialog_ = nullptr;
};

}  // namespace layertest
