// The column settings object over the layer's common settings file, its row
// ranges, and the reading of a column reference's value.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "memory_platform.h"
#include "krlayer_settings/settings_store.h"
#include "xls_setting.h"

namespace krpartslist {
namespace {

// Each test installs in-memory registry, profile and file stores as the layer's test platform, so
// settings reads and writes go to these stores. TearDown uninstalls them again.
class XlsSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041);
  }
  void TearDown() override { krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0); }

  // Reads a stored value straight from the in-memory profile, without going through CXlsSetting.
  std::string Value(const std::string& section, const std::string& key) {
    return prof_.Value(kFile, section, key);
  }
  // A section counts as present when GetSection copies anything into the buffer.
  bool HasSection(const std::string& section) {
    char buf[4096] = {};
    return prof_.GetSection(section.c_str(), buf, sizeof buf, kFile) > 0;
  }
  void Put(const std::string& section, const std::string& key, const std::string& value) {
    prof_.Set(kFile, section, key, value);
  }

  // The settings file path the tests expect CXlsSetting to read and write.
  static constexpr const char* kFile = "C:\\users\\tester\\AppData\\Roaming\\kestrel\\krxlssetting.ini";
  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
};

TEST_F(XlsSettingTest, DefaultsWithoutFile) {
  CXlsSetting s;
  EXPECT_EQ(s.GetColumnCount(), 14);
  const std::map<std::string, std::string> columns = {
      {"INDEX", ""},    {"CPARTSCODE", "A"}, {"HINNMEI", "B"}, {"MAKERPARTSCODE", "C"},
      {"COUNT", "D"},   {"MAKERNAME", "E"},  {"ZUBAN", "F"},   {"BIKOU", "G"},
      {"PARTSID", ""},  {"SUMPRICE", ""},
  };
  // Each listed key must read its default column letters; an empty value means the key has no
  // default column.
  for (const auto& [key, columns] : columns) EXPECT_EQ(s.GetColumnSpec(key.c_str()), columns) << key;
  EXPECT_EQ(s.GetColumnKey(0), "INDEX");
  EXPECT_EQ(s.GetColumnKey(13), "DELIVERYDATE");
  // Index 14 is one past the fourteen columns and reads empty.
  EXPECT_EQ(s.GetColumnKey(14), "");
  EXPECT_EQ(s.GetRowRanges(), "1-300");
  ASSERT_EQ(s.GetRangeCount(), 1);
  EXPECT_EQ(s.GetRangeFirst(0), 1);
  EXPECT_EQ(s.GetRangeLast(0), 300);
  EXPECT_EQ(s.GetRowCount(), 1);
  // Unknown and blank keys change nothing and read empty.
  s.SetColumnSpec("NOSUCH", "Z");
  s.SetColumnSpec(" ", "Z");
  EXPECT_EQ(s.GetColumnSpec("NOSUCH"), "");
  // An unknown key has output flag 0, while HINNMEI has 1.
  EXPECT_EQ(s.GetOutputFlag("NOSUCH"), 0);
  EXPECT_EQ(s.GetOutputFlag("HINNMEI"), 1);
}

// Save writes the same values to two sections: one named after the workbook's file name alone, and
// the general XLSIN section. Unchanged defaults, such as CPARTSCODE "A", are written too.
TEST_F(XlsSettingTest, SavesUnderWorkbookAndGeneralSections) {
  CXlsSetting s;
  s.SetWorkbookName("C:\\data\\order.xlsx");
  s.SetColumnSpec("HINNMEI", "K");
  s.SetColumnSpec("SUMPRICE", "P");
  s.SetRowRanges("5-9");
  s.SetRowCount(3);
  s.StoreSheetName("Sheet2");
  ASSERT_TRUE(s.Save());
  for (const char* section : {"PARTSLIST\\order.xlsx", "PARTSLIST\\XLSIN"}) {
    EXPECT_EQ(Value(section, "HINNMEI"), "K") << section;
    EXPECT_EQ(Value(section, "SUMPRICE"), "P") << section;
    EXPECT_EQ(Value(section, "ROWINFO"), "5-9") << section;
    EXPECT_EQ(Value(section, "ROWCOUNT"), "3") << section;
    EXPECT_EQ(Value(section, "SHEET"), "Sheet2") << section;
    EXPECT_EQ(Value(section, "CPARTSCODE"), "A") << section;
    // Keys that are never stored.
    EXPECT_EQ(Value(section, "PARTSID"), "") << section;
  }
  // A new object for the same workbook loads that mapping.
  CXlsSetting again;
  // The folder differs but the file name is the same, so Load finds the same section. Its stored
  // HINNMEI replaces the value set just before it.
  again.SetWorkbookName("D:\\elsewhere\\order.xlsx");
  again.SetColumnSpec("HINNMEI", "B");
  again.Load();
  EXPECT_EQ(again.GetColumnSpec("HINNMEI"), "K");
  EXPECT_EQ(again.GetRowCount(), 3);
}

// With no workbook name, or a name ending in a backslash, the file-name part is empty and no
// workbook section is written.
TEST_F(XlsSettingTest, SaveWithoutWorkbookWritesOnlyGeneralSection) {
  CXlsSetting s;
  s.SetColumnSpec("HINNMEI", "Q");
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Value("PARTSLIST\\XLSIN", "HINNMEI"), "Q");
  EXPECT_FALSE(HasSection("PARTSLIST\\"));
  // A name that ends in "\" has no file-name part either.
  s.SetWorkbookName("C:\\data\\");
  ASSERT_TRUE(s.Save());
  EXPECT_FALSE(HasSection("PARTSLIST\\"));
}

TEST_F(XlsSettingTest, LoadsOwnSectionElseGeneral) {
  // The general section holds HINNMEI and ROWINFO; the workbook's section holds only HINNMEI and a
  // negative ROWCOUNT.
  Put("PARTSLIST\\XLSIN", "HINNMEI", "G1");
  Put("PARTSLIST\\XLSIN", "ROWINFO", "2-4");
  Put("PARTSLIST\\order.xlsx", "HINNMEI", "W1");
  Put("PARTSLIST\\order.xlsx", "ROWCOUNT", "-5");
  // Construction loads the general section.
  CXlsSetting s;
  EXPECT_EQ(s.GetColumnSpec("HINNMEI"), "G1");
  EXPECT_EQ(s.GetRowRanges(), "2-4");
  EXPECT_EQ(s.GetRowCount(), 0);  // ROWCOUNT missing
  // The workbook's own section: missing keys clear their columns, a blank
  // ROWINFO keeps the ranges, a negative count becomes 1.
  s.SetWorkbookName("C:\\data\\order.xlsx");
  s.Load();
  EXPECT_EQ(s.GetColumnSpec("HINNMEI"), "W1");
  EXPECT_EQ(s.GetColumnSpec("CPARTSCODE"), "");
  EXPECT_EQ(s.GetRowRanges(), "2-4");
  EXPECT_EQ(s.GetRowCount(), 1);
  // A workbook without a section of its own gets the general one.
  s.SetWorkbookName("C:\\data\\other.xlsx");
  // other.xlsx has no section of its own, so the general HINNMEI "G1" comes back.
  s.Load();
  EXPECT_EQ(s.GetColumnSpec("HINNMEI"), "G1");
}

// As these cases show, ',', ';' and a newline separate ranges, while '-', ':' and a tab join two
// ends ("11\t12" gives 11 to 12). Reversed ends are swapped, a non-number reads as 0, a lone
// number gives a one-row range, and empty pieces are dropped. GetRowRanges returns the text
// exactly as it was set.
TEST_F(XlsSettingTest, ParsesRowRanges) {
  const struct {
    const char* text;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {"1-40 , 45-85", {{1, 40}, {45, 85}}},
      {"12", {{12, 12}}},
      {"40-1", {{1, 40}}},
      {"3:7;9\n11\t12", {{3, 7}, {9, 9}, {11, 12}}},
      {"x-5", {{0, 5}}},
      {",,", {}},
      {"", {}},
  };
  CXlsSetting s;
  for (const auto& c : cases) {
    s.SetRowRanges(c.text);
    EXPECT_EQ(s.GetRowRanges(), c.text);
    ASSERT_EQ(s.GetRangeCount(), static_cast<int>(c.ranges.size())) << c.text;
    for (size_t i = 0; i < c.ranges.size(); ++i) {
      EXPECT_EQ(s.GetRangeFirst(static_cast<int>(i)), c.ranges[i].first) << c.text;
      EXPECT_EQ(s.GetRangeLast(static_cast<int>(i)), c.ranges[i].second) << c.text;
    }
  }
}

// Ranges are walked in stored order, not sorted: "2-3,1" gives 2, 3, 1. A range starting at 0
// starts at row 1, so "0-3" walks 1 to 3 and "0" walks row 1 only. "7-2" walks 2 to 7 after the
// swap.
TEST_F(XlsSettingTest, WalksRows) {
  const struct {
    const char* text;
    std::vector<int> rows;
  } cases[] = {
      {"0-3", {1, 2, 3}}, {"5", {5}}, {"7-2", {2, 3, 4, 5, 6, 7}}, {"0", {1}}, {"2-3,1", {2, 3, 1}},
  };
  CXlsSetting s;
  for (const auto& c : cases) {
    s.SetRowRanges(c.text);
    std::vector<int> rows;
    ForEachRangeRow(s, [&](int row) { rows.push_back(row); });
    EXPECT_EQ(rows, c.rows) << c.text;
  }
}

// The reader records every address asked for and returns "" for unknown cells. Each run of letters
// becomes an address with the row appended, and that cell's text replaces the run. Other
// characters are copied, so "B-C" at row 7 reads B7 and C7 and gives "M6-20". Text without
// letters, or row 0, reads nothing and gives "", separators included.
TEST(ColumnSpecValueTest, ReplacesNamesKeepsSeparators) {
  std::vector<std::string> asked;
  const std::map<std::string, std::string> cells = {{"B7", "M6"}, {"C7", "20"}, {"AA7", "x"}};
  CellReader read = [&](const std::string& address) {
    asked.push_back(address);
    auto it = cells.find(address);
    return it == cells.end() ? std::string() : it->second;
  };
  const struct {
    const char* columns;
    int row;
    const char* value;
    std::vector<std::string> asked;
  } cases[] = {
      {"B C", 7, "M6 20", {"B7", "C7"}},
      {"B-C", 7, "M6-20", {"B7", "C7"}},
      {"AA", 7, "x", {"AA7"}},
      {" B+C_", 7, " M6+20_", {"B7", "C7"}},
      {"D", 7, "", {"D7"}},
      {"-+ ,", 7, "", {}},
      {"", 7, "", {}},
      {"B", 0, "", {}},
  };
  for (const auto& c : cases) {
    asked.clear();
    EXPECT_EQ(ReadColumnSpecValueWith(read, c.columns, c.row), c.value) << c.columns;
    EXPECT_EQ(asked, c.asked) << c.columns;
  }
  // A null reader gives an empty string.
  EXPECT_EQ(ReadColumnSpecValueWith(nullptr, "B", 7), "");
}

}  // namespace
}  // namespace krpartslist
