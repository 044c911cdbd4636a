// The catalog tree's popup menu: the catalog commands copied from the host
// menu, the maker-link command of the command panel, properties and refresh;
// the chosen command goes to the main command window.
#include <windows.h>

#include <string>

#include "browser_services.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "krres_ids.h"
#include "menus_internal.h"

namespace {

constexpr int kTextSize = 256;

bool host_has(HMENU host, int id) {
  return host && GetMenuState(host, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// Appends a host menu item with its text and state.
void copy_item(HMENU host, HMENU menu, int id) {
  char text[kTextSize] = {};
  GetMenuStringA(host, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND);
  const UINT state = GetMenuState(host, static_cast<UINT>(id), MF_BYCOMMAND);
  AppendMenuA(menu, MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
              static_cast<UINT_PTR>(id), text);
}

}  // namespace

extern "C" {

void bxrShowCatTreeMenu(HWND dialog, POINT at) {
  (void)dialog;
  HMENU host = GetMenu(krbrowser::MenuHost().GetHandle());
  if (!host) return;
  HWND panel = krbrowser::CommandPanel().GetHandle();
  HWND maker = panel ? GetDlgItem(panel, KRRES_C_CMD_MAKER_LINK) : nullptr;
  const bool maker_shown = maker && IsWindowVisible(maker);
  char maker_text[kTextSize] = {};
  if (maker_shown && GetWindowTextA(maker, maker_text, sizeof maker_text) <= 0) return;
  const krbrowser::TreeMenuPlan plan =
      krbrowser::PlanCatTreeMenu([&](int id) { return host_has(host, id); }, maker_shown);
  if (!plan.shown) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (int id : plan.items) {
    if (id == 0)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else if (id == KRRES_CMD_CAT_PAGE)
      AppendMenuA(menu, MF_STRING | (IsWindowEnabled(maker) ? 0 : MF_GRAYED | MF_DISABLED),
                  KRRES_CMD_CAT_PAGE, maker_text);
    else
      copy_item(host, menu, id);
  }
  bxrCopyUserMenuCmdToMenu(menu, host);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, krbrowser::MainDialog().GetHandle(),
                 nullptr);
  DestroyMenu(menu);
}

}  // extern "C"
