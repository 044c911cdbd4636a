// Commands of the main dialog: the host's menu commands forwarded by its
// subclass, the end of a catalog tree label edit, and the toolbar's commands.
#include <windows.h>
#include <commctrl.h>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "catalog_edit_internal.h"
#include "catalog_panes.h"
#include "cmd_panel_internal.h"
#include "favorites.h"
#include "hotkeys.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "lib_links.h"
#include "main_dialog.h"
#include "menus_internal.h"
#include "online_session.h"
#include "online_transport.h"

namespace {

// Ids 16898 to 16910 inclusive (13 commands) that neither a case below nor the catalog edit
// commands take go to the command toolbar.
constexpr int kFirstToolBarCommand = 16898;
constexpr int kLastToolBarCommand = 16910;
constexpr int kUrlSize = 1024;

// Ends a catalog tree label edit in progress, keeping or discarding the text.
void end_label_edit(bool discard) {
  HWND edit = bxrGetTreeLabelEdit();
  // Nothing to end when no label edit is recorded or its window is already gone.
  if (!edit || !IsWindow(edit)) return;
  // The message goes to the edit's parent, the tree: wParam 1 cancels the edit and 0 keeps the
  // typed text.
  SendMessageA(GetParent(edit), TVM_ENDEDITLABELNOW, discard ? 1 : 0, 0);
}

void open_catalog_page(HWND main) {
  char url[kUrlSize] = {}, browser[kUrlSize] = {};
  bxrGetCurrentCatURL(url, sizeof url, browser, sizeof browser);
  // The online cookie is set for the URL before the URL is opened.
  bxrSetOnLineServerCookie(main, url);
  bxrOpenHTTPURLEx(main, url, browser);
}

void toggle_single_expand(HWND main) {
  // Flips the stored flag. 1 becomes 0, and 0 (also when there is no record) becomes 1. The tree's
  // style then follows the new value.
  const int flag = bxrGetTreeSingleExpand(main) ? 0 : 1;
  bxrSetTreeSingleExpand(main, flag);
  krbrowser::ApplyTreeSingleExpand(krbrowser::CatalogDialog().GetHandle(), flag);
}

// DXF output through the DXF library's dialog, IGES or STEP output through
// the 3D library: the main dialog's view is current again afterwards, and a
// part written joins the recent parts.
void output_part(HWND main, int id) {
  HWND host = krbrowser::HostWindow().GetHandle();
  // KRRES_CMD_STEP_OUT is the fall-through: any id other than DXF or IGES that reaches here writes
  // STEP.
  const int written = id == KRRES_CMD_DXF_OUT    ? BxrDxfLink_OutByDlg(host)
                      : id == KRRES_CMD_IGES_OUT ? KR3DLink_SetPartsToIGES(host)
                                                 : KR3DLink_SetPartsToSTEP(host);
  // The draw view is made current again whether or not the output wrote a part.
  bxrSetCurDrawView(bxrGetMainDrawViewWnd(main));
  if (written) bxrAddRecentParts(main);
}

}  // namespace

namespace krbrowser {

void RunMainCommand(HWND main, WPARAM wparam, LPARAM lparam) {
  const int id = LOWORD(wparam);
  // Help menu commands are tried first and take precedence over every case below.
  if (RunHelpMenuCommand(main, id)) return;
  switch (id) {
    // Escape during a tree label edit arrives as IDCANCEL and discards the edit;
    // KRRES_C_MAIN_LABEL_END keeps the text.
    case IDCANCEL:
      end_label_edit(true);
      return;
    case KRRES_C_MAIN_LABEL_END:
      end_label_edit(false);
      return;
    case KRRES_CMD_RECENT_DB2:
    case KRRES_CMD_RECENT_DB3:
    case KRRES_CMD_RECENT_DB4:
    case KRRES_CMD_RECENT_DB5:
      // The index is the distance from KRRES_CMD_RECENT_DB1, which has no case here.
      bxrSwitchDataBasePath(id - KRRES_CMD_RECENT_DB1, nullptr);
      return;
    case KRRES_CMD_OPEN_DB:
      bxrChooseDataBaseFolder(main);
      return;
    case KRRES_CMD_CLOSE:
      RequestMainClose(main, true);
      return;
    case KRRES_CMD_CAT_PAGE:
      open_catalog_page(main);
      return;
    case KRRES_CMD_ONLINE:
      bxrToggleOnLineStatus();
      // The status is read back after the toggle and that value is saved.
      bxrWriteOnLineStatusSetting(BxrCheckOnLineStatus());
      return;
    case KRRES_CMD_ONLINE_PROPERTY:
      bxrSetOnLineProperty();
      return;
    case KRRES_CMD_DOCUMENTS:
      bxrOpenSiryou(main);
      return;
    case KRRES_CMD_CAT_REFRESH:
      BxrRefreshTreeView(CatalogDialog().GetHandle());
      return;
    case KRRES_CMD_DB_SWITCH:
      bxrToggleDataBaseStatus();
      return;
    case KRRES_CMD_SINGLE_EXPAND:
      toggle_single_expand(main);
      return;
    case KRRES_CMD_LT_COLOR:
      bxrLineTypeColorCommand();
      return;
    case KRRES_CMD_PROPERTY:
      bxrShowCatPropertyDialog(ModuleInstance().GetHandle(), main);
      return;
    // Both ids open the same dialog; only FAVORITE_ADD passes true as its fourth argument.
    case KRRES_CMD_FAVORITES:
    case KRRES_CMD_FAVORITE_ADD:
      // The dialog refreshes the favourites tree after a change.
      MakeCatPaneControls(CatalogDialog().GetHandle());
      bxrShowFavoriteDlg(main, GetDlgItem(CatalogDialog().GetHandle(), KRRES_C_CAT_FAVORITES),
                         id == KRRES_CMD_FAVORITE_ADD, KRGetCurLangID());
      return;
    case KRRES_CMD_HOTKEYS:
      bxrShowHotKeyDlg(main, KRGetCurLangID());
      return;
    case KRRES_CMD_DXF_OUT:
    case KRRES_CMD_IGES_OUT:
    case KRRES_CMD_STEP_OUT:
      output_part(main, id);
      return;
    case KRRES_CMD_CAD_CAPTURE:
      BxrDxfLink_GetEleFromCadDB(HostWindow().GetHandle());
      return;
    default:
      break;
  }
  // Catalog edit commands are tried after the fixed cases and before the toolbar range.
  if (RunCatalogEditCommand(main, id)) return;
  if (id >= kFirstToolBarCommand && id <= kLastToolBarCommand) {
    HWND toolbar = bxrGetCmdToolBarWnd(main);
    if (toolbar) bxrOnCmdToolBarCommand(toolbar, wparam, lparam);
    return;
  }
  // Anything left with notification code 0, a menu command rather than a control notification,
  // goes to the user menu table.
  if (HIWORD(wparam) == 0) bxrDoUserMenuCmd(wparam);
}

}  // namespace krbrowser
