// The parts search panel's reply readers, paging, sorting and settings:
// tagged and record-form replies and catalog search replies written here
// byte by byte, the lengths that reach past the marker or past 1023 bytes,
// and the SEARCHPARTS values over the settings store.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "kr_port.h"
#include "kr_test_util.h"
#include "layer_settings.h"
#include "parts_search_reply.h"
#include "parts_search_rules.h"
#include "settings_fixture.h"

namespace {

using krbrowser::CatSearchEntry;
using krbrowser::PartsSearchReply;
using krbrowser::SearchColumn;
using krbrowser::SearchRow;

std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}
std::string element(const std::string& tag, const std::string& text) {
  return "<" + tag + ">" + text + "</" + tag + ">";
}
// A record of the record form: type, reserved, length, text.
std::string record(int32_t type, const std::string& text) {
  return le32(type) + le32(7) + le32(static_cast<int32_t>(text.size())) + text;
}
std::string record_len(int32_t type, int32_t length) { return le32(type) + le32(0) + le32(length); }

class ReplyFiles : public ::testing::Test {
 protected:
  void SetUp() override { bxrbase_setmbcp(932); }
  std::string Put(const std::string& bytes) {
    const std::string path = dir_.file("reply" + std::to_string(++n_) + ".tmp");
    EXPECT_TRUE(krtest::write_file(path, bytes));
    return path;
  }
  PartsSearchReply Read(const std::string& bytes, bool expect_read = true) {
    PartsSearchReply r;
    EXPECT_EQ(krbrowser::ReadPartsSearchReply(Put(bytes).c_str(), &r), expect_read);
    return r;
  }
  krtest::TempDir dir_;
  int n_ = 0;
};

TEST_F(ReplyFiles, TaggedReplyFillsColumnsRowsAndCellsInDocumentOrder) {
  const std::string reply =
      std::string("BXRSP001") + element("VERNO", "1") + element("SUMCOUNT", "1001") +
      element("SEARCHMSG", "  ") + element("SEARCHMSG", "Too many hits") +
      element("LISTCOLUMCOUNT", "3") + element("LISTCOLUMNTITLE", "Code") +
      element("LISTCOLUMNTITLE", "Name") + element("LISTCOLUMNTITLE", "Maker") +
      element("PARTSID", "CATID=4\tDTID=1\t") + element("PARTSURLATTR", "http://a/4") +
      element("PARTSINDEX", "M8x20") + element("PARTSSUBDATA", "Hex bolt") +
      element("PARTSSUBDATA", "ACME") +
      // A row without a URL attribute; the pending URL was cleared.
      element("PARTSID", "CATID=9\t") + element("PARTSINDEX", "M8") +
      element("PARTSSUBDATA", "Hex nut") +
      // No non-blank parts ID: no row, and its cells go to the row before.
      element("PARTSID", " ") + element("PARTSINDEX", "lost") + element("PARTSSUBDATA", "Nut!") +
      element("PARTSSUBDATA", "X") + element("PARTSSUBDATA", "Y") +
      element("UNKNOWN", "ignored") + "bxrikrok";
  const PartsSearchReply r = Read(reply);
  EXPECT_TRUE(r.tagged);
  EXPECT_EQ(r.verno, 1);
  EXPECT_EQ(r.sumcount, 1001);
  EXPECT_EQ(r.messages, (std::vector<std::string>{"Too many hits"}));
  EXPECT_EQ(r.columns, (std::vector<SearchColumn>{{"Code", 3}, {"Name", 3}, {"Maker", 3}}));
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0], (SearchRow{0, "CATID=4\tDTID=1\t", "http://a/4", {"M8x20", "Hex bolt", "ACME"}}));
  EXPECT_EQ(r.rows[1], (SearchRow{1, "CATID=9\t", "", {"M8", "Nut!", "X", "Y"}}));
  // 1001 hits at 500 a page with a reply version.
  EXPECT_EQ(krbrowser::SearchReplyTotal(r), 1001);
  EXPECT_EQ(krbrowser::SearchReplyPageSize(r), 500);
  EXPECT_EQ(krbrowser::SearchPageCount(1001, 500), 3);
}

TEST_F(ReplyFiles, TaggedColumnCountRestartsTheColumnsAndIDsAreCutAtACharacter) {
  // A second count puts the titles that follow in front.
  std::string reply = std::string("BXRSP001") + element("LISTCOLUMNTITLE", "before") +
                      element("LISTCOLUMCOUNT", "2") + element("LISTCOLUMNTITLE", "A") +
                      element("LISTCOLUMCOUNT", "0") + element("LISTCOLUMNTITLE", "B") +
                      element("LISTCOLUMCOUNT", "4") + element("LISTCOLUMNTITLE", "C");
  // A parts ID of 1022 ASCII bytes and a double-byte character "部" (0x95
  // 0x94): the 1024-byte field keeps 1022 bytes, not half the character.
  const std::string id = std::string(1022, 'a') + "\x95\x94" + "tail";
  reply += element("PARTSID", id) + element("PARTSINDEX", "r") + "bxrikrok";
  const PartsSearchReply r = Read(reply);
  EXPECT_EQ(r.columns, (std::vector<SearchColumn>{{"C", 4}, {"A", 2}, {"B", 2}, {"before", 0}}));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].parts_id, std::string(1022, 'a'));
  // The total of a reply without SUMCOUNT is its number of rows.
  EXPECT_EQ(krbrowser::SearchReplyTotal(r), 1);
  EXPECT_EQ(krbrowser::SearchReplyPageSize(r), 1);
}

TEST_F(ReplyFiles, WithoutTheMarkerNothingIsRead) {
  for (const std::string& bytes :
       {std::string("BXRSP001") + element("PARTSID", "CATID=4\t") + element("PARTSINDEX", "x"),
        std::string(), std::string("bxrikro"), le32(1) + record(1, "T") + "bxrikrokX"}) {
    const PartsSearchReply r = Read(bytes, false);
    EXPECT_TRUE(r.columns.empty());
    EXPECT_TRUE(r.rows.empty());
  }
  PartsSearchReply r;
  EXPECT_FALSE(krbrowser::ReadPartsSearchReply(nullptr, &r));
  EXPECT_FALSE(krbrowser::ReadPartsSearchReply(dir_.file("missing.tmp").c_str(), &r));
  // The bare marker is a reply with nothing in it.
  r = Read("bxrikrok");
  EXPECT_FALSE(r.tagged);
  EXPECT_TRUE(r.rows.empty());
}

TEST_F(ReplyFiles, RecordFormTakesAtMost101ColumnsAndSkipsLaterTitles) {
  std::string reply = le32(200);
  for (int i = 0; i < 250; ++i) reply += record(1, "T" + std::to_string(i));
  // Beyond the 101 columns the remaining titles are read as rows: skipped.
  reply += record(4, "CATID=4\t") + record(5, "www.example.com/4") + record(2, "M8x20") +
           record(3, "Hex bolt") + record(1, "late title") + record(3, "ACME") +
           record(6, "unknown type") +
           // No parts ID pending: no row, and the next cells go to the row before.
           record(2, "lost") + record(3, "over") +
           // An empty first cell still makes a row.
           record(4, "CATID=9\t") + record_len(2, 0) + record_len(3, -5) + record(3, "z") +
           "bxrikrok";
  const PartsSearchReply r = Read(reply);
  EXPECT_FALSE(r.tagged);
  ASSERT_EQ(r.columns.size(), 101u);
  EXPECT_EQ(r.columns[0], (SearchColumn{"T0", 200}));
  EXPECT_EQ(r.columns[100].title, "T100");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0], (SearchRow{0, "CATID=4\t", "www.example.com/4", {"M8x20", "over", "ACME"}}));
  EXPECT_EQ(r.rows[1], (SearchRow{1, "CATID=9\t", "", {"", "", "z"}}));
  // No version and no total: the page is the rows, so page 3 (index 2)
  // shows rows 5 and 6.
  EXPECT_EQ(krbrowser::SearchReplyPageSize(r), 2);
  EXPECT_EQ(krbrowser::SearchRowsShown(2, krbrowser::SearchReplyPageSize(r), 2),
            (krbrowser::SearchRowRange{5, 6}));
}

TEST_F(ReplyFiles, RecordLengthsAreBoundedByWhatIsLeftBeforeTheMarker) {
  const std::string head = le32(1) + record(1, "Code");
  const std::string row = record(4, "CATID=4\t") + record(2, "M8");
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::vector<std::string>> cells;  // of the rows read
  } cases[] = {
      {"a long text is stepped over, the records behind it stay in step",
       row + record(3, std::string(1500, 'x')) + record(3, "after") + record(4, "CATID=5\t") +
           record(2, "M10"),
       {{"M8", "", "after"}, {"M10"}}},
      {"1023 bytes are still read", row + record(3, std::string(1023, 'y')),
       {{"M8", std::string(1023, 'y')}}},
      {"a length past the end of the file stops the reading",
       row + record_len(3, 100000) + "abc" + record(4, "CATID=5\t") + record(2, "M10"), {{"M8"}}},
      {"a text reaching into the marker stops the reading", row + record_len(3, 9) + "abc", {{"M8"}}},
      {"a text ending right before the marker is read", row + record_len(3, 3) + "abc",
       {{"M8", "abc"}}},
      {"an incomplete record ends the reading", row + le32(3) + le32(0), {{"M8"}}},
      {"a negative length has no text", row + record_len(3, INT32_MIN) + record(3, "next"),
       {{"M8", "", "next"}}},
  };
  for (const Case& c : cases) {
    const PartsSearchReply r = Read(head + c.body + "bxrikrok");
    std::vector<std::vector<std::string>> cells;
    for (const auto& row_read : r.rows) cells.push_back(row_read.cells);
    EXPECT_EQ(cells, c.cells) << c.what;
  }
  // A column count that cannot be read or is not positive reads nothing.
  for (const std::string& bytes : {le32(0) + record(1, "A") + row, le32(-3) + record(1, "A") + row,
                                   std::string("ab")}) {
    const PartsSearchReply r = Read(bytes + "bxrikrok");
    EXPECT_TRUE(r.columns.empty());
    EXPECT_TRUE(r.rows.empty());
  }
}

TEST_F(ReplyFiles, CatalogReplyAddsOneEntryPerTitleAndGoesOnPastEmptyOnes) {
  auto read = [&](const std::string& bytes, bool expect_read = true) {
    std::vector<CatSearchEntry> out;
    EXPECT_EQ(krbrowser::ReadCatSearchReply(Put(bytes).c_str(), &out), expect_read);
    return out;
  };
  const std::string reply = le32(3) + le32(5) + "Bolts" + le32(101) + le32(0) + le32(-2) +
                            le32(4) + "Nuts" + le32(102) +
                            // A title of 1500 bytes is stepped over with its ID.
                            le32(1500) + std::string(1500, 't') + le32(103) + le32(6) +
                            "Washer" + le32(104);
  EXPECT_EQ(read(reply + "bxrikrok"),
            (std::vector<CatSearchEntry>{{"Bolts", 101}, {"Nuts", 102}, {"Washer", 104}}));
  // A title whose ID would reach into the marker, or a length beyond the
  // file, ends the reading.
  EXPECT_EQ(read(le32(0) + le32(5) + "Bolts" + le32(101) + le32(5) + "Nuts!" + "bxrikrok"),
            (std::vector<CatSearchEntry>{{"Bolts", 101}}));
  EXPECT_EQ(read(le32(0) + le32(INT32_MAX) + "Bolts" + "bxrikrok"), std::vector<CatSearchEntry>{});
  EXPECT_EQ(read("bxrikrok"), std::vector<CatSearchEntry>{});
  EXPECT_EQ(read(reply, false), std::vector<CatSearchEntry>{});
}

TEST(PartsSearchRules, PagesRowRangesAndSortDirections) {
  struct Pages {
    int total, page_size, pages;
  } pages[] = {{1001, 500, 3}, {1000, 500, 2}, {0, 500, 0},   {5, 0, 1},
               {501, -3, 2},   {7, 7, 1},      {8, 7, 2},     {INT_MAX, 1, krbrowser::kMaxSearchPages},
               {-4, 10, 0}};
  for (const Pages& p : pages)
    EXPECT_EQ(krbrowser::SearchPageCount(p.total, p.page_size), p.pages) << p.total << "/" << p.page_size;

  struct Shown {
    int page, page_size, rows;
    krbrowser::SearchRowRange want;
  } shown[] = {{0, 500, 20, {1, 20}}, {1, 500, 500, {501, 1000}}, {2, 7, 7, {15, 21}},
               {0, 0, 0, {0, 0}},     {3, 500, 0, {1500, 1500}},  {INT_MAX, 500, 1, {INT_MAX, INT_MAX}}};
  for (const Shown& s : shown)
    EXPECT_EQ(krbrowser::SearchRowsShown(s.page, s.page_size, s.rows), s.want) << s.page;

  krbrowser::SearchSort sort;
  EXPECT_EQ(sort.column, 0);
  EXPECT_EQ(sort.Direction(), 1);
  EXPECT_EQ(sort.directions[1], 2);
  // The third header sorts the second column, flipping 2 to 1.
  sort.Click(2);
  EXPECT_EQ(sort.column, 1);
  EXPECT_EQ(sort.Direction(), 1);
  sort.Click(-1);
  EXPECT_EQ(sort.column, 0);
  EXPECT_EQ(sort.Direction(), 2);
  sort.directions[0] = 7;  // anything but 1 becomes 1
  sort.Click(0);
  EXPECT_EQ(sort.Direction(), 1);
  EXPECT_EQ(krbrowser::ClampSortColumn(5), 1);
}

class PartsSearchSettings : public layertest::SettingsTest {};

TEST_P(PartsSearchSettings, HistoryStopsAtTheFirstGapAndKeepsTen) {
  UseKeyword();
  for (int n : {1, 2, 3, 5})
    bxrWriteSettingofStr("SEARCHPARTS", ("SPC" + std::to_string(n)).c_str(), ("h" + std::to_string(n)).c_str());
  bxrWriteSettingofStr("SEARCHPARTS", "SMODE", "2");
  krbrowser::PartsSearchSettings s = krbrowser::LoadPartsSearchSettings();
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.history, (std::vector<std::string>{"h1", "h2", "h3"}));
  EXPECT_EQ(s.mode, 2);
  EXPECT_FALSE(s.has_sort_id);
  EXPECT_FALSE(s.has_sort_mode);

  // Twelve entries: ten are kept; an empty entry leaves its number empty and
  // ends the history read back.
  s.text = "M8";
  s.history.clear();
  for (int i = 0; i < 12; ++i) s.history.push_back(i == 4 ? "" : "e" + std::to_string(i));
  s.mode = 1;
  s.sort_id = 1;
  s.sort_mode = 2;
  krbrowser::SavePartsSearchSettings(s);
  char value[64] = {};
  EXPECT_EQ(bxrReadSettingofStr("SEARCHPARTS", "SPC10", value, sizeof value), 2);
  EXPECT_STREQ(value, "e9");
  EXPECT_EQ(bxrReadSettingofStr("SEARCHPARTS", "SPC11", value, sizeof value), 0);
  krbrowser::PartsSearchSettings back = krbrowser::LoadPartsSearchSettings();
  EXPECT_EQ(back.text, "M8");
  EXPECT_EQ(back.history, (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
  EXPECT_EQ(back.mode, 1);
  EXPECT_TRUE(back.has_sort_id);
  EXPECT_EQ(back.sort_id, 1);
  EXPECT_EQ(back.sort_mode, 2);

  // An empty search text keeps the stored one; the history is rewritten.
  s.text.clear();
  s.history = {"only"};
  s.mode = 9;
  krbrowser::SavePartsSearchSettings(s);
  back = krbrowser::LoadPartsSearchSettings();
  EXPECT_EQ(back.text, "M8");
  EXPECT_EQ(back.history, (std::vector<std::string>{"only"}));
  EXPECT_EQ(back.mode, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PartsSearchSettings, LAYER_SETTINGS_BACKENDS);

}  // namespace
