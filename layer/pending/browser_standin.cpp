// What the catalog browser still takes from a stand-in: the reply of the
// main dialog to a parts request from another process (counted), the online
// switch read from the online client, and a selection that tests set without
// the catalog tree.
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




}  // extern "C"

extern "C" {

int bxrSendCurPartToWindow(HWND) { return ++krbrowser::standin::Record().parts_sent; }

}  // extern "C"
