// Stand-in of the catalog browser's getters and refreshes and of the online
// client's switches, keeping their contract for the application services.
// The browser and the online client replace it as they are built.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../browser/browser_services.h"
#include "browser_standin.h"
#include "core_api.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"

namespace krbrowser::standin {
namespace {
Selection g_selection;
Calls g_calls;
}  // namespace

void SetSelection(const Selection& selection) { g_selection = selection; }
Calls& Record() { return g_calls; }
void Reset() {
  g_selection = Selection();
  g_calls = Calls();
}

}  // namespace krbrowser::standin

using krbrowser::standin::g_selection;

namespace {

const krbrowser::standin::CatalogRecord* maker_record() {
  const auto& path = krbrowser::standin::g_selection.path;
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (it->flags & 0x40) return &*it;
  return nullptr;
}

}  // namespace

extern "C" {

int bxrGetMakerID(void) {
  const auto* maker = maker_record();
  return maker ? maker->id : 0;
}

int bxrGetMakerName(char* buf, int size) {
  const auto* maker = maker_record();
  if (!maker || !buf || size <= 0) return 0;
  bxr_strncpy(buf, maker->title.c_str(), size);
  return 1;
}

int bxrFormatCurPartsID(int url_encode, char separator, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const auto& sel = krbrowser::standin::g_selection;
  if (sel.path.empty() || !sel.part) return 0;
  const std::string sep(1, separator);
  char item[64];
  std::string text;
  const auto add = [&](const char* name, int value) {
    std::snprintf(item, sizeof item, "%s=%d", name, value);
    text += item + sep;
  };
  add("DBS", sel.dbs);
  add("OLS", sel.ols);
  add("CATID", sel.path.back().id);
  add("DTID", sel.dtid);
  add("VIEWID", sel.viewid);
  if (sel.view3dss >= 0) add("VIEW3DSS", sel.view3dss);
  add("MAKERID", bxrGetMakerID());
  for (const std::string& value : sel.values) {
    if (url_encode) {
      std::string encoded(3 * value.size() + 2, '\0');
      if (bxrUrlEncode(value.c_str(), encoded.data(), static_cast<int>(encoded.size())) > 0) {
        text += encoded.c_str() + sep;
        continue;
      }
    }
    text += value + sep;
  }
  if (text.size() >= static_cast<size_t>(size)) return 0;
  return bxr_strncpy(buf, text.c_str(), size);
}

int bxrGetCurPartsID(char* buf, int size) { return bxrFormatCurPartsID(0, '\t', buf, size); }

int bxrGetCurPartsFolderID(void) {
  const auto& sel = krbrowser::standin::g_selection;
  return sel.path.empty() ? 0 : sel.path.back().id;
}

int bxrGetCurrentCatURL(char* buf, int size, char* program, int program_size) {
  if (program && program_size > 0) program[0] = '\0';
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  const auto& sel = krbrowser::standin::g_selection;
  if (sel.path.empty()) return 0;
  return bxr_strncpy(buf, sel.path.back().url.c_str(), size);
}

int bxrGetPartsModelName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, krbrowser::standin::g_selection.model_name.c_str(), size);
}

int bxrSwitchDataBasePath(int entry, const char* folder) {
  std::string target;
  if (entry >= 1 && entry <= krlayer::kRecentCount)
    target = krlayer::ReadRecentDataBasePath(entry);
  else if (folder)
    target = folder;
  if (bxrIsStrNullSpace(target.c_str())) return 0;
  char previous[1024] = {};
  bxrGetDataBasePath(previous);
  if (!bxrIsStrNullSpace(previous)) bxrPushRecentDataBasePath(previous);
  bxrWriteDataBasePathSetting(target.c_str());
  bxrSetDataBasePath(target.c_str());
  bxrSetRecentDataBaseMenu(target.c_str());
  return 1;
}

LPARAM bxrListView_GetItemlParam(HWND list, int item, int sub_item) {
  if (!list || item < 0) return 0;
  LVITEMA lv = {};
  lv.mask = LVIF_PARAM;
  lv.iItem = item;
  lv.iSubItem = sub_item;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lv))) return 0;
  return lv.lParam;
}

void bxrListView_EnsureSelectVisible(HWND list) {
  if (!list) return;
  const LRESULT item = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (item >= 0) SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

HWND bxrGetMainDrawViewWnd(HWND) { return krbrowser::CurrentDrawView().GetHandle(); }
void bxrSetCurDrawView(HWND draw_view) { krbrowser::CurrentDrawView().SetHandle(draw_view); }
int bxrShowCatItemData(HWND, HWND, void*) { return ++krbrowser::standin::Record().show_cat_item; }
HWND bxrGetDataListGridWnd(HWND) { return nullptr; }
void bxrFreeGridWinDataLists(HWND) {}
void bxrSetDrawViewCtlStatus(HWND) {}
void bxrShowViewMessage(HWND, const char*, int) {}
void bxrSyncViewModeCtls(HWND) {}
int bxrUpdateCmdStates(void) { return 1; }
void bxrResetDataListGrid(HWND, int) {}
void bxrClearViewMessageCtl(HWND view_container) {
  HWND parent = view_container ? GetParent(view_container) : nullptr;
  if (parent) SetDlgItemTextA(parent, 1090, "");
}

// The online switches are the online client's own; only the download of a
// parts data file (an online request not built yet) is stood in for.
int bxrIsOnLine(void) { return BxrCheckOnLineStatus(); }
HANDLE bxrStartOnLinePartsDataDownload(HWND, const char*, char* path, int size) {
  if (path && size > 0) path[0] = '\0';
  return nullptr;
}
void bxr_currentdb_free(void) {}
void bxrFreeSearchResultItemData(LPARAM data) { std::free(reinterpret_cast<void*>(data)); }

}  // extern "C"
