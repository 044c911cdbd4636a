// The tool's platform on Windows: files through the system and the
// application layer's copy, profile files, the locale's name comparison, the
// browser's catalog page address and selection, and the dialog that shows
// the run's status and error list.
#pragma once

#include <windows.h>

#include "tool_env.h"

namespace krtool {

class WinEnv : public ToolEnv {
 public:
  // dialog: owner of the copies, the status line and the error list; it
  // may be null (nothing is shown then).
  explicit WinEnv(HWND dialog) : dialog_(dialog) {}

  bool LocalTime(const int64_t* t, std::tm* out) override;
  bool MakeDir(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool FileStat(const std::string& path, int64_t* size, int64_t* mtime) override;
  std::vector<std::string> ListFiles(const std::string& folder) override;
  bool CopyPath(const std::string& from, const std::string& to, int flags) override;
  std::string ReadProfile(const std::string& section, const std::string& key,
                          const std::string& file) override;
  bool WriteProfile(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) override;
  bool SameName(const std::string& a, const std::string& b) override;
  std::string CatalogURL(const CatInfo& record) override;
  std::string SelectedTitle() override;
  std::string LastErrorText() override;
  void Progress(const std::string& status, bool show) override;
  void ErrorAdded(const std::string& entry) override;
  std::unique_ptr<SheetApp> StartSheets() override;
  void ShowMessage(const std::string& text) override;

 private:
  HWND dialog_;
};

}  // namespace krtool
