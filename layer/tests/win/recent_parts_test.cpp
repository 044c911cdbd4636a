// Recent parts in the main command window on the packed sample catalog:
// recording keeps one entry per catalog item and model, counts and stamps
// it, moves the others down and drops the 51st; the menu offers the first 25
// usable entries and choosing one selects its part.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "bxrbase/modelname.h"
#include "catalog_browser_fixture.h"
#include "catalog_dialog_rules.h"
#include "catalog_queries.h"
#include "cmd_toolbar_internal.h"
#include "sample_catalog_ids.h"
#include "krlayer_settings/settings_store.h"

namespace {

using layertest::CatalogBrowser;

void move_main(HWND host) { BxrMoveMainDialog(host); }

class RecentPartsFile : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    char file[256] = {};
    ASSERT_GT(bxrGetRecentIniFileName(file, sizeof file), 0);
    file_ = file;
    CreateDirectoryA(file_.substr(0, file_.rfind('\\')).c_str(), nullptr);
  }
  HWND Main() const { return krbrowser::MainDialog().GetHandle(); }
  void Entry(int n, const std::string& title, const std::string& model, int count = 1,
             const std::string& partsid = "CATID=4\t") {
    const std::string s = "PartsRecent" + std::to_string(n);
    WritePrivateProfileStringA(s.c_str(), "PARTSFOLDERNAME", title.c_str(), file_.c_str());
    WritePrivateProfileStringA(s.c_str(), "PARTSNAME", model.c_str(), file_.c_str());
    WritePrivateProfileStringA(s.c_str(), "COUNT", std::to_string(count).c_str(), file_.c_str());
    WritePrivateProfileStringA(s.c_str(), "PARTSID", partsid.c_str(), file_.c_str());
  }
  std::string Value(int n, const char* key) const {
    char text[1024] = {};
    GetPrivateProfileStringA(("PartsRecent" + std::to_string(n)).c_str(), key, "", text,
                             sizeof text, file_.c_str());
    return text;
  }
  std::string Model() const {
    char model[300] = {};
    bxrGetPartsModelName(model, sizeof model);
    return model;
  }
  std::string Title() const {
    char title[300] = {};
    bxrGetPartsName(title, sizeof title);
    return title;
  }
  // How many entries name this model.
  int Entries(const std::string& model) const {
    int n = 0;
    for (int i = 1; i <= 60; ++i) n += Value(i, "PARTSNAME") == model;
    return n;
  }
  std::string file_;
};

TEST_F(RecentPartsFile, SamePartTwiceKeepsOneEntryInPlaceCountedAndStamped) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  HWND toolbar = bxrGetCmdToolBarWnd(Main());
  EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 16907, 0));
  ASSERT_EQ(bxrAddRecentParts(Main()), 1);
  EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 16907, 0));
  EXPECT_EQ(Value(1, "PARTSNAME"), Model());
  EXPECT_EQ(Value(1, "PARTSFOLDERNAME"), Title());
  EXPECT_EQ(Value(1, "COUNT"), "1");
  // Others before it: the entry keeps its place (third), whatever the case
  // of the stored title; its count, parts ID and time are renewed.
  std::string lower = Title();
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  Entry(1, "Other A", "A1");
  Entry(2, "Other B", "B1");
  Entry(3, lower, Model(), 4, "CATID=4\tDTID=1\t");
  WritePrivateProfileStringA("PartsRecent3", "UTIME", "00", file_.c_str());
  ASSERT_EQ(bxrAddRecentParts(Main()), 1);
  EXPECT_EQ(Value(1, "PARTSNAME"), "A1");
  EXPECT_EQ(Value(2, "PARTSNAME"), "B1");
  EXPECT_EQ(Value(3, "COUNT"), "5");
  EXPECT_EQ(Value(3, "PARTSFOLDERNAME"), Title());
  char partsid[1024] = {};
  bxrGetCurPartsID(partsid, sizeof partsid);
  // The profile functions keep no trailing separator of a value.
  std::string want = partsid;
  while (!want.empty() && want.back() == '\t') want.pop_back();
  EXPECT_EQ(Value(3, "PARTSID"), want);
  EXPECT_EQ(Entries(Model()), 1);
  // The time stamp: the local time record in the profile-structure form.
  const std::string stamp = Value(3, "UTIME");
  ASSERT_EQ(stamp.size(), 34u);
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::string today = krbrowser::ProfileTimeText(
      {now.wYear, now.wMonth, now.wDayOfWeek, now.wDay, 0, 0, 0, 0});
  EXPECT_EQ(stamp.substr(0, 16), today.substr(0, 16)) << stamp;
  unsigned sum = 0;
  for (size_t i = 0; i < 32; i += 2) sum += std::stoul(stamp.substr(i, 2), nullptr, 16);
  EXPECT_EQ(std::stoul(stamp.substr(32, 2), nullptr, 16), sum & 0xFF);
}

TEST_F(RecentPartsFile, NewPartGoesFirstAndTheFiftiethIsDropped) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  for (int n = 1; n <= 50; ++n) Entry(n, "Title " + std::to_string(n), "M" + std::to_string(n));
  ASSERT_EQ(bxrAddRecentParts(Main()), 1);
  EXPECT_EQ(Value(1, "PARTSNAME"), Model());
  for (int n = 2; n <= 50; ++n) EXPECT_EQ(Value(n, "PARTSNAME"), "M" + std::to_string(n - 1)) << n;
  EXPECT_EQ(Entries("M50"), 0);
  EXPECT_EQ(Value(51, "PARTSNAME"), "");
}

TEST_F(RecentPartsFile, AnEmptyEntryDoesNotLeaveThePartBehindItTwice) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  Entry(1, "Title 1", "M1");
  Entry(3, "Title 3", "M3");
  ASSERT_EQ(bxrAddRecentParts(Main()), 1);
  EXPECT_EQ(Value(2, "PARTSNAME"), "M1");
  EXPECT_EQ(Value(3, "PARTSNAME"), "");
  EXPECT_EQ(Value(4, "PARTSNAME"), "M3");
  EXPECT_EQ(Entries("M3"), 1);
}

TEST_F(RecentPartsFile, BlankModelEntriesAreNeitherListedNorMatched) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  Entry(1, Title(), "");
  ASSERT_EQ(bxrAddRecentParts(Main()), 1);
  EXPECT_EQ(Value(1, "PARTSNAME"), Model());  // a new entry, the blank one moved down
  EXPECT_EQ(Value(2, "PARTSFOLDERNAME"), Title());
  EXPECT_EQ(Value(2, "PARTSNAME"), "");
  HMENU menu = CreatePopupMenu();
  EXPECT_EQ(bxrMakeRecentPartsMenu(menu), 1);
  EXPECT_EQ(GetMenuItemID(menu, 0), 1u);
  DestroyMenu(menu);
}

// Counts the reads of one file through the profile the settings use,
// passing every call on.
class CountingProfile : public krlayer::Profile {
 public:
  CountingProfile(krlayer::Profile* inner, const std::string& file) : inner_(inner), file_(file) {}
  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string& file) override {
    reads += lstrcmpiA(file.c_str(), file_.c_str()) == 0;
    return inner_->GetString(section, key, buf, size, file);
  }
  bool WriteString(const char* section, const char* key, const char* text,
                   const std::string& file) override {
    return inner_->WriteString(section, key, text, file);
  }
  int GetSection(const char* section, char* buf, int size, const std::string& file) override {
    reads += lstrcmpiA(file.c_str(), file_.c_str()) == 0;
    return inner_->GetSection(section, buf, size, file);
  }
  bool WriteSection(const char* section, const char* entries, const std::string& file) override {
    return inner_->WriteSection(section, entries, file);
  }
  int reads = 0;

 private:
  krlayer::Profile* inner_;
  std::string file_;
};

// The toolbar asks at every start whether there are recent parts: a file
// that is not there is not read at all, and one made later is read.
TEST_F(RecentPartsFile, MissingFileIsNotReadAndOneMadeLaterIs) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  DeleteFileA(file_.c_str());
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  CountingProfile counting(ctx.profile, file_);
  krlayer::SetTestPlatform(nullptr, &counting, nullptr, ctx.app_folder, 0);
  struct Restore {
    std::string folder;
    ~Restore() { krlayer::SetTestPlatform(nullptr, nullptr, nullptr, folder, 0); }
  } restore{ctx.app_folder};
  EXPECT_EQ(bxrMakeRecentPartsMenu(nullptr), 0);
  HMENU menu = CreatePopupMenu();
  EXPECT_EQ(bxrMakeRecentPartsMenu(menu), 0);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  EXPECT_EQ(counting.reads, 0);
  Entry(3, "Title 3", "M3");
  EXPECT_EQ(bxrMakeRecentPartsMenu(nullptr), 1);
  EXPECT_EQ(bxrMakeRecentPartsMenu(menu), 1);
  EXPECT_EQ(GetMenuItemID(menu, 0), 3u);
  EXPECT_GT(counting.reads, 0);
  DestroyMenu(menu);
}

TEST_F(RecentPartsFile, MenuOffersTheFirstTwentyFiveAndSelectsTheChosenPart) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  EXPECT_EQ(bxrMakeRecentPartsMenu(nullptr), 0);
  for (int n = 1; n <= 30; ++n) Entry(n, "Title " + std::to_string(n), "M" + std::to_string(n));
  // Titles and models holding the key names read back as they stand.
  Entry(2, "COUNT=7 PARTSID", "PARTSID=1", 3, "CATID=9\t");
  EXPECT_EQ(bxrMakeRecentPartsMenu(nullptr), 1);
  HMENU menu = CreatePopupMenu();
  ASSERT_EQ(bxrMakeRecentPartsMenu(menu), 25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(i + 1));
    EXPECT_TRUE(GetMenuState(menu, i, MF_BYPOSITION) & MF_OWNERDRAW);
  }
  DestroyMenu(menu);
  // The menu belongs to the toolbar, which hands the measuring of its
  // owner-drawn items to the main dialog.
  MEASUREITEMSTRUCT measure = {};
  measure.CtlType = ODT_MENU;
  measure.itemID = 2;
  SendMessageA(bxrGetCmdToolBarWnd(Main()), WM_MEASUREITEM, 0,
               reinterpret_cast<LPARAM>(&measure));
  EXPECT_GT(measure.itemWidth, 0u);
  EXPECT_GT(measure.itemHeight, 0u);
  char text[700] = {};
  EXPECT_GT(bxrGetRecentPartsText(2, text, sizeof text), 0);
  EXPECT_STREQ(text, "COUNT=7 PARTSID / PARTSID=1");
  EXPECT_EQ(bxrGetRecentPartsText(31, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  // Choosing entry 2 selects its part.
  bxrSelectRecentParts(Main(), 2);
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexNut);
}

}  // namespace
