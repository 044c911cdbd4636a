// What the maintenance tool's outputs need of the platform and of the
// browser, behind one interface: the Windows library gives the real file
// copies, profile files and browser queries; the native tests give their own
// with a fixed clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"
#include "sheet_app.h"

namespace krtool {

class ToolEnv {
 public:
  virtual ~ToolEnv() = default;

  // The local time of a moment (the run's clock when t is null).
  virtual bool LocalTime(const int64_t* t, std::tm* out) = 0;
  // One directory level; true when it exists afterwards.
  virtual bool MakeDir(const std::string& path) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // Size and last write time (seconds since 1970) of a file.
  virtual bool FileStat(const std::string& path, int64_t* size, int64_t* mtime) = 0;
  // Names of the plain files of a folder.
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
  // Copies a file or a whole folder; flags as the layer's file copy takes them.
  virtual bool CopyPath(const std::string& from, const std::string& to, int flags) = 0;
  // Profile (ini) file values.
  virtual std::string ReadProfile(const std::string& section, const std::string& key,
                                  const std::string& file) = 0;
  virtual bool WriteProfile(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& file) = 0;
  // Two names equal by the locale's comparison that ignores case, character
  // width, kana type and non-spacing marks.
  virtual bool SameName(const std::string& a, const std::string& b) = 0;
  // The catalog page address of a record.
  virtual std::string CatalogURL(const CatInfo& record) = 0;
  // The title of the catalog selected in the browser.
  virtual std::string SelectedTitle() = 0;
  // The system text of the last error, "" when there is none.
  virtual std::string LastErrorText() = 0;

  // Called for every record of a walk: shows the status text (when show is
  // set) and dispatches
  // the pending messages of the dialog (so Cancel can be clicked).
  virtual void Progress(const std::string& /*status*/, bool /*show*/) {}
  // Called for every entry added to the error list.
  virtual void ErrorAdded(const std::string& /*entry*/) {}

  // The spreadsheet application for the parts report; null when it cannot
  // be started.
  virtual std::unique_ptr<SheetApp> StartSheets() { return nullptr; }
  // A message box owned by the dialog.
  virtual void ShowMessage(const std::string& /*text*/) {}
};

}  // namespace krtool
