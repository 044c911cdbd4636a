// Rules of the explorer tree, the explorer file list and the favourites: the
// size text, the sort's ranks and comparisons, the extension and path tests
// under code page 932, and the names of links and new favourite folders.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core_api.h"
#include "explorer_rules.h"
#include "kr_port.h"
#include "layer_utils.h"

namespace {

using namespace krbrowser;

// "表" (table) in code page 932: its trail byte is a backslash.
const char kTable[] = "\x95\x5C";

class ExplorerCp932 : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = kr_get_mbcp();
    bxrbase_setmbcp(932);
  }
  void TearDown() override { bxrbase_setmbcp(saved_); }
  int saved_ = 0;
};

TEST(ExplorerListRules, SizeTextRoundsUpToKilobytes) {
  struct Case {
    bool folder;
    bool known;
    uint64_t size;
    const char* text;
  } cases[] = {
      {false, true, 0, "0KB"},         {false, true, 1, "1KB"},
      {false, true, 1024, "1KB"},      {false, true, 1025, "2KB"},
      {false, true, 5u << 20, "5120KB"}, {true, true, 4096, ""},
      {false, false, 10, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExplorerSizeText(c.folder, c.known, c.size), c.text) << c.size;
  }
}

TEST(ExplorerListRules, RankOrdersDrivesAndSpecialItemsAndFolders) {
  const uint32_t all = kShellCanCopy | kShellCanMove | kShellCanLink | kShellCanRename |
                       kShellCanDelete | kShellHasPropSheet;
  struct Case {
    uint32_t attributes;
    int rank;
  } cases[] = {
      {all, 0},
      {all | kShellFolder, -10},
      {kShellCanLink | kShellHasPropSheet, -30},
      {kShellCanLink | kShellHasPropSheet | kShellFolder, -40},
      {kShellCanLink, -20},
      {0, -20},
      {all & ~kShellCanRename, -20},
      {kShellFolder | kShellCanLink | kShellHasPropSheet | kShellCanCopy, -30},
      // Bits outside the six capabilities do not count.
      {all | 0x40000000u, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ExplorerRank(c.attributes), c.rank) << std::hex << c.attributes;
}

TEST(ExplorerListRules, CompareKeepsRankInBothDirections) {
  struct Case {
    int rank_a, rank_b, column, tie;
    bool descending;
    int sign;
  } cases[] = {
      {-10, 0, 1, 0, false, -1},  // folder before file, ascending
      {-10, 0, 1, 0, true, -1},   // and descending
      {0, -10, -1, 0, true, 1},
      {0, 0, -1, 5, false, -1},   // column decides
      {0, 0, -1, 5, true, 1},     // negated
      {0, 0, 0, 3, false, 1},     // tie-break
      {0, 0, 0, 3, true, -1},     // negated too
      {0, 0, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    const int r = ExplorerCompare(c.rank_a, c.rank_b, c.column, c.tie, c.descending);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.rank_a << " " << c.rank_b << " " << c.descending;
  }
  EXPECT_EQ(ExplorerCompareSizes(true, 1, true, 2), -1);
  EXPECT_EQ(ExplorerCompareSizes(true, 2, true, 1), 1);
  EXPECT_EQ(ExplorerCompareSizes(true, 2, false, 1), 0);
  // Ascending by date puts the newest first.
  EXPECT_EQ(ExplorerCompareTimes(true, 200, true, 100), -1);
  EXPECT_EQ(ExplorerCompareTimes(true, 100, true, 200), 1);
  EXPECT_EQ(ExplorerCompareTimes(false, 100, true, 200), 0);
  // A shell order is its low 16 bits, signed.
  EXPECT_EQ(ExplorerShellOrder(0x0000FFFFL), -1);
  EXPECT_EQ(ExplorerShellOrder(0x00010001L), 1);
  EXPECT_EQ(ExplorerShellOrder(static_cast<long>(0x80004005UL)), 0x4005);
  EXPECT_EQ(ExplorerNextDirection(0), 1);
  EXPECT_EQ(ExplorerNextDirection(1), 2);
  EXPECT_EQ(ExplorerNextDirection(2), 1);
}

TEST_F(ExplorerCp932, AddExtensionAppendsOnlyWhereMissing) {
  struct Case {
    const char* name;
    const char* ext;
    const char* after;
    int length;
  } cases[] = {
      {"ab", "ulk", "ab.ulk", 6},
      {"Bolt.ULK", "ulk", "Bolt.ULK", 8},
      {"   ", "ulk", "   ", 0},
      {"", "ulk", "", 0},
      {"ab", "", "ab", 2},
      // "ボルト" ends in a trail byte that is no letter of the extension.
      {"\x83\x7B\x83\x8B\x83\x67", "ulk", "\x83\x7B\x83\x8B\x83\x67.ulk", 10},
  };
  for (const Case& c : cases) {
    char buf[32] = {};
    std::strcpy(buf, c.name);
    EXPECT_EQ(ExplorerAddExtension(c.ext, buf, sizeof buf), c.length) << c.name;
    EXPECT_STREQ(buf, c.after);
  }
  // A name without room for the extension stays as it is.
  char tight[5] = "ab";
  EXPECT_EQ(ExplorerAddExtension("ulk", tight, sizeof tight), 2);
  EXPECT_STREQ(tight, "ab");
}

TEST_F(ExplorerCp932, EndsWithAndTitlesRespectDoubleByteCharacters) {
  EXPECT_TRUE(ExplorerEndsWith("PLATE.DXF", ".dxf"));
  EXPECT_FALSE(ExplorerEndsWith("plate.txt", ".dxf"));
  EXPECT_TRUE(ExplorerEndsWith("anything", ""));
  EXPECT_FALSE(ExplorerEndsWith("f", ".dxf"));
  // The trail byte 0x5A of "Z" in "ｚ"-like pairs is never folded: "\x82\x5A"
  // ("ズ"-range pair) does not end with "z".
  EXPECT_FALSE(ExplorerEndsWith("\x83\x5A", "z"));
  EXPECT_FALSE(ExplorerEndsWith("\x83\x5A", "Z"));
  EXPECT_EQ(ExplorerFileTitle("Bolt.ulk"), "Bolt");
  EXPECT_EQ(ExplorerFileTitle("M6.5 bolt.ulk"), "M6.5 bolt");
  EXPECT_EQ(ExplorerFileTitle("plain"), "plain");
  EXPECT_EQ(ExplorerFileTitle((std::string(kTable) + ".ulk").c_str()), kTable);
}

TEST_F(ExplorerCp932, PathTestsNeverTakeATrailByteForABackslash) {
  const std::string table = std::string("C:\\k\\") + kTable;
  EXPECT_FALSE(ExplorerEndsWithBackslash(table));
  EXPECT_EQ(ExplorerWithBackslash(table), table + "\\");
  EXPECT_EQ(ExplorerWithoutBackslash(table + "\\"), table);
  EXPECT_EQ(ExplorerWithoutBackslash(table), table);
  EXPECT_EQ(ExplorerWithoutBackslash("C:\\"), "C:\\");
  EXPECT_EQ(ExplorerFolderOf(table + "\\Bolt.ulk"), table + "\\");
  EXPECT_EQ(ExplorerFolderOf(table), "C:\\k\\");
  EXPECT_EQ(ExplorerFolderOf("nofolder"), "");

  struct Case {
    const char* item;
    std::string path;
    bool same;
    bool begins;
  } cases[] = {
      {"C:\\Kestrel", "c:\\kestrel\\", true, true},
      {"C:\\Kestrel\\", "C:\\KESTREL", true, false},
      {"C:\\Kestrel", "C:\\Kestrel\\parts\\", false, true},
      {"C:\\Kes", "C:\\Kestrel", false, true},  // a plain prefix, as the shell compares
      {"C:\\Other", "C:\\Kestrel", false, false},
      {"C:\\k\\\x95", table, false, false},    // never ends inside a character
      {"C:\\k", table + "\\x", false, true},
      // A network name without backslashes is tested past the two of the path.
      {"server", "\\\\server\\share", false, true},
      {"\\\\server", "\\\\server\\share", false, true},
      {"share", "\\\\server\\share", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExplorerSamePath(c.item, c.path), c.same) << c.item << " | " << c.path;
    EXPECT_EQ(ExplorerPathBegins(c.path, c.item), c.begins) << c.item << " | " << c.path;
  }
}

TEST(FavoriteRules, RootComesFromTheSettingOrTheUserDataFolder) {
  EXPECT_EQ(FavoriteRootFrom(true, "D:\\fav\\", "C:\\u\\"), "D:\\fav");
  EXPECT_EQ(FavoriteRootFrom(false, "", "C:\\u\\"), "C:\\u\\favorites");
  EXPECT_EQ(FavoriteRootFrom(false, "", "C:\\u"), "C:\\u\\favorites");
  EXPECT_EQ(FavoriteRootFrom(true, "  ", "C:\\u\\"), "");
  EXPECT_EQ(FavoriteRootFrom(false, "", ""), "");
}

TEST_F(ExplorerCp932, LinkNamesAndPathsAreSafeAndBounded) {
  // The stored name becomes a safe file name first: the dot becomes a hyphen.
  char name[64] = "M6.5 bolt";
  bxrCheckFileName(name);
  EXPECT_EQ(FavoriteLinkPath("C:\\fav", name), "C:\\fav\\M6-5 bolt.ulk");
  EXPECT_EQ(FavoriteLinkPath("C:\\fav\\", "a"), "C:\\fav\\a.ulk");
  EXPECT_EQ(FavoriteLinkPath("", "a"), "");
  EXPECT_EQ(FavoriteLinkPath("C:\\fav", " "), "");
  // 258 characters fit, 259 do not.
  const std::string folder = "C:\\" + std::string(240, 'f');
  const std::string fits(258 - folder.size() - 5, 'n'), over = fits + "n";
  EXPECT_EQ(FavoriteLinkPath(folder, fits).size(), 258u);
  EXPECT_EQ(FavoriteLinkPath(folder, over), "");
  EXPECT_TRUE(FavoritePathFits(std::string(258, 'a')));
  EXPECT_FALSE(FavoritePathFits(std::string(259, 'a')));

  EXPECT_EQ(FavoriteProposedName("Hexagon bolts", "M6x20"), "Hexagon bolts(M6x20)");
  EXPECT_EQ(FavoriteProposedName("Hexagon bolts", " "), "Hexagon bolts");
  // A long title is cut at 299 bytes, never inside a double-byte character.
  std::string long_title(298, 'a');
  long_title += "\x83\x7B";
  EXPECT_EQ(FavoriteProposedName(long_title, ""), std::string(298, 'a'));
}

TEST(FavoriteRules, LinkSectionHoldsTheThreeKeysInOrderWithinTheirLimits) {
  const std::string text = FavoriteLinkSection("Hexagon bolts", "M6", "CATID=4\tM6\t");
  const char want[] = "PARTSFOLDERNAME=Hexagon bolts\0PARTSNAME=M6\0PARTSID=CATID=4\tM6\t\0";
  EXPECT_EQ(text, std::string(want, sizeof want));
  const std::string cut = FavoriteLinkSection(std::string(400, 'a'), "", std::string(2000, 'i'));
  EXPECT_NE(cut.find("PARTSFOLDERNAME=" + std::string(299, 'a') + '\0'), std::string::npos);
  EXPECT_NE(cut.find("PARTSID=" + std::string(1023, 'i') + '\0'), std::string::npos);
  EXPECT_EQ(cut.find(std::string(300, 'a')), std::string::npos);

  EXPECT_TRUE(FavoriteLinkIsOther("CATID=4\tM6\t", "CATID=4\tM8\t"));
  EXPECT_FALSE(FavoriteLinkIsOther("catid=4\tm6\t", "CATID=4\tM6\t"));
  EXPECT_FALSE(FavoriteLinkIsOther("CATID=4\tM6", "CATID=4\tM6\t"));
  EXPECT_TRUE(FavoriteLinkIsOther("CATID=4\tM6", "CATID=4\tM6\tX"));
  EXPECT_FALSE(FavoriteLinkIsOther("", "CATID=4\tM6\t"));
  EXPECT_FALSE(FavoriteLinkIsOther("CATID=4", " "));
}

TEST(FavoriteRules, NewFolderNamesCountUpUntilFree) {
  std::set<std::string> taken = {"C:\\fav\\New folder", "C:\\fav\\New folder (1)",
                                 "C:\\fav\\New folder (2)"};
  auto exists = [&](const std::string& p) { return taken.count(p) != 0; };
  EXPECT_EQ(FavoriteNewFolderPath("C:\\fav\\", "New folder", "%sNew folder (%d)", exists),
            "C:\\fav\\New folder (3)");
  EXPECT_EQ(FavoriteNewFolderPath("C:\\x\\", "New folder", "%sNew folder (%d)", exists),
            "C:\\x\\New folder");
  // A format with conversions the caller does not pass prints them literally.
  taken.insert("C:\\fav\\New folder (1)%s");
  EXPECT_EQ(FavoriteNewFolderPath("C:\\fav\\", "New folder", "%sNew folder (%d)%s", exists),
            "C:\\fav\\New folder (2)%s");
  // No free name that fits: nothing.
  const std::string deep = "C:\\" + std::string(250, 'd') + "\\";
  EXPECT_EQ(FavoriteNewFolderPath(deep, "New folder", "%sNew folder (%d)",
                                  [](const std::string&) { return false; }),
            "");
}

TEST_F(ExplorerCp932, RenameKeepsTheItemInItsFolder) {
  struct Case {
    const char* label;
    bool folder_item;
    const char* path;
  } cases[] = {
      {"Nut", false, "C:\\fav\\Nut.ulk"},
      {"Nuts", true, "C:\\fav\\Nuts"},
      {"..\\..\\evil", false, "C:\\fav\\------evil.ulk"},
      {"a/b", true, "C:\\fav\\a-b"},
      {"Bolt.ulk", false, "C:\\fav\\Bolt-ulk.ulk"},
      {"  ", false, ""},
      {"\x95\x5C", true, "C:\\fav\\\x95\x5C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FavoriteRenamePath("C:\\fav", c.label, c.folder_item, "ulk"), c.path) << c.label;
  }
  EXPECT_EQ(FavoriteRenamePath("C:\\" + std::string(250, 'd'), "long name", true, "ulk"), "");
}

}  // namespace
