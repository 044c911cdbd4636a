// The catalog URL link editor, dialog 106 "URL編集": the links of the
// selected catalog, from the parts-info link file (held under a lock file)
// or from the online service.
#pragma once

#include <windows.h>

#include <string>

#include "bxrbase/catalog_records.h"
#include "kr_dialog.h"
#include "parts_links.h"

namespace krtool {

class UrlEditDialog : public krdlg::Dialog {
 public:
  explicit UrlEditDialog(HINSTANCE module);

 protected:
  BOOL OnInitDialog() override;

 private:
  void InsertLink(int pos, const std::string& url, const std::string& title);
  void DeleteLink(int pos);
  CatalogLink LinkAt(int pos) const;
  void UpdateButtons();
  void Select(int pos);
  void FocusEdit(int id);
  void Store();
  void Closed();

  CatInfo* record_ = nullptr;
  bool online_ = false;
  bool modified_ = false;
  std::string xml_path_;
  HANDLE lock_ = INVALID_HANDLE_VALUE;
};

// The lock of the link file: the file's path and ".tmp$$$", created
// exclusively and deleted when its handle is closed.
HANDLE LockLinkFile(const std::string& xml_path);

}  // namespace krtool
