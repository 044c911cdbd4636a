// Telling the user which catalog or data file could not be read, and why.
#include <windows.h>

#include <string>

#include "browser_services.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_session.h"

namespace krbrowser {

namespace {

// The last report given: the message and the file it named.
std::string& LastReport() {
  static std::string last;
  return last;
}

void Report(int message, const std::string& path) {
  const std::string key = std::to_string(message) + "\t" + path;
  if (LastReport() == key) return;
  LastReport() = key;
  HWND owner = HostWindow().GetHandle();
  KRResBoxMessageByID(owner && IsWindow(owner) ? owner : nullptr, message,
                      KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONEXCLAMATION, path.c_str());
}

// The folder of a file path, without its last separator.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

void ReportCatalogFault() {
  char path[1024] = {};
  const int fault = krGetCatInfoFileFault(path, sizeof path);
  if (fault == 0 || BxrCheckOnLineStatus() == 1) return;
  switch (fault) {
    case 1: {  // the file does not open
      const std::string folder = FolderOf(path);
      if (!folder.empty() && !bxrFileDirIsExist(folder.c_str()))
        Report(KRRES_S_CAT_FOLDER_MISSING, folder);
      else if (bxrGetDataBaseStatus() == 0)  // the user database is made when first used
        Report(KRRES_S_CAT_FILE_MISSING, path);
      break;
    }
    case 2:
      Report(KRRES_S_CAT_FILE_NOT_CATALOG, path);
      break;
    case 4:
      Report(KRRES_S_CAT_FILE_CYCLE, path);
      break;
    default:
      Report(KRRES_S_CAT_FILE_CUT, path);
      break;
  }
}

void ReportDataFileFault(const CatInfo& record, const char* data_file) {
  if (!data_file || !*data_file || BxrCheckOnLineStatus() == 1) return;
  if (GetFileAttributesA(data_file) != INVALID_FILE_ATTRIBUTES)
    Report(KRRES_S_DATA_FILE_DAMAGED, data_file);
  else if (record.ATTR & BXRCAT_ATTR_DATAEXIST)
    Report(KRRES_S_DATA_FILE_MISSING, data_file);
}

}  // namespace krbrowser
