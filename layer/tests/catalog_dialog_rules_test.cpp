// Rules of the catalog dialog and the command toolbar: control places, the
// background double click, the tree popup menu, the toolbar's order and
// chevron, the recent parts' time stamp, hot-key names and combo lines, the
// shared list comparison, and the readers of the recent parts, hot-key and
// favourite-link files over an in-memory profile store.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog_dialog_rules.h"
#include "kr_port.h"
#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"
#include "user_data_files.h"

namespace {

// Sets code page 932 for one test and puts the previous one back.
struct ShiftJis {
  // old is initialised before the constructor body runs, so it holds the code page that was in
  // force before 932 is set.
  int old = kr_get_mbcp();
  ShiftJis() { kr_set_mbcp(932); }
  ~ShiftJis() { kr_set_mbcp(old); }
};

using krbrowser::CtlPlace;
using krbrowser::Place;

// Duplicated IDs are reported. Keying by ID makes the comparison independent of the order in which
// controls are placed.
std::map<int, Place> by_id(const std::vector<CtlPlace>& v) {
  std::map<int, Place> m;
  for (const auto& p : v) {
    EXPECT_EQ(m.count(p.id), 0u) << "control " << p.id << " placed twice";
    m[p.id] = p.place;
  }
  return m;
}

// The places read as x, y, width, height; for example, 1004 at y 26 with height 494 ends at the
// client bottom, 520. The SPWS case adds 1146, 1143, 1142, 1141, 1140 and 1135, and moves 1139 to
// the bottom row.
TEST(CatDialogLayout, PlacesEveryControlByTheTable) {
  // Client 10,20 .. 250,520: w = 240; combo height 21.
  const krbrowser::Edges c{10, 20, 250, 520};
  struct Case {
    const char* what;
    bool shown, spws;
    std::map<int, Place> want;
  } cases[] = {
      {"hot-key combo shown, no SPWS", true, false,
       {{1163, {10, 26, 250, 210}},
        {1003, {10, 49, 240, 471}},
        {1004, {10, 26, 240, 494}},
        {1067, {10, 26, 240, 494}},
        {1065, {10, 26, 240, 494}},
        {1134, {10, 26, 165, 210}},
        {1133, {165, 26, 75, 21}},
        {1139, {4, 70, 112, 21}},
        {1138, {124, 70, 112, 21}},
        {1137, {10, 95, 240, 445}}}},
      {"hot-key combo hidden, SPWS", false, true,
       {{1163, {10, 26, 250, 210}},
        {1003, {10, 8, 240, 512}},
        {1004, {10, 26, 240, 494}},
        {1067, {10, 26, 240, 494}},
        {1065, {10, 26, 240, 494}},
        {1134, {10, 26, 165, 210}},
        {1133, {165, 26, 75, 21}},
        {1146, {12, 51, 78, 20}},
        {1143, {82, 51, 48, 20}},
        {1142, {134, 51, 44, 20}},
        {1138, {10, 75, 150, 20}},
        {1141, {230, 75, 20, 20}},
        {1140, {150, 75, 20, 20}},
        {1135, {170, 75, 60, 200}},
        {1137, {10, 99, 240, 397}},
        {1139, {150, 499, 100, 21}}}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(by_id(krbrowser::LayoutCatDialog(c, 21, k.shown, k.spws)), k.want) << k.what;
}

// The layout does not clamp at zero. A negative width or height is flipped to its absolute value,
// so 1134 gets 35 and 1137 gets 45.
TEST(CatDialogLayout, NegativeSizesAreTakenAsAbsolute) {
  // A client narrower than the search button.
  const auto m = by_id(krbrowser::LayoutCatDialog({0, 0, 40, 30}, 21, true, false));
  EXPECT_EQ(m.at(1134).w, 35);
  EXPECT_EQ(m.at(1137).h, 45);
}

// An unknown pane such as 0 falls back to the tree's control, 1003. The flag changes only pane
// 16906, adding six controls after its five.
TEST(CatDialogPanes, EachPaneShowsItsControls) {
  using V = std::vector<int>;
  EXPECT_EQ(krbrowser::PaneControls(16898, true), V{1003});
  EXPECT_EQ(krbrowser::PaneControls(0, false), V{1003});
  EXPECT_EQ(krbrowser::PaneControls(16899, false), V{1067});
  EXPECT_EQ(krbrowser::PaneControls(16900, false), V{1065});
  EXPECT_EQ(krbrowser::PaneControls(16901, false), V{1004});
  EXPECT_EQ(krbrowser::PaneControls(16906, false), (V{1133, 1134, 1137, 1138, 1139}));
  EXPECT_EQ(krbrowser::PaneControls(16906, true),
            (V{1133, 1134, 1137, 1138, 1139, 1146, 1143, 1142, 1135, 1140, 1141}));
}

// The pairs 0 and 1, and 4 and 5, swap. Values 2, 3, 6 and -1 come back unchanged.
TEST(CatDialogPanes, BackgroundDoubleClickSwitchesLayoutPairs) {
  const int in[] = {0, 1, 2, 3, 4, 5, 6, -1};
  const int out[] = {1, 0, 2, 3, 5, 4, 6, -1};
  for (size_t i = 0; i < std::size(in); ++i)
    EXPECT_EQ(krbrowser::ToggleCatLayoutType(in[i]), out[i]) << in[i];
}

// The predicate tells the planner which command IDs the host menu holds, and 0 in items marks a
// separator. Separators appear only in cases whose host menu has 40049. Without 40022 or 40041,
// nothing is shown and the items are empty.
TEST(CatTreeMenu, ComposesFromTheHostMenu) {
  const std::set<int> all = {40022, 40023, 40032, 40033, 40034, 40035, 40039,
                             40040, 40041, 40042, 40043, 40048, 40049};
  struct Case {
    const char* what;
    std::set<int> host;
    bool maker;
    bool shown;
    std::vector<int> items;
  } cases[] = {
      {"everything, with the maker link", all, true, true,
       {40032, 40033, 40034, 0, 40042, 40039, 0, 40040, 40043, 0, 40035, 0, 40048, 40049, 0,
        40023, 40022, 40041}},
      {"no 40049: no separators, no maker link", [&] {
         // An immediately invoked lambda yields the full set minus 40049.
         auto s = all;
         s.erase(40049);
         return s;
       }(),
       false, true, {40032, 40033, 40034, 40042, 40039, 40040, 40043, 40035, 40048, 40022, 40041}},
      {"only the last two", {40022, 40041}, false, true, {40022, 40041}},
      {"40049 without the items it separates", {40049, 40032, 40022, 40041}, false, true,
       {40032, 40049, 0, 40022, 40041}},
      {"no 40022", {40032, 40041, 40049}, true, false, {}},
      {"no 40041", {40032, 40022}, false, false, {}},
  };
  for (const Case& c : cases) {
    const auto plan =
        krbrowser::PlanCatTreeMenu([&](int id) { return c.host.count(id) != 0; }, c.maker);
    EXPECT_EQ(plan.shown, c.shown) << c.what;
    EXPECT_EQ(plan.items, c.items) << c.what;
  }
}

// Collects each entry's command, optionally only those of hidden entries.
std::vector<int> commands(const std::vector<krbrowser::ToolBarEntry>& bar, bool hidden_only) {
  std::vector<int> out;
  for (const auto& e : bar)
    if (!hidden_only || e.hidden) out.push_back(e.command);
  return out;
}

// The online pair adds 16902 and 16909 and grows the bar from 16 to 19 entries. The layout itself
// hides 13000 and 16906 offline, and 16909, 15000 and 16906 online.
TEST(CmdToolBar, ButtonsAndSeparatorsInOrder) {
  const auto without = krbrowser::CmdToolBarLayout(false);
  EXPECT_EQ(commands(without, false),
            (std::vector<int>{16907, 1000, 2000, 16903, 4000, 5000, 16898, 7000, 16899, 9000,
                              16900, 11000, 16901, 13000, 16910, 16906}));
  EXPECT_EQ(commands(without, true), (std::vector<int>{13000, 16906}));
  const auto with = krbrowser::CmdToolBarLayout(true);
  EXPECT_EQ(commands(with, false),
            (std::vector<int>{16907, 1000, 2000, 16902, 4000, 16909, 6000, 7000, 16903, 9000,
                              16898, 11000, 16899, 13000, 16900, 15000, 16901, 16910, 16906}));
  EXPECT_EQ(commands(with, true), (std::vector<int>{16909, 15000, 16906}));
  // Separator entries carry command values that are multiples of 1000.
  for (const auto& e : with) EXPECT_EQ(e.separator, e.command % 1000 == 0) << e.command;
}

// Which separators are hidden as well so that no two show side by side.
TEST(CmdToolBar, SeparatorsWithNothingVisibleBetweenThemAreLone) {
  struct Case {
    const char* name;
    bool online_pair;
    std::vector<int> hidden;  // besides the layout's own
    std::vector<int> lone;
  } cases[] = {
      {"user database shown", false, {}, {2000, 5000}},
      {"user database hidden", false, {16903}, {2000, 4000, 5000}},
      {"16899 hidden with its separator", false, {16903, 16899, 7000}, {2000, 4000, 5000}},
      {"all panes but the tree hidden", false, {16903, 16899, 16900, 16901},
       {2000, 4000, 5000, 9000, 11000}},
      {"only the drop-down", false, {16903, 16898, 16899, 16900, 16901, 16910},
       {1000, 2000, 4000, 5000, 7000, 9000, 11000}},
      {"online, edit mode hidden with its separator", true, {4000}, {2000, 7000}},
      {"online, user database hidden too", true, {4000, 16903}, {2000, 7000, 9000}},
      {"online, the layout's own hidden states", true, {}, {2000, 6000, 7000}},
      {"first button hidden", true, {16907}, {1000, 2000, 6000, 7000}},
  };
  // A separator stays shown only if a visible button lies between it and the previous shown
  // separator (or the start) and a visible button follows it. With 16903 hidden, 1000 stays while
  // 2000, 4000 and 5000 are lone.
  for (const Case& c : cases) {
    auto bar = krbrowser::CmdToolBarLayout(c.online_pair);
    for (auto& e : bar)
      for (int h : c.hidden) e.hidden = e.hidden || e.command == h;
    const std::vector<bool> lone = krbrowser::CmdToolBarLoneSeparators(bar);
    ASSERT_EQ(lone.size(), bar.size());
    std::vector<int> got;
    for (size_t i = 0; i < bar.size(); ++i)
      if (lone[i]) got.push_back(bar[i].command);
    EXPECT_EQ(got, c.lone) << c.name;
  }
  // An empty bar yields an empty result.
  EXPECT_TRUE(krbrowser::CmdToolBarLoneSeparators({}).empty());
}

TEST(CmdToolBar, WidthsFromTheSettingOrTheDefault) {
  struct Case {
    const char* setting;
    int want;
  } cases[] = {{nullptr, 60}, {"", 60}, {"0", 60}, {"abc", 60}, {"-5", 60}, {"150", 150}};
  // Only a positive number is taken. Null, empty, zero, non-numeric and negative settings all give
  // the default, 60 for 16898.
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::CmdToolBarWidth(c.setting, krbrowser::CmdToolBarDefaultWidth(16898)),
              c.want)
        << (c.setting ? c.setting : "null");
  EXPECT_EQ(krbrowser::CmdToolBarDefaultWidth(16903), 0);
  EXPECT_EQ(krbrowser::CmdToolBarDefaultWidth(16901), 89);
}

// Spans are x ranges. When every button ends at or before the band's right edge, the result is 0.
// Otherwise it is the index of the last button with at least 32 pixels showing, the menu listing
// the buttons after it; it is -1 when even the first shows less.
TEST(CmdToolBar, ChevronStartsAtTheFirstClippedButton) {
  const std::vector<krbrowser::Span> b = {{0, 80}, {80, 140}, {140, 220}, {220, 300}};
  struct Case {
    int band_right;
    int start;
  } cases[] = {
      {400, 0},  // all fit
      {300, 0},  // the last one ends at the edge
      {180, 2},  // 40 px of the third are visible: listed from behind it
      {171, 1},  // 31 px visible: the third is listed
      {172, 2},  // 32 px visible
      {20, -1},  // the first one clipped to 20 px: everything listed
  };
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::ChevronMenuStart(b, 0, c.band_right), c.start) << c.band_right;
}

TEST(CmdToolBar, BandMinimumHeight) {
  EXPECT_EQ(krbrowser::CmdBandMinHeight(4, 22), 25);  // 6 / 2 + 22
  EXPECT_EQ(krbrowser::CmdBandMinHeight(3, 22), 24);  // int(4.5) = 4, / 2
  EXPECT_EQ(krbrowser::CmdBandMinHeight(5, 22), 25);  // int(7.5) = 7, / 2
}

// Eight 16-bit fields are written as little-endian hex, 32 digits. 2024 is 0x07E8, so it appears
// as "E807". A checksum byte follows: the bytes sum to 402 = 0x192, whose low byte 0x92 ends the
// text, 34 digits in all.
TEST(RecentParts, TimeStampInProfileStructureForm) {
  // 2024-03-05 (Tuesday) 14:07:09.123: checksum 0xE8+0x07+3+2+5+14+7+9+0x7B.
  EXPECT_EQ(krbrowser::ProfileTimeText({2024, 3, 2, 5, 14, 7, 9, 123}),
            "E8070300020005000E00070009007B0092");
  EXPECT_EQ(krbrowser::ProfileTimeText({0, 0, 0, 0, 0, 0, 0, 0}), std::string(34, '0'));
}

// Only ASCII letters and digits pass, and a double-byte character fails under code page 932. The
// index section's own name is refused in any case, while a longer name that contains it passes.
TEST(HotKeys, NamesAreLettersAndDigits) {
  ShiftJis sjis;
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"abc", true},        {"A1b2", true},       {"", true},
      {"ab-c", false},      {"a b", false},       {"\x83\x41", false},  // katakana A
      {"KESTRELINFO", false}, {"kestrelInfo", false}, {"KESTRELINFO1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(krbrowser::HotKeyNameAccepted(c.name), c.ok) << c.name;
}

// A blank or space-only model adds nothing, otherwise " / model" follows. HotKeyNameOfLine keeps
// the text before the first ':', or the whole line if it has none.
TEST(HotKeys, ComboLinesAndWidth) {
  EXPECT_EQ(krbrowser::HotKeyComboLine("M8", "Bolt", ""), "M8:Bolt");
  EXPECT_EQ(krbrowser::HotKeyComboLine("M8", "Bolt", " "), "M8:Bolt");
  EXPECT_EQ(krbrowser::HotKeyComboLine("M8", "Bolt", "M8x20"), "M8:Bolt / M8x20");
  EXPECT_EQ(krbrowser::HotKeyDropWidth({"ab", "abcde", "abc"}), 30);
  EXPECT_EQ(krbrowser::HotKeyDropWidth({}), 0);
  EXPECT_EQ(krbrowser::HotKeyNameOfLine("M8:Bolt: long / x"), "M8");
  EXPECT_EQ(krbrowser::HotKeyNameOfLine("plain"), "plain");
}

// Direction 1 sorts ascending and any other value descending. A null text equals an empty one, and
// a prefix sorts before the longer text.
TEST(SortableLists, ComparisonIgnoresCaseAndFollowsTheDirection) {
  ShiftJis sjis;
  EXPECT_EQ(krbrowser::CompareListTexts("abc", "ABC", 1), 0);
  EXPECT_LT(krbrowser::CompareListTexts("abc", "ABD", 1), 0);
  EXPECT_GT(krbrowser::CompareListTexts("abc", "ABD", 2), 0);
  EXPECT_GT(krbrowser::CompareListTexts("abc", "ABD", 0), 0);  // not 1: descending
  EXPECT_LT(krbrowser::CompareListTexts("ab", "abc", 1), 0);
  EXPECT_EQ(krbrowser::CompareListTexts(nullptr, "", 1), 0);
  // 0x83 0x41 and 0x83 0x61 are two katakana; their trail bytes are not
  // letters to fold.
  EXPECT_NE(krbrowser::CompareListTexts("\x83\x41", "\x83\x61", 1), 0);
  EXPECT_EQ(krbrowser::FlipSortDirection(1), 2);
  EXPECT_EQ(krbrowser::FlipSortDirection(2), 1);
  // Any direction other than 1 flips to 1.
  EXPECT_EQ(krbrowser::FlipSortDirection(7), 1);
}

class UserDataFiles : public ::testing::Test {
 protected:
  // The in-memory profile replaces the real profile files for these tests. TearDown clears the
  // test platform again, so later tests do not see it.
  void SetUp() override { krlayer::SetTestPlatform(nullptr, &prof_, nullptr, "C:\\app\\", 1041); }
  void TearDown() override { krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0); }

  void Recent(int n, const std::string& title, const std::string& model,
              const std::string& count, const std::string& partsid) {
    // Writes the four keys of entry n's section.
    const std::string s = krbrowser::RecentPartsSection(n);
    prof_.Set(kRecent, s, "PARTSFOLDERNAME", title);
    prof_.Set(kRecent, s, "PARTSNAME", model);
    prof_.Set(kRecent, s, "COUNT", count);
    prof_.Set(kRecent, s, "PARTSID", partsid);
  }

  static constexpr const char* kRecent = "C:\\u\\sysinfo\\Recent.ini";
  static constexpr const char* kHotKeys = "C:\\u\\sysinfo\\krhotkey.ini";
  layertest::MemoryProfile prof_;
};

TEST_F(UserDataFiles, RecentEntriesReadBackWithTheirMenuText) {
  Recent(1, "Bolt", "M8", "3", "CATID=4\tDTID=3");
  const krbrowser::RecentPart p = krbrowser::ReadRecentPart(kRecent, 1);
  EXPECT_EQ(p.title, "Bolt");
  EXPECT_EQ(p.model, "M8");
  EXPECT_EQ(p.partsid, "CATID=4\tDTID=3");
  // COUNT is read back as an int.
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(krbrowser::RecentPartText(kRecent, 1), "Bolt / M8");
  // A missing entry reads blank with no text; a blank title or model gives no
  // menu text either.
  EXPECT_EQ(krbrowser::ReadRecentPart(kRecent, 2).count, 0);
  EXPECT_EQ(krbrowser::RecentPartText(kRecent, 2), "");
  Recent(3, " ", "M8", "1", "CATID=4");
  Recent(4, "Bolt", "", "1", "CATID=4");
  EXPECT_EQ(krbrowser::RecentPartText(kRecent, 3), "");
  EXPECT_EQ(krbrowser::RecentPartText(kRecent, 4), "");
}

TEST_F(UserDataFiles, RecentSlotIsTheFirstUsableEntryOfTheSameItemAndModel) {
  Recent(1, "Nut", "M8", "5", "CATID=2");
  Recent(2, "Bolt", "M8", "7", "");  // no parts ID: never reused
  Recent(3, "bolt", "m8", "2", "CATID=4");
  Recent(4, "Bolt", "M8", "9", "CATID=4");
  // The slot is the first entry whose title and model match without regard to case and that has a
  // parts ID. Its count is the stored count plus one: Bolt in entry 3 goes from 2 to 3, and Nut
  // from 5 to 6.
  const struct {
    const char* title;
    const char* model;
    int entry, count;
  } cases[] = {
      {"Bolt", "M8", 3, 3},   // case does not count; entry 2 is skipped
      {"Nut", "M8", 1, 6},
      {"Nut", "M10", 0, 1},   // none: a new first entry, counted once
      {"Washer", "W8", 0, 1},
  };
  for (const auto& c : cases) {
    const krbrowser::RecentSlot slot = krbrowser::FindRecentSlot(kRecent, c.title, c.model);
    EXPECT_EQ(slot.entry, c.entry) << c.title << " " << c.model;
    EXPECT_EQ(slot.count, c.count) << c.title << " " << c.model;
  }
}

TEST_F(UserDataFiles, RecentCountStopsAtTheLargestInt) {
  // The count of a file is read as the largest int at most.
  for (const char* count : {"2147483646", "2147483647", "99999999999"}) {
    Recent(1, "Bolt", "M8", count, "CATID=4");
    EXPECT_EQ(krbrowser::FindRecentSlot(kRecent, "Bolt", "M8").count, INT_MAX) << count;
  }
}

TEST_F(UserDataFiles, HotKeysFollowTheIndexUpToItsFirstBlankEntry) {
  // The index keys PartsHotKey1, 2 and so on are read until the first missing one, so PartsHotKey4
  // is never reached past the gap at 3.
  EXPECT_TRUE(krbrowser::ReadHotKeys(kHotKeys).empty());  // no file
  prof_.Set(kHotKeys, "KESTRELINFO", "PartsHotKey1", "b8");
  prof_.Set(kHotKeys, "KESTRELINFO", "PartsHotKey2", "W");
  prof_.Set(kHotKeys, "KESTRELINFO", "PartsHotKey4", "lost");
  prof_.Set(kHotKeys, "b8", "PARTSFOLDERNAME", "Bolt");
  prof_.Set(kHotKeys, "b8", "PARTSNAME", "M8");
  prof_.Set(kHotKeys, "b8", "PARTSID", "CATID=4\tDTID=3");
  prof_.Set(kHotKeys, "lost", "PARTSID", "CATID=1");
  const std::vector<krbrowser::HotKey> keys = krbrowser::ReadHotKeys(kHotKeys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].name, "b8");
  EXPECT_EQ(keys[0].title, "Bolt");
  EXPECT_EQ(keys[0].model, "M8");
  EXPECT_EQ(keys[0].partsid, "CATID=4\tDTID=3");
  // An index entry without its section reads blank.
  EXPECT_EQ(keys[1].name, "W");
  EXPECT_EQ(keys[1].title, "");
  EXPECT_EQ(keys[1].partsid, "");
  // The name lookup ignores case: "B8" finds b8.
  EXPECT_EQ(krbrowser::HotKeyPartsID(kHotKeys, "B8"), "CATID=4\tDTID=3");
  EXPECT_EQ(krbrowser::HotKeyPartsID(kHotKeys, "none"), "");
}

TEST_F(UserDataFiles, FavoriteLinkValuesAreCutTo1023Bytes) {
  const std::string link = "C:\\fav\\A.ulk";
  prof_.Set(link, "KESTRELINFO", "PARTSID", "CATID=9");
  prof_.Set(link, "KESTRELINFO", "PARTSNAME", std::string(1500, 'x'));
  // The key lookup ignores case. A missing key, a null key or a missing file gives "".
  EXPECT_EQ(krbrowser::FavoriteLinkValue(link, "partsid"), "CATID=9");
  EXPECT_EQ(krbrowser::FavoriteLinkValue(link, "PARTSNAME"), std::string(1023, 'x'));
  EXPECT_EQ(krbrowser::FavoriteLinkValue(link, "PARTSFOLDERNAME"), "");
  EXPECT_EQ(krbrowser::FavoriteLinkValue(link, nullptr), "");
  EXPECT_EQ(krbrowser::FavoriteLinkValue("C:\\fav\\missing.ulk", "PARTSID"), "");
}

}  // namespace
