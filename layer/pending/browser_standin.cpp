// Stand-in of the catalog browser's windows that are not built yet
// (favourites, search panel), keeping their
// contract for the rest of the browser and the application services. Each of
// them replaces its part as it is built.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../browser/browser_links.h"
#include "../browser/browser_parts.h"
#include "../browser/browser_services.h"
#include "../browser/catalog_tree.h"
#include "../browser/draw_view.h"
#include "browser_standin.h"
#include "core_api.h"
#include "krres_ids.h"
#include "kr_port.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"

namespace krbrowser::standin {
namespace {
Selection g_selection;
Calls g_calls;
// The catalog dialog that shows a selection set by a caller, and its parent.
HWND g_path_parent = nullptr;
HWND g_path_dialog = nullptr;

void drop_path_dialog() {
  if (g_path_dialog && IsWindow(g_path_dialog)) DestroyWindow(g_path_dialog);
  if (g_path_parent && IsWindow(g_path_parent)) DestroyWindow(g_path_parent);
  g_path_dialog = g_path_parent = nullptr;
}

// Shows the path selected in the tree of a hidden catalog dialog of its own.
void show_path(const std::vector<CatalogRecord>& path) {
  drop_path_dialog();
  if (path.empty()) return;
  g_path_parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                nullptr, nullptr);
  g_path_dialog = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                           KRRES_D_CATALOG, g_path_parent, bxrCatDlgProc, 0);
  HWND tree = g_path_dialog ? GetDlgItem(g_path_dialog, KRRES_C_CAT_TREE) : nullptr;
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

}  // namespace

void SetSelection(const Selection& selection) {
  g_selection = selection;
  show_path(selection.path);
}
Calls& Record() { return g_calls; }
void Reset() {
  g_selection = Selection();
  g_calls = Calls();
  drop_path_dialog();
}

}  // namespace krbrowser::standin

extern "C" {


// The online switches and requests are the online client's own.
int bxrIsOnLine(void) { return BxrCheckOnLineStatus(); }


// Combo fill of the search result file: 4-byte lead, then records of a
// 4-byte length, the title and a 4-byte catalog ID; the file ends with
// "bxrikrok".
int bxrReadCatSearchResultFile(HWND combo, const char* path) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  std::string data;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < (1u << 24))
    data.append(chunk, n);
  std::fclose(f);
  if (data.size() < 12 || data.compare(data.size() - 8, 8, "bxrikrok") != 0) return 0;
  auto le32 = [&](size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  };
  const size_t end = data.size() - 8;
  for (size_t at = 4; at + 4 <= end;) {
    const uint32_t len = le32(at);
    if (len > end - at - 4 || end - at - 4 - len < 4) break;
    const std::string title = data.substr(at + 4, len);
    const uint32_t id = le32(at + 4 + len);
    const LRESULT item = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
    if (item >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), id);
    at += 8 + len;
  }
  return 1;
}

int bxrReadPartsSearchResultFile(HWND panel, int sum, int page, const char* path) {
  (void)panel;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  std::fclose(f);
  auto& calls = krbrowser::standin::Record();
  calls.parts_search_sum = sum;
  calls.parts_search_page = page;
  return 1;
}

int bxrEnablePartsSearchCtls(HWND panel, int enable) {
  if (!panel) return 0;
  static const int kIds[] = {1133, 1134, 1135, 1137, 1142, 1143, 1146};
  for (int id : kIds) EnableWindow(GetDlgItem(panel, id), enable ? TRUE : FALSE);
  return 1;
}

void bxrFreeSearchResultItemData(LPARAM data) { std::free(reinterpret_cast<void*>(data)); }



}  // extern "C"

extern "C" {

int bxrSendCurPartToWindow(HWND) { return ++krbrowser::standin::Record().parts_sent; }

}  // extern "C"
