// A catalog path shown selected in the tree of a real catalog dialog
// (template 114), for the tests of what the rest of the system reads of the
// browser's selection without a whole browser: the dialog lies hidden in a
// popup of its own, names itself through the catalog dialog holder, and
// every item owns its catalog record as the tree's items do.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "browser_parts.h"
#include "bxrbase/catalog_records.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"

namespace layertest {

// One catalog item of a path.
struct CatalogItem {
  int id = 0;
  std::string title;
  int flags = 0;    // ATTR bits besides live and displayed; 0x40: a maker
  std::string url;  // a catalog page exists (LSUM 1) when not empty
};

class CatalogPath {
 public:
  CatalogPath() = default;
  explicit CatalogPath(const std::vector<CatalogItem>& path) { Show(path); }
  ~CatalogPath() { Drop(); }
  CatalogPath(const CatalogPath&) = delete;
  CatalogPath& operator=(const CatalogPath&) = delete;

  // Shows `path` (outermost first) with its last item selected; an empty
  // path leaves no catalog dialog.
  void Show(const std::vector<CatalogItem>& path) {
    Drop();
    if (path.empty()) return;
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                            nullptr);
    dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                       KRRES_D_CATALOG, parent_, bxrCatDlgProc, 0);
    HWND tree = dialog_ ? GetDlgItem(dialog_, KRRES_C_CAT_TREE) : nullptr;
    if (!tree) return;
    HTREEITEM at = TVI_ROOT;
    for (size_t i = 0; i < path.size(); ++i) {
      auto record = std::make_unique<CatInfo>();
      std::memset(record.get(), 0, sizeof(CatInfo));
      record->ID = path[i].id;
      record->BID = path[i].id * BXRCAT_FILE_RECORD_SIZE;
      record->FCID = i + 1 < path.size() ? path[i + 1].id * BXRCAT_FILE_RECORD_SIZE : 0;
      record->ATTR = 0x03 | static_cast<uint32_t>(path[i].flags);
      record->LSUM = path[i].url.empty() ? 0 : 1;
      bxr_strncpy(record->TITLE, path[i].title.c_str(), BXRCAT_TITLE_SIZE);
      at = krbrowser::InsertCatItem(tree, at, std::move(record), false);
    }
    if (at && at != TVI_ROOT) TreeView_SelectItem(tree, at);
  }

  void Drop() {
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    if (parent_ && IsWindow(parent_)) DestroyWindow(parent_);
    dialog_ = parent_ = nullptr;
  }

  HWND dialog() const { return dialog_; }

 private:
  HWND parent_ = nullptr;
  HWND dialog_ = nullptr;
};

}  // namespace layertest
