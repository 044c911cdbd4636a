// What the editor's saves need from the application around them: the online
// state and client, the temporary folder, the browser's selected catalog
// item, folder creation, the wait cursor and the one message a save shows.
// The library implements it over the application services; tests over
// stand-ins.
#pragma once

#include <string>

namespace kredit {

class SaveHost {
 public:
  virtual ~SaveHost() = default;
  virtual bool Online() = 0;
  virtual std::string UserID() = 0;
  // The user's temporary folder with a trailing backslash.
  virtual std::string TempFolder() = 0;
  // Catalog ID of the browser's selected catalog item, 0 when none.
  virtual int SelectedCatalogID() = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // Creates the folder of a file path when it is missing.
  virtual void MakeFolderOf(const std::string& path) = 0;
  // Uploads a local file under the upload name; false when it failed.
  virtual bool Upload(const std::string& upload_name, const std::string& path) = 0;
  // Asks the service to store an uploaded file as a section; its answer.
  virtual int StoreSection(const std::string& data_file, const std::string& section,
                           const std::string& upload_name, const std::string& title, int file_id,
                           int check) = 0;
  // Downloads a section of an online data file into a local file.
  virtual bool FetchSection(const std::string& data_file, const std::string& section,
                            std::string* local_path) = 0;
  // Re-enables the browser after a download.
  virtual void UnlockBrowser() = 0;
  // Tells the user that a temporary file could not be made.
  virtual void TempFileFailed(const std::string& path) = 0;
  // The wait cursor and mouse capture of a long save.
  virtual void BeginWait() = 0;
  virtual void EndWait() = 0;
};

// Holds the wait cursor for a scope.
class WaitScope {
 public:
  explicit WaitScope(SaveHost& host) : host_(host) { host_.BeginWait(); }
  ~WaitScope() { host_.EndWait(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  SaveHost& host_;
};

}  // namespace kredit
