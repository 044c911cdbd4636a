// The editor's save host over the application services: the online client,
// the browser's selection, folders, the wait cursor and message 246.
#pragma once

#include <windows.h>

#include "save_host.h"

namespace kredit {

class WinSaveHost : public SaveHost {
 public:
  // `owner` owns the messages and requests; `capture` holds the mouse while
  // a save runs (none: no capture).
  WinSaveHost(HWND owner, HWND capture);
  bool Online() override;
  std::string UserID() override;
  std::string TempFolder() override;
  int SelectedCatalogID() override;
  bool FileExists(const std::string& path) override;
  void MakeFolderOf(const std::string& path) override;
  bool Upload(const std::string& upload_name, const std::string& path) override;
  int StoreSection(const std::string& data_file, const std::string& section,
                   const std::string& upload_name, const std::string& title, int file_id,
                   int check) override;
  bool FetchSection(const std::string& data_file, const std::string& section,
                    std::string* local_path) override;
  void UnlockBrowser() override;
  void TempFileFailed(const std::string& path) override;
  void BeginWait() override;
  void EndWait() override;

 private:
  HWND owner_;
  HWND capture_;
  HCURSOR previous_cursor_ = nullptr;
  int depth_ = 0;
};

}  // namespace kredit
