// User menu commands of main ini section MENUCMD on the host menu: the
// process-wide table, its items and popups, their states, the copy into the
// catalog tree's popup menu and running a command (link, library export,
// shell).
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "menus_internal.h"

namespace krbrowser {
namespace {

using usermenu::UserMenuCmd;

constexpr int kIniSize = 1024;
constexpr int kTextSize = 256;

std::vector<UserMenuCmd> g_table;
// The popups made for kind-0 commands, in insertion order.
std::vector<HMENU> g_popups;

HMENU host_menu() {
  HWND host = MenuHost().GetHandle();
  return host ? GetMenu(host) : nullptr;
}

int app_type() { return BxrgAppType(nullptr); }

// Takes each kept popup off the host menu bar and destroys it, the last
// first. A popup that is no longer on the bar went with the bar it stood on.
void drop_popups() {
  HMENU bar = host_menu();
  for (auto it = g_popups.rbegin(); it != g_popups.rend(); ++it) {
    if (!bar) break;
    for (int pos = GetMenuItemCount(bar) - 1; pos >= 0; --pos)
      if (GetSubMenu(bar, pos) == *it) {
        RemoveMenu(bar, static_cast<UINT>(pos), MF_BYPOSITION);
        DestroyMenu(*it);
        break;
      }
  }
  g_popups.clear();
}

int shell_hand_over(HWND window, const char* file) {
  const INT_PTR r = ShellOpen(window, "open", file, nullptr);
  if (r <= 32)
    KRResBoxMessageByID(window, KRRES_S_USER_MENU_FAILED, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR);
  return static_cast<int>(r);
}

}  // namespace

UserMenuCmd* FindUserMenuCmd(int id) {
  for (UserMenuCmd& c : g_table)
    if ((c.id & 0xFFFF) == (id & 0xFFFF)) return &c;
  return nullptr;
}

size_t UserMenuPopupCount() { return g_popups.size(); }

int RunUserMenuCmd(HWND window, UserMenuCmd* c) {
  if (!c || !usermenu::Visible(*c, app_type()) || c->path.empty()) return 0;
  if (usermenu::IsLinkPath(c->path)) return shell_hand_over(window, c->path.c_str());
  char folder[kTextSize] = {};
  if (!BxrGetCurrentAppPath(folder, sizeof folder)) return 0;
  const std::string file = usermenu::CommandFile(folder, c->path);
  if (file.empty()) {
    // An absolute path, one that climbs out of the application folder or one
    // too long for it is not run.
    KRResBoxMessageByID(window, KRRES_S_USER_MENU_FAILED, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR);
    return 0;
  }
  if (!c->func.empty()) {
    HMODULE lib = LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (lib) {
      using Command = int(__cdecl*)(HWND);
      auto command = reinterpret_cast<Command>(
          reinterpret_cast<void*>(GetProcAddress(lib, c->func.c_str())));
      if (command) {
        const int r = command(window);
        FreeLibrary(lib);
        return r;
      }
      FreeLibrary(lib);
    }
  }
  return shell_hand_over(window, file.c_str());
}

}  // namespace krbrowser

extern "C" {

int bxrLoadUserMenuCmdTable(void) {
  bxrFreeUserMenuCmdTable();
  try {
    krbrowser::g_table = krbrowser::usermenu::ReadUserMenuCmds([](int key) {
      char buf[krbrowser::kIniSize] = {};
      bxrGetPrivateInifileStringByIntKey("MENUCMD", key, buf, sizeof buf);
      return std::string(buf);
    });
  } catch (const std::bad_alloc&) {
    krbrowser::g_table.clear();
    return 0;
  }
  if (!krbrowser::g_table.empty()) bxrInsertUserMenuCmd();
  return static_cast<int>(krbrowser::g_table.size());
}

int bxrInsertUserMenuCmd(void) {
  HMENU bar = krbrowser::host_menu();
  if (!bar) return 0;
  krbrowser::HostMenuBar menu(bar);
  menu.on_popup = [](HMENU popup) { krbrowser::g_popups.push_back(popup); };
  krbrowser::usermenu::InsertUserMenuCmds(menu, &krbrowser::g_table, krbrowser::app_type());
  return 1;
}

int bxrSetUserMenuCmdStatus(int edit_state, int online) {
  HMENU bar = krbrowser::host_menu();
  if (!bar) return 0;
  const bool loaded = bxrDataIsExist() != 0;
  for (krbrowser::usermenu::UserMenuCmd& c : krbrowser::g_table) {
    if (!krbrowser::usermenu::Visible(c, krbrowser::app_type()) || c.kind == 0) continue;
    bxrSetMenuStatus(bar, c.id,
                     krbrowser::usermenu::UserMenuState(&c, edit_state, online == 1, loaded));
  }
  return 1;
}

int bxrCopyUserMenuCmdToMenu(HMENU target, HMENU host) {
  if (krbrowser::g_table.empty()) return 0;
  if (!target || !host) return 1;
  for (const krbrowser::usermenu::UserMenuCmd& c : krbrowser::g_table) {
    if (c.kind != 2 || !krbrowser::usermenu::Visible(c, krbrowser::app_type())) continue;
    char text[krbrowser::kTextSize] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    if (!GetMenuItemInfoA(host, static_cast<UINT>(c.id), FALSE, &info)) continue;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
    info.wID = static_cast<UINT>(c.id);
    info.dwTypeData = text;
    InsertMenuItemA(target, static_cast<UINT>(GetMenuItemCount(target)), TRUE, &info);
  }
  return 1;
}

int bxrDoUserMenuCmd(WPARAM command) {
  auto* found = krbrowser::FindUserMenuCmd(static_cast<int>(LOWORD(command)));
  if (!found) return 0;
  krbrowser::RunUserMenuCmd(krbrowser::HostWindow().GetHandle(), found);
  return 1;
}

int bxrFreeUserMenuCmdTable(void) {
  krbrowser::drop_popups();
  krbrowser::g_table.clear();
  return 1;
}

}  // extern "C"
