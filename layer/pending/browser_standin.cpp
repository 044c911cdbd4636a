// Stand-in of the catalog browser's windows that are not built yet (menus,
// favourites, catalog edits, 3D link, help), keeping their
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


void bxrSyncViewModeCtls(HWND) {}

// The online switches and requests are the online client's own.
int bxrIsOnLine(void) { return BxrCheckOnLineStatus(); }

// No 3D link yet: the 3D view is never offered.
int KR3DLink_IsAvailable(void) { return 0; }
int KR3DLink_IsOn(void) { return 0; }
void KR3DLink_ResetCheckBox(int) {}
void KR3DLink_Set3DState(int) {}
HWND KR3DLink_ShowView(HWND) { return nullptr; }
// Box 1205 stays hidden and clear while 3D is unavailable.
void KR3DLink_SetCheck(HWND option_panel, int status) {
  HWND box = option_panel ? GetDlgItem(option_panel, 1205) : nullptr;
  if (!box) return;
  const bool shown = KR3DLink_IsAvailable() != 0;
  ShowWindow(box, shown ? SW_SHOWNA : SW_HIDE);
  CheckDlgButton(option_panel, 1205, shown && status == 1 ? BST_CHECKED : BST_UNCHECKED);
}
void KR3DLink_Toggle3DState(void) {}
int KR3DLink_IsChecked(HWND option_panel) {
  return option_panel && IsDlgButtonChecked(option_panel, 1205) == BST_CHECKED ? 1 : 0;
}

// Menu item states until the main menu's own: 0 enabled, 3 greyed, 8
// checked, 11 checked and greyed.
int bxrSetMenuStatus(HMENU menu, int command, int state) {
  if (!menu) return 0;
  const UINT id = static_cast<UINT>(command);
  EnableMenuItem(menu, id, MF_BYCOMMAND | ((state & 3) ? MF_GRAYED | MF_DISABLED : MF_ENABLED));
  CheckMenuItem(menu, id, MF_BYCOMMAND | ((state & 8) ? MF_CHECKED : MF_UNCHECKED));
  return 1;
}



// No catalog edits yet.
void bxrClearCatClipboard(int) {}

// The desktop shortcut comes with the help functions: none is written yet.
int bxrCreateShortCutForKestrel(const char*) { return 0; }

int KR3DLink_Free(void) {
  ++krbrowser::standin::Record().link3d_frees;
  return 0;
}


}  // extern "C"

extern "C" {

int bxrInitMainMenu(HWND host) {
  if (!host) return 0;
  ++krbrowser::standin::Record().menu_setups;
  return 1;
}
int bxrSetMainMenuStatus(HMENU, int) { return 1; }
int bxrFreeUserMenuCmdTable(void) { return ++krbrowser::standin::Record().user_menu_frees; }
int bxrDoUserMenuCmd(WPARAM) {
  ++krbrowser::standin::Record().user_menu_commands;
  return 0;
}
int bxrSendCurPartToWindow(HWND) { return ++krbrowser::standin::Record().parts_sent; }

int bxrOpenSiryou(HWND) {
  ++krbrowser::standin::Record().documents;
  return 0;
}

}  // extern "C"
