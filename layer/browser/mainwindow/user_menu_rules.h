// User menu commands of main ini section MENUCMD: the parser of one value,
// the table read key by key, insertion into a menu bar, item states and the
// checks of a command's path before it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_menu_rules.h"

namespace krbrowser::usermenu {

constexpr size_t kTextMax = 255;  // title, path and function, bytes

struct UserMenuCmd {
  int id = 0;
  int menu_pos = 0;  // negative: no menu item
  int item_pos = 0;
  int kind = 0;      // 0 a new top-level menu, 2 also in the catalog tree's popup
  int type = 0;      // menu item type flags
  int flags = 0;     // 1 application type 1 only, 2 follows editing, 4 enabled, 8 data loaded
  std::string title, path, func;
};

// One MENUCMD value: up to nine fields separated by ";" (not a second byte of
// a double-byte character); missing fields read empty or 0.
UserMenuCmd ParseUserMenuCmd(const std::string& value);

// Keys "1", "2", ... until the first missing or empty value.
std::vector<UserMenuCmd> ReadUserMenuCmds(const std::function<std::string(int key)>& read);

// A command with flag 1 exists only for application type 1.
bool Visible(const UserMenuCmd& cmd, int app_type);

// Inserts the visible commands with a menu position >= 0 into the bar (a
// position beyond the bar's count at the start is lowered in the table).
void InsertUserMenuCmds(menu::MenuBar& bar, std::vector<UserMenuCmd>* table, int app_type);

// A web or mail link: begins with "http://", "https://" or "mailto:" in any
// case.
bool IsLinkPath(const std::string& path);

// The item state of a command of a kind other than 0; a program path ending
// in ".exe" clears the function name, so that the shell starts it.
int UserMenuState(UserMenuCmd* cmd, int edit_state, bool online, bool data_loaded);

// The file of a command: the application folder (ending in a backslash) and
// the path. Empty when the path is absolute, climbs out with "..", or the
// whole name is longer than 255 bytes.
std::string CommandFile(const std::string& app_folder, const std::string& path);

}  // namespace krbrowser::usermenu
