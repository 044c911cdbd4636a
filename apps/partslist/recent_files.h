// The recent list files of the File menu: five paths, newest first, each
// once (letter case ignored), and the menu items built from them. Portable.
#pragma once

#include <string>
#include <vector>

namespace krpartslist {

constexpr int kRecentFileCount = 5;
constexpr int kCmdRecentSeparator = 32776;  // item n is kCmdRecentSeparator + n
constexpr int kCmdExit = 32775;

// entries[i] is recent file i + 1 ("" when unset). Puts `path` first; a path
// already listed moves up, the oldest drops out. A blank path changes nothing.
void AddRecentPath(std::string entries[kRecentFileCount], const std::string& path);

struct RecentMenuItem {
  int command;
  std::string text;
  bool checked;
};
// The recent-file items in menu order: the current file (when not blank)
// first, checked, as "&1 <path>" with the first recent command; then every
// other recent file "&<c> <path>" with its own command, c counting the items.
std::vector<RecentMenuItem> RecentMenuItems(const std::string entries[kRecentFileCount],
                                            const std::string& current);

}  // namespace krpartslist
