// Colour table, parts-code files, database folders and their recent list,
// selections and window-position values, over the settings store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "kr_port.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "settings_fixture.h"

using krlayer::kRootCurrentUser;

namespace {

// Each TEST_P here runs once per backend. base_ is the path UseKeyword returns, and the helpers
// write current-user values under it.
class ViewSettingsTest : public layertest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    base_ = UseKeyword();
  }
  // Stores the int as four bytes, lowest first. For example, -3 goes in as FD FF FF FF.
  void PutInt(const char* section, const char* name, int value) {
    const uint32_t v = static_cast<uint32_t>(value);
    PutBinary(kRootCurrentUser, base_ + "\\" + section, name,
              {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
               static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)});
  }
  // Reads recent slots 1 to 4 in order. Empty slots come back as they are read.
  std::vector<std::string> Recent() {
    std::vector<std::string> list;
    for (int n = 1; n <= 4; ++n) list.push_back(krlayer::ReadRecentDataBasePath(n));
    return list;
  }
  // Writes list[i] as BXRDBPATH(i+1) under FILE, so the first entry lands in BXRDBPATH1.
  void SetRecent(const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i)
      PutString(kRootCurrentUser, base_ + "\\FILE", ("BXRDBPATH" + std::to_string(i + 1)).c_str(),
                list[i]);
  }
  std::string base_;
};

TEST_P(ViewSettingsTest, ColourTableDefaultsAndStoredValues) {
  // The table has 16 entries. Index 12 defaults to 0x0000FF and 7 to 0xC0C0C0. Indexes outside
  // 0..15, such as 16 and -1, give 0x00FF00.
  EXPECT_EQ(bxrGetDefaultSysColor(12), 0x0000FF);
  EXPECT_EQ(bxrGetDefaultSysColor(7), 0xC0C0C0);
  EXPECT_EQ(bxrGetDefaultSysColor(16), 0x00FF00);
  EXPECT_EQ(bxrGetDefaultSysColor(-1), 0x00FF00);
  PutInt("KRCOLOR", "3", 0x123456);
  // Loading lays stored values over the defaults. Only index 3 is stored here, so every other
  // index must still match its default.
  ASSERT_EQ(BxrLoadSysColorTable(), 1);
  EXPECT_EQ(BxrGetSysColor(3), 0x123456);
  for (int n = 0; n < 16; ++n) {
    if (n != 3) {
      EXPECT_EQ(BxrGetSysColor(n), bxrGetDefaultSysColor(n)) << n;
    }
  }
  EXPECT_EQ(BxrGetSysColor(16), 0x00FF00);
  EXPECT_EQ(BxrGetSysColor(-1), 0x00FF00);
  // A stored value of another size keeps the default.
  PutBinary(kRootCurrentUser, base_ + "\\KRCOLOR", "4", {1, 2});
  // The two-byte value stored for index 4 is ignored, so it keeps its default 0x000080.
  BxrLoadSysColorTable();
  EXPECT_EQ(BxrGetSysColor(4), 0x000080);
}

// Types 1 to 5 and -1 are shown as themselves, each with its own id. Types 0, 7 and -2 all fall
// back to 0 with id 63.
TEST(LineTypes, NumbersAndNames) {
  struct Case {
    int type, shown, id;
  } cases[] = {{1, 1, 65}, {2, 2, 64}, {3, 3, 66}, {4, 4, 67}, {5, 5, 68},
               {-1, -1, 233}, {0, 0, 63}, {7, 0, 63}, {-2, 0, 63}};
  for (const Case& c : cases) {
    int id = 0;
    EXPECT_EQ(krlayer::LineTypeShown(c.type, &id), c.shown) << c.type;
    EXPECT_EQ(id, c.id) << c.type;
  }
}

TEST_P(ViewSettingsTest, PartsCodeFileHoldsExactlyThreeKeys) {
  ASSERT_EQ(KRWritePartsCodePartsID("X-10", "DBS=0\tCATID=5", "ACME", "17", "http://a/l"), 1);
  char file[256];
  ASSERT_GT(bxrGetPartsCodeFileName("ACME", file, sizeof file), 0);
  const std::string name = file;
  EXPECT_NE(name.find("\\partcode\\ACME.ini"), std::string::npos) << name;
  char section[512] = {};
  const int n = ctx().profile->GetSection("X-10", section, sizeof section, name);
  std::string entries(section, static_cast<size_t>(n));
  EXPECT_EQ(entries, std::string("PID=DBS=0\tCATID=5\0KRMKID=17\0MKLK=http://a/l\0", 44));

  char buf[64];
  // Each getter returns the length it copied: 13 for the parts ID with its tab, 2 for "17" and 10
  // for the link.
  EXPECT_EQ(KRGetPartsIDFromPartsCode("X-10", "ACME", buf, sizeof buf), 13);
  EXPECT_STREQ(buf, "DBS=0\tCATID=5");
  EXPECT_EQ(KRGetKRMakerIDFromPartsCode("X-10", "ACME", buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "17");
  EXPECT_EQ(KRGetKRMakerLinkFromPartsCode("X-10", "ACME", buf, sizeof buf), 10);

  // Writing again replaces the section.
  ASSERT_EQ(KRWritePartsCodePartsID("X-10", "DBS=1", "ACME", "", ""), 1);
  // After the rewrite, PID reads "DBS=1" (5 characters). The empty link reads as 0, the same as
  // the unknown code X-11.
  EXPECT_EQ(KRGetPartsIDFromPartsCode("X-10", "ACME", buf, sizeof buf), 5);
  EXPECT_EQ(KRGetKRMakerLinkFromPartsCode("X-10", "ACME", buf, sizeof buf), 0);
  EXPECT_EQ(KRGetPartsIDFromPartsCode("X-11", "ACME", buf, sizeof buf), 0);
}

TEST_P(ViewSettingsTest, PartsCodeRefusals) {
  char buf[256];
  EXPECT_EQ(KRWritePartsCodePartsID("X", "DBS=0\t", "  ", "1", ""), 0);  // no maker
  EXPECT_EQ(KRWritePartsCodePartsID(" ", "DBS=0\t", "M", "1", ""), 0);
  EXPECT_EQ(KRWritePartsCodePartsID("X", "", "M", "1", ""), 0);
  // A maker name cannot lead the file out of the partcode folder.
  for (const char* code : {"..\\..\\evil", "a/b", "C:x", "..", "a\\b"}) {
    // A maker name holding a backslash, slash, drive colon or ".." is refused both when writing
    // and when naming the file.
    EXPECT_EQ(KRWritePartsCodePartsID("X", "DBS=0\t", code, "1", ""), 0) << code;
    EXPECT_EQ(bxrGetPartsCodeFileName(code, buf, sizeof buf), 0) << code;
  }
  // 表 ends in a backslash byte and is still a plain name.
  const int saved = kr_get_mbcp();
  bxrbase_setmbcp(932);
  // Under code page 932, the 0x5C here is the trail byte of a double-byte character rather than a
  // separator, so the name is accepted.
  EXPECT_GT(bxrGetPartsCodeFileName("\x95\x5C", buf, sizeof buf), 0);
  bxrbase_setmbcp(saved);
  // A value that would start a second entry is refused.
  EXPECT_EQ(KRWritePartsCodePartsID("X", "DBS=0\t", "M", "1\nPID=other", ""), 0);
  // A null buffer or zero size reads nothing and returns 0.
  EXPECT_EQ(KRGetPartsIDFromPartsCode("X", "M", nullptr, 8), 0);
  EXPECT_EQ(KRGetPartsIDFromPartsCode("X", "M", buf, 0), 0);
}

// The key must match whole, ignoring case. "pid" matches PID, while XPID and PID2 do not, and ID
// matches none of them.
TEST_P(ViewSettingsTest, IniKeyLookupMatchesTheWholeKey) {
  const std::string file = app_ + "keys.ini";
  ASSERT_TRUE(ctx().profile->WriteSection(
      "S", std::string("XPID=wrong\0pid=right\0PID2=no\0\0", 31).c_str(), file));
  char buf[16];
  EXPECT_EQ(bxrGetIniSectionKeyValue("S", "PID", buf, sizeof buf, file.c_str()), 5);
  EXPECT_STREQ(buf, "right");
  EXPECT_EQ(bxrGetIniSectionKeyValue("S", "ID", buf, sizeof buf, file.c_str()), 0);
  // With 3 bytes, two characters and the NUL fit, so 2 is returned.
  EXPECT_EQ(bxrGetIniSectionKeyValue("S", "PID", buf, 3, file.c_str()), 2);
  EXPECT_STREQ(buf, "ri");
  // An empty section name or a section not in the file gives 0.
  EXPECT_EQ(bxrGetIniSectionKeyValue("", "PID", buf, sizeof buf, file.c_str()), 0);
  EXPECT_EQ(bxrGetIniSectionKeyValue("T", "PID", buf, sizeof buf, file.c_str()), 0);
}

TEST_P(ViewSettingsTest, RecentFoldersMoveToTheFront) {
  SetRecent({"C:\\A", "C:\\B\\", "C:\\C", "C:\\D"});
  // "c:\\c" matches "C:\\C" ignoring case. The pushed spelling takes the front, and the entries
  // ahead of it shift down one slot.
  ASSERT_EQ(bxrPushRecentDataBasePath("c:\\c"), 1);
  EXPECT_EQ(Recent(), (std::vector<std::string>{"c:\\c", "C:\\A", "C:\\B\\", "C:\\D"}));
  // A folder not in the list goes to the front, and the fourth entry, "C:\\D", drops off.
  bxrPushRecentDataBasePath("C:\\E");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"C:\\E", "c:\\c", "C:\\A", "C:\\B\\"}));
  // A match with or without the final backslash.
  bxrPushRecentDataBasePath("C:\\b");
  // "C:\\b" matches "C:\\B\\", so the old spelling is removed rather than kept twice.
  EXPECT_EQ(Recent(), (std::vector<std::string>{"C:\\b", "C:\\E", "c:\\c", "C:\\A"}));
  // A blank folder is refused with 0 and leaves the list as it was.
  EXPECT_EQ(bxrPushRecentDataBasePath("  "), 0);
}

TEST(RecentMenu, ItemsSkipTheCurrentFolder) {
  // The first item is the current folder, with id 24833. List entries take 24834 plus their index,
  // so D:\\x at index 2 gets 24836. The empty entry and "c:\\DB", which matches the current folder
  // ignoring case and the final backslash, are skipped.
  const auto items = krlayer::RecentMenuItems("C:\\db\\", {"c:\\DB", "", "D:\\x", "E:\\y\\"});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 24833);
  EXPECT_EQ(items[0].text, "&1 C:\\db\\");
  EXPECT_EQ(items[1].id, 24836);
  EXPECT_EQ(items[1].text, "&2 D:\\x");
  EXPECT_EQ(items[2].id, 24837);
  EXPECT_EQ(items[2].text, "&3 E:\\y\\");
  // Without a final backslash on the current folder the entry's own form counts.
  EXPECT_EQ(krlayer::RecentMenuItems("C:\\db", {"C:\\db\\"}).size(), 2u);
  // An empty current folder gives no items at all, not even the list's.
  EXPECT_TRUE(krlayer::RecentMenuItems("", {"C:\\db\\"}).empty());
}

TEST_P(ViewSettingsTest, DataBaseFolderFromSettingOrDefault) {
  char buf[256];
  // Nothing stored, no core default: the application folder.
  EXPECT_EQ(bxrInitDataBasePath(buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), ctx().files->FullPath(app_));
  char core[1024] = {};
  bxrGetDataBasePath(core);
  EXPECT_STREQ(core, buf);

  ASSERT_EQ(bxrWriteDataBasePathSetting((app_ + "db").c_str()), 1);
  // The length is app_.size() + 2: "db" plus the backslash that is added.
  EXPECT_EQ(bxrInitDataBasePath(buf, sizeof buf), static_cast<int>(app_.size() + 2));
  EXPECT_EQ(std::string(buf), ctx().files->FullPath(app_ + "db") + "\\");

  Ini("bxrinfo.ini", "SET", "DBSUBFOLDER", "data");
  // "data\\" adds 5 characters to app_.
  EXPECT_EQ(bxrGetAppDataBaseFolder(buf, sizeof buf), static_cast<int>(app_.size() + 5));
  EXPECT_EQ(std::string(buf), app_ + "data\\");
  // The sub folder does not fit: the application folder alone.
  EXPECT_EQ(bxrGetAppDataBaseFolder(buf, static_cast<int>(app_.size() + 3)),
            static_cast<int>(app_.size()));
  // A null buffer returns 0.
  EXPECT_EQ(bxrGetAppDataBaseFolder(nullptr, 10), 0);
}

TEST_P(ViewSettingsTest, MigrationPushesTheOldFolderOnce) {
  ASSERT_EQ(bxrWriteDataBasePathSetting((app_ + "old\\").c_str()), 1);
  EXPECT_EQ(bxrMigrateDataBasePathSetting(), 0);  // ini and registry agree (0)
  // With DBPATH_KRS set in the ini, the migration runs once. The stored folder becomes app_, and
  // the old folder becomes recent entry 1.
  Ini("bxrinfo.ini", "FILE", "DBPATH_KRS", "3");
  EXPECT_EQ(bxrMigrateDataBasePathSetting(), 1);
  char buf[256];
  bxrReadSettingofStr("FILE", "BXRDBPATH", buf, sizeof buf);
  EXPECT_EQ(std::string(buf), app_);
  EXPECT_EQ(krlayer::ReadRecentDataBasePath(1), ctx().files->FullPath(app_ + "old\\"));
  EXPECT_EQ(bxrMigrateDataBasePathSetting(), 0);  // applied: nothing more
}

TEST_P(ViewSettingsTest, SelectionsAndWindowValues) {
  PutInt("SELSET", "DRAWVIEW", 9);
  // A stored DRAWVIEW of 9, like the DATAINDEX of -3 below, reads back as 0, while the written
  // values 5 and 12 read back unchanged.
  EXPECT_EQ(bxrReadSelDrawView(), 0);
  bxrWriteSelDrawView(5);
  EXPECT_EQ(bxrReadSelDrawView(), 5);
  PutInt("SELSET", "DATAINDEX", -3);
  EXPECT_EQ(bxrReadSelDataIndex(), 0);
  bxrWriteSelDataIndex(12);
  EXPECT_EQ(bxrReadSelDataIndex(), 12);
  bxrWriteSelView3DStatus(2);
  EXPECT_EQ(bxrReadSelView3DStatus(), 2);
  bxrWriteDataBaseStatus(1);
  EXPECT_EQ(bxrReadDataBaseStatus(), 1);

  char buf[64] = "x";
  // With nothing stored, the buffer is emptied and 0 returned.
  EXPECT_EQ(bxrReadSelPartsIDCat(buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // Blank text is refused.
  EXPECT_EQ(bxrWriteSelPartsIDCat("  "), 0);
  EXPECT_EQ(bxrWriteSelPartsIDCat("DBS=0\tCATID=3\t"), 1);
  // 14 is the stored length, including the final tab.
  EXPECT_EQ(bxrReadSelPartsIDCat(buf, sizeof buf), 14);

  EXPECT_EQ(bxrReadWinPosStatus(), 0);
  PutInt("WINPOS", "FRAMEX1", 240);
  int value = 0;
  // The return, 4, is the byte count of the stored value.
  EXPECT_EQ(bxrReadWinPosValue("FRAMEX1", &value), 4);
  EXPECT_EQ(value, 240);
  // A missing name or a null name gives 0.
  EXPECT_EQ(bxrReadWinPosValue("FRAMEY", &value), 0);
  EXPECT_EQ(bxrReadWinPosValue(nullptr, &value), 0);

  EXPECT_EQ(KRIsNotWriteRectStatus(), 0);
  KRSetNotWriteRectStatus(1);
  EXPECT_EQ(KRIsNotWriteRectStatus(), 1);
  // Reset so the flag does not carry over into later tests.
  KRSetNotWriteRectStatus(0);
}

// Each case is named by its backend parameter string.
INSTANTIATE_TEST_SUITE_P(Backends, ViewSettingsTest, LAYER_SETTINGS_BACKENDS,
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
