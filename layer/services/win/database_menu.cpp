// The database folder: the recent databases on the host's menu, the folder
// dialog that switches to another one, and the database and online status
// that a parts-ID string selects.
#include <windows.h>

#include <string>
#include <vector>

#include "bxrlayer/browser_queries.h"
#include "../core_api.h"
#include "../layer_edition.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../browser_hooks.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "../window_holders.h"
#include "bxrbase/partsid.h"
#include "krres_ids.h"
#include "online_session.h"

namespace {

constexpr int kDataBaseTextSize = 1024;

}  // namespace

extern "C" {

void bxrSetRecentDataBaseMenu(const char* current) {
  if (bxrIsStrNullSpace(current) || (BxrgAppCode(nullptr) & 0x10)) return;
  HWND host = krbrowser::MenuHost().GetHandle();
  if (!host) host = krbrowser::HostWindow().GetHandle();
  HMENU bar = host ? GetMenu(host) : nullptr;
  HMENU menu = bar ? GetSubMenu(bar, 0) : nullptr;
  if (!menu) return;
  DeleteMenu(menu, krlayer::kRecentMenuSeparator, MF_BYCOMMAND);
  InsertMenuA(menu, krlayer::kRecentMenuBefore, MF_BYCOMMAND | MF_SEPARATOR,
              krlayer::kRecentMenuSeparator, nullptr);
  for (int n = 0; n <= krlayer::kRecentCount; ++n)
    DeleteMenu(menu, static_cast<UINT>(krlayer::kRecentMenuFirst + n), MF_BYCOMMAND);
  std::vector<std::string> entries;
  for (int n = 1; n <= krlayer::kRecentCount; ++n)
    entries.push_back(krlayer::ReadRecentDataBasePath(n));
  for (const krlayer::MenuItem& item : krlayer::RecentMenuItems(current, entries)) {
    UINT flags = MF_BYCOMMAND | MF_STRING;
    if (item.id == krlayer::kRecentMenuFirst) flags |= MF_CHECKED;
    InsertMenuA(menu, krlayer::kRecentMenuSeparator, flags, static_cast<UINT_PTR>(item.id),
                item.text.c_str());
  }
}

int bxrChooseDataBaseFolder(HWND owner) {
  char start[MAX_PATH] = {};
  char current[kDataBaseTextSize] = {};
  bxrGetDataBasePath(current);
  bxr_strncpy(start, current, sizeof start);
  char title[kDataBaseTextSize] = {};
  KRResLoadString(KRRES_S_DBFOLDER_TITLE, title, sizeof title);
  char folder[MAX_PATH] = {};
  if (KRGetBrowseForFolder(owner, start, title, folder, sizeof folder) <= 0) return 0;
  return krsvc::Browser().catalog.switch_database(0, folder);
}

int bxrSetStatusByPartsIDString(const char* partsid) {
  bxrPartsIDAnalysis(partsid);
  int dbs = bxrPartsIDAnalysis_GetDataBaseStatus();
  int ols = bxrPartsIDAnalysis_GetOnLineStatus();
  if (!bxrIsFuncOnLine() || !(bxrGetOnLineProductType() & 0x20)) ols = 0;
  if (dbs == 1) {
    bxrSetOnLineStatusByStatus(0);
  } else {
    if (!BxrWinInternet_Load() || ols == 0)
      bxrSetOnLineStatusByStatus(0);
    else if (ols != 1)
      bxrSetOnLineStatusByStatus(bxrReadOnLineStatusSetting());
    else if (BxrCheckOnLineStatus() != 1)
      bxrSetOnLineStatusByStatus(1);
    dbs = 0;
  }
  bxrSetDataBaseStatus(dbs);
  bxrPartsIDAnalysis_UnLoad();
  return 1;
}

}  // extern "C"
