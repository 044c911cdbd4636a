// The recent list files.
#include "recent_files.h"

#include "parts_list.h"

namespace krpartslist {

// The path's 1-based position p is found first, and entries 2..p are then shifted down by one. A
// path already listed moves to the front without a second copy, and a new path pushes out entry 5.
// Example: the path is at entries[2], so p = 3; entries[2] takes entries[1], entries[1] takes
// entries[0], and entries[0] takes the path.
void AddRecentPath(std::string entries[kRecentFileCount], const std::string& path) {
  if (IsBlankText(path.c_str())) return;
  int p = kRecentFileCount;  // 1-based position; the last when absent
  for (int i = 0; i < kRecentFileCount; ++i)
    if (SameNameIgnoringCase(entries[i].c_str(), path.c_str())) {
      p = i + 1;
      break;
    }
  for (int i = p - 1; i >= 1; --i) entries[i] = entries[i - 1];
  entries[0] = path;
}

std::vector<RecentMenuItem> RecentMenuItems(const std::string entries[kRecentFileCount],
                                            const std::string& current) {
  std::vector<RecentMenuItem> items;
  const bool has_current = !IsBlankText(current.c_str());
  if (has_current) {
    std::string text = "&1 ";
    text += current;
    items.push_back({kCmdRecentSeparator + 1, text, true});
  }
  // With a current file, entry 1 gets no item, because the current file's item already took
  // command +1. Commands keep each entry's position, while the "&" number counts the items shown,
  // so a skipped empty or duplicate entry leaves a gap in the commands but not in the numbers.
  for (int i = has_current ? 2 : 1; i <= kRecentFileCount; ++i) {
    const std::string& path = entries[i - 1];
    if (path.empty() || (has_current && SameNameIgnoringCase(path.c_str(), current.c_str())))
      continue;
    std::string text = "&";
    text += std::to_string(items.size() + 1);
    text += ' ';
    text += path;
    items.push_back({kCmdRecentSeparator + i, text, false});
  }
  return items;
}

}  // namespace krpartslist
