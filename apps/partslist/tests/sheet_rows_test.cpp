// Parts rows read from sheet cells, and quoted prices written into the rows
// whose in-house code matches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kr_port.h"
#include "bxrlayer/view_settings.h"
#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"
#include "sheet_rows.h"

namespace krpartslist {
namespace {

// The text-line marker as the resources give it: "（テキスト行）".
const char kMarker[] = "\x81\x69\x83\x65\x83\x4C\x83\x58\x83\x67\x8D\x73\x81\x6A";

// Each test routes the layer's registry, profile and file access to the fixture's memory objects,
// sets 932 as the multibyte code page and starts with a fresh row map. TearDown resets the code
// page, frees the map and detaches the platform, so nothing carries over to the next test.
class SheetRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041);
    kr_set_mbcp(932);
    map_ = RowMapNew();
  }
  void TearDown() override {
    kr_set_mbcp(0);
    RowMapDelete(map_);
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }
  // An address that was never set reads as an empty string, which is how an untouched cell inside
  // a range looks to the row reader.
  CellReader Reader() {
    return [this](const std::string& address) {
      auto it = cells_.find(address);
      return it == cells_.end() ? std::string() : it->second;
    };
  }
  // kMarker is passed as the text-line marker, and every row read lands in map_.
  void Read(const CXlsSetting& s) { ReadSheetRowsWith(Reader(), s, kMarker, map_); }
  // The key is the sheet row number, so Text(300, f) reads the row taken from sheet row 300.
  std::string Text(int key, int field) { return RowMapGetText(map_, key, field); }

  std::map<std::string, std::string> cells_;
  KRCommPartsRowMap* map_ = nullptr;
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
};

// Rows 1 and 300 are filled, and B301 lies past the default range, so the count is 2. Map index 1
// holds key 300, and Text(1, ...) reads sheet row 1.
TEST_F(SheetRowsTest, DefaultsReadColumnsAToGOfRowsOneTo300) {
  const char* row[] = {"C-1", "Bolt", "M6-20", "12", "SMC", "D-7", "note"};
  for (int c = 0; c < 7; ++c) {
    cells_[std::string(1, static_cast<char>('A' + c)) + "1"] = row[c];
    cells_[std::string(1, static_cast<char>('A' + c)) + "300"] = row[c];
  }
  cells_["B301"] = "past the range";
  Read(CXlsSetting());
  ASSERT_EQ(RowMapCount(map_), 2);
  EXPECT_EQ(RowMapKeyAt(map_, 1), 300);
  const int fields[] = {kCPartsCode, kHinnmei, kMakerPartsCode, kCount, kMakerName, kZuban, kBikou};
  // The count is stored as two spaces followed by the number read from the start of the cell. "12"
  // becomes "  12", and the next test shows that a cell with no leading number stores "  0".
  const char* expected[] = {"C-1", "Bolt", "M6-20", "  12", "SMC", "D-7", "note"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(Text(1, fields[c]), expected[c]) << c;
  // Flag 0 marks an ordinary parts row. The text-line case in the next test expects 1.
  EXPECT_EQ(RowMapGetFlag(map_, 1), 0);
}

// Each case rebuilds the map and the cells and reads only row 2, so exactly one row is expected
// per case. Line breaks stay in the note (G) but are removed from the maker parts code (C).
TEST_F(SheetRowsTest, CountsLineBreaksAndTextLines) {
  const std::string text_line = std::string("  ") + kMarker + " cover";
  const struct {
    const char* column;
    const char* value;
    int field;
    const char* stored;
    int flag;
  } cases[] = {
      {"D", "12", kCount, "  12", 0},
      {"D", "pieces", kCount, "  0", 0},
      {"D", " 7 pcs", kCount, "  7", 0},
      {"G", "first\r\nsecond", kBikou, "first\r\nsecond", 0},
      {"C", "M6\r\n-20", kMakerPartsCode, "M6-20", 0},
      // After trimming the value begins with the marker (either case of the
      // single-byte letters): a text line carrying the value as its model.
      {"B", text_line.c_str(), kMakerPartsCode, nullptr, 1},
  };
  for (const auto& c : cases) {
    RowMapDelete(map_);
    map_ = RowMapNew();
    cells_.clear();
    const std::string value = c.value;
    cells_[std::string(c.column) + "2"] = value;
    CXlsSetting s;
    s.SetRowRanges("2");
    Read(s);
    ASSERT_EQ(RowMapCount(map_), 1) << c.value;
    // A null stored value means the field keeps the whole cell text unchanged, as the text line
    // does with its leading spaces.
    EXPECT_EQ(Text(2, c.field), c.stored ? c.stored : value) << c.value;
    EXPECT_EQ(RowMapGetFlag(map_, 2), c.flag) << c.value;
  }
}

// The parts-code file written first holds an id, a maker id and a link for model M6-20 of maker
// SMC. Row 3 matches both and takes all three, while row 4, which has only a name, keeps an empty
// id. Rows 1 and 2 are empty and give no row.
TEST_F(SheetRowsTest, PartsCodeFileFillsIdsAndOverlappingRangesGiveOneRow) {
  ASSERT_EQ(KRWritePartsCodePartsID("M6-20", "DBS=0\tCATID=5", "SMC", "17", "http://smc/l"), 1);
  cells_["C3"] = "M6-20";
  cells_["E3"] = "SMC";
  cells_["B4"] = "only a name";
  CXlsSetting s;
  // The two ranges overlap at row 3, yet row 3 still yields a single row, so the count stays 2.
  s.SetRowRanges("1-3, 3-4");
  Read(s);
  ASSERT_EQ(RowMapCount(map_), 2);
  EXPECT_EQ(Text(3, kPartsId), "DBS=0\tCATID=5");
  EXPECT_EQ(Text(3, kKrMakerId), "17");
  EXPECT_EQ(Text(3, kMakerInfoLink), "http://smc/l");
  EXPECT_EQ(Text(4, kPartsId), "");
}

// A maker name containing a parent-folder step, a backslash or a drive colon finds no parts-code
// file, even though the file for SMC exists. The name is still stored exactly as written.
TEST_F(SheetRowsTest, MakerNameThatIsNoPlainFileNameFindsNoPartsCodeFile) {
  ASSERT_EQ(KRWritePartsCodePartsID("M6-20", "DBS=0", "SMC", "17", ""), 1);
  for (const char* maker : {"..\\partcode\\SMC", "x\\..\\SMC", "C:SMC"}) {
    RowMapDelete(map_);
    map_ = RowMapNew();
    cells_ = {{"C1", "M6-20"}, {"E1", maker}};
    CXlsSetting s;
    s.SetRowRanges("1");
    Read(s);
    EXPECT_EQ(Text(1, kPartsId), "") << maker;
    EXPECT_EQ(Text(1, kMakerName), maker);
  }
}

// Writes are recorded as "<column><row>=<text>" in written_ rather than sent to a sheet.
// HalfWidthCp932 is the normaliser applied to codes before they are compared.
class PriceWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041); }
  void TearDown() override { krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0); }
  bool Write(const CXlsSetting& s) {
    return WritePricesWith(
        [this](const std::string& a) { return cells_.count(a) ? cells_[a] : std::string(); },
        [this](const std::string& column_text, int row, const std::string& t) {
          written_.push_back(column_text + std::to_string(row) + "=" + t);
        },
        HalfWidthCp932, s, list_);
  }
  // Entry fills the last slot of entries and then appends an empty one, so entries always holds
  // one slot past count. Field order is price, unit price, code, date.
  void Entry(const char* code, const char* price, const char* unit, const char* date) {
    list_.entries.back() = {price, unit, code, date};
    list_.entries.emplace_back();
    ++list_.count;
  }
  // Column specs map CPARTSCODE to A, SUMPRICE to E, TANKA to the given column and DELIVERYDATE to
  // G.
  CXlsSetting Setting(const char* ranges, const char* unit_column) {
    CXlsSetting s;
    s.SetColumnSpec("CPARTSCODE", "A");
    s.SetColumnSpec("SUMPRICE", "E");
    s.SetColumnSpec("TANKA", unit_column);
    s.SetColumnSpec("DELIVERYDATE", "G");
    s.SetRowRanges(ranges);
    return s;
  }
  std::map<std::string, std::string> cells_;
  std::vector<std::string> written_;
  PriceInfoList list_;
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
};

TEST_F(PriceWriteTest, FullWidthSheetCodeMatchesHalfWidthCodeInAnyCase) {
  list_.Reset("120");
  Entry("ab-12", "1200", "600", "3 days");
  // "ＡＢ－１２" in full-width letters, sign and digits.
  cells_["A2"] = "\x82\x60\x82\x61\x81\x7C\x82\x50\x82\x51";
  // The full-width code in A2 is made half-width and compared without regard to case, so it
  // matches the entry "ab-12".
  EXPECT_TRUE(Write(Setting("2", "F")));
  EXPECT_EQ(written_, (std::vector<std::string>{"E2=1200", "F2=600", "G2=3 days"}));
}

// The entry with a blank code is skipped, and the first C-1 entry wins over the later "c-1". With
// an empty unit-price column, no F cell is written.
TEST_F(PriceWriteTest, FirstOfDuplicatesOnlyAndEmptyUnitColumnSkipped) {
  list_.Reset("120");
  Entry("", "1", "1", "never");  // blank codes are skipped
  Entry("C-1", "100", "50", "today");
  Entry("c-1", "999", "999", "later");
  // This fills the slot past count that Entry left behind, so C-2 in A2 finds no entry and row 2
  // gets nothing.
  list_.entries.back() = {"777", "7", "C-2", "x"};  // incomplete: never matched
  cells_["A1"] = "C-1";
  cells_["A2"] = "C-2";
  EXPECT_TRUE(Write(Setting("1-2", "")));
  EXPECT_EQ(written_, (std::vector<std::string>{"E1=100", "G1=today"}));
}

// Rows 2 and 6 match but lie outside 3-5, and row 3 holds another code. Only row 4 is written, in
// the order E, F, G.
TEST_F(PriceWriteTest, OnlyRowsOfTheRangesWithAMatchingCodeAreWritten) {
  list_.Reset("120");
  Entry("C-4", "40", "4", "d4");
  cells_["A2"] = "C-4";
  cells_["A4"] = "C-4";
  cells_["A6"] = "C-4";
  cells_["A3"] = "C-5";
  EXPECT_TRUE(Write(Setting("3-5", "F")));
  EXPECT_EQ(written_, (std::vector<std::string>{"E4=40", "F4=4", "G4=d4"}));
  written_.clear();
  cells_.clear();
  // With no matching row at all, Write returns false and nothing is written.
  EXPECT_FALSE(Write(Setting("3-5", "F")));
  EXPECT_TRUE(written_.empty());
}

TEST(HalfWidthTest, LettersDigitsAndSignsBecomeSingleBytes) {
  EXPECT_EQ(HalfWidthCp932("\x82\x60\x82\x9A\x82\x4F\x82\x58\x81\x40\x81\x5E"), "Az09 /");
  // Other double-byte characters, and a lone lead byte at the end, are kept.
  EXPECT_EQ(HalfWidthCp932("\x95\x94X\x82"), "\x95\x94X\x82");
  EXPECT_TRUE(SameInHouseCode("\x82\x81\x82\x82", "AB", HalfWidthCp932));
  // A code that is a prefix of the other does not count as the same code.
  EXPECT_FALSE(SameInHouseCode("AB", "ABC", HalfWidthCp932));
}

}  // namespace
}  // namespace krpartslist
