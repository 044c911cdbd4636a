// The recent list files and the menu items made from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recent_files.h"

namespace krpartslist {
namespace {

// The new path goes to the front. An entry equal to it, ignoring case, is taken out of its old
// place, and the fifth entry drops off when the list is full. A path already in first place, or
// one of blanks only, leaves the list as it was.
TEST(RecentFilesTest, NewestFirstOnceFiveAtMost) {
  const struct {
    std::vector<std::string> before;
    std::string path;
    std::vector<std::string> after;
  } cases[] = {
      {{"", "", "", "", ""}, "a.krl", {"a.krl", "", "", "", ""}},
      {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
      {{"a", "b", "C:\\L\\c.krl", "d", "e"}, "c:\\l\\C.KRL", {"c:\\l\\C.KRL", "a", "b", "d", "e"}},
      {{"a", "b", "", "", ""}, "a", {"a", "b", "", "", ""}},
      {{"a", "b", "", "", ""}, "  ", {"a", "b", "", "", ""}},
  };
  for (const auto& c : cases) {
    std::string entries[kRecentFileCount];
    for (int i = 0; i < kRecentFileCount; ++i) entries[i] = c.before[i];
    AddRecentPath(entries, c.path);
    for (int i = 0; i < kRecentFileCount; ++i) EXPECT_EQ(entries[i], c.after[i]) << c.path << i;
  }
}

// A command number comes from the entry's slot: 32777 plus the slot, so empty slot 1 skips 32778.
// The "&n" number counts only the listed items. With a current file, entries that equal it
// ignoring case are left out after its own checked item. With no current file, "C:\\A.KRL" is
// listed beside "c:\\a.krl".
TEST(RecentFilesTest, MenuItems) {
  const std::string entries[kRecentFileCount] = {"c:\\a.krl", "", "c:\\b.krl", "C:\\A.KRL", "d.krl"};
  const struct {
    std::string current;
    std::vector<RecentMenuItem> items;
  } cases[] = {
      {"",
       {{32777, "&1 c:\\a.krl", false},
        {32779, "&2 c:\\b.krl", false},
        {32780, "&3 C:\\A.KRL", false},
        {32781, "&4 d.krl", false}}},
      // The current file first and checked; the same file in another case
      // is not listed twice.
      {"c:\\a.krl",
       {{32777, "&1 c:\\a.krl", true}, {32779, "&2 c:\\b.krl", false}, {32781, "&3 d.krl", false}}},
  };
  for (const auto& c : cases) {
    const std::vector<RecentMenuItem> items = RecentMenuItems(entries, c.current);
    ASSERT_EQ(items.size(), c.items.size()) << c.current;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].command, c.items[i].command);
      EXPECT_EQ(items[i].text, c.items[i].text);
      EXPECT_EQ(items[i].checked, c.items[i].checked);
    }
  }
}

}  // namespace
}  // namespace krpartslist
