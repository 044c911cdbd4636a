// Switching the catalog database: the data base status (system or user
// database) and the data base folder, each followed by selecting the
// current part again.
#include <windows.h>

#include <cstring>
#include <string>

#include "browser_links.h"
#include "browser_services.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"

namespace {
// The limit for a typed folder: the text kept from `folder` is at most 255 bytes, one less than
// this size.
constexpr int kFolderSize = 256;
}

extern "C" {

int bxrSetDataBaseStatusEx(int status) {
  // Choosing status 1 while the online status is 1 first sets the online status by 0. The new
  // status is then set, written, the catalog clipboard cleared and the current part selected
  // again.
  if (status == 1 && BxrCheckOnLineStatus() == 1) bxrSetOnLineStatusByStatus(0);
  bxrSetDataBaseStatus(status);
  bxrWriteDataBaseStatus(status);
  bxrClearCatClipboard(0);
  bxrReselectCurParts();
  return 1;
}

int bxrToggleDataBaseStatus(void) {
  // Any nonzero status becomes 0 and 0 becomes 1.
  const int status = bxrGetDataBaseStatus() ? 0 : 1;
  bxrSetDataBaseStatus(status);
  return bxrSetDataBaseStatusEx(status);
}

int bxrSettleDataBaseStatus(void) {
  // While online, the status is forced to 0 and nothing is written.
  if (BxrCheckOnLineStatus() == 1) {
    bxrSetDataBaseStatus(0);
    return 1;
  }
  // Without bit 0x1 of the edit right and with no catalog info, the status flips; whichever status
  // stands is then written.
  if (!(BxrgEditRight(nullptr) & 0x1) && !bxrCatInfoIsExist())
    bxrSetDataBaseStatus(bxrGetDataBaseStatus() ? 0 : 1);
  bxrWriteDataBaseStatus(bxrGetDataBaseStatus());
  return 1;
}

int bxrSwitchDataBasePath(int entry, const char* folder) {
  bxrClearCatClipboard(0);
  std::string target;
  // A nonzero entry takes a path from the recent list; otherwise the given folder is used. A blank
  // result returns 0 with only the clipboard cleared.
  if (entry != 0) {
    target = krlayer::ReadRecentDataBasePath(entry);
  } else if (folder) {
    target.assign(folder, strnlen(folder, kFolderSize - 1));
  }
  if (bxrIsStrNullSpace(target.c_str())) return 0;
  char previous[1024] = {};
  bxrGetDataBasePath(previous);
  // The old path is pushed onto the recent list before the new one is written.
  if (!bxrIsStrNullSpace(previous)) bxrPushRecentDataBasePath(previous);
  bxrWriteDataBasePathSetting(target.c_str());
  char path[kFolderSize] = {};
  bxrInitDataBasePath(path, sizeof path);
  bxrSetRecentDataBaseMenu(path);
  bxrShowUserDataBaseButton(krbrowser::MainDialog().GetHandle());
  bxrSettleDataBaseStatus();
  bxrReselectCurParts();
  return 1;
}

}  // extern "C"
