// Cell value texts, address splitting and the version's file-type filter.
#include <gtest/gtest.h>

#include "sheet_cells.h"

namespace krpartslist {
namespace {

// Each helper builds a CellValue of one kind with only that kind's member set.
CellValue Integer(int64_t v) {
  CellValue c;
  c.kind = CellValue::kInteger;
  c.integer = v;
  return c;
}
CellValue Floating(double v) {
  CellValue c;
  c.kind = CellValue::kFloating;
  c.floating = v;
  return c;
}
CellValue Text(const char* v) {
  CellValue c;
  c.kind = CellValue::kText;
  c.text = v;
  return c;
}

// With whole set, a floating value is cut toward zero (3.7 gives 3, -3.7 gives -3), and values
// beyond int are held at 2147483647. Without it, the value is printed with six decimals. Integers
// and texts come back unchanged, and an empty value gives "".
TEST(SheetCellsTest, ValueTexts) {
  const struct {
    CellValue value;
    bool whole;
    const char* text;
  } cases[] = {
      {Floating(3.7), true, "3"},       {Floating(3.7), false, "3.700000"},
      {Floating(-3.7), true, "-3"},     {Floating(20), true, "20"},
      {Floating(1e300), true, "2147483647"},
      {Integer(42), false, "42"},       {Integer(-7), true, "-7"},
      {Text("M6"), true, "M6"},         {Text("\x83\x7B\x83\x8B\x83\x67"), false,  // ボルト
                                         "\x83\x7B\x83\x8B\x83\x67"},
      {CellValue(), true, ""},          {CellValue(), false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CellValueText(c.value, c.whole), c.text) << c.value.floating << " " << c.whole;
}

// A "$col$row" part gives column letters and a row number. A missing row gives 0, and a single
// address fills both sides. In "$3:$5" the digits come back as column texts with rows 0. The empty
// address fails and sets the outputs to empty texts and 0, replacing the initial "x" and -1.
TEST(SheetCellsTest, SplitsAddresses) {
  const struct {
    const char* text;
    bool ok;
    const char* first_column;
    const char* second_column;
    int first_row, second_row;
  } cases[] = {
      {"$B:$D", true, "B", "D", 0, 0},        {"$B$3:$D$7", true, "B", "D", 3, 7},
      {"$B", true, "B", "B", 0, 0},           {"$B$10", true, "B", "B", 10, 10},
      {"$AA$12:$AB$13", true, "AA", "AB", 12, 13}, {"$3:$5", true, "3", "5", 0, 0},
      {"", false, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    std::string a = "x", b = "x";
    int r1 = -1, r2 = -1;
    EXPECT_EQ(SplitRangeAddress(c.text, &a, &b, &r1, &r2), c.ok) << c.text;
    EXPECT_EQ(a, c.first_column) << c.text;
    EXPECT_EQ(b, c.second_column) << c.text;
    EXPECT_EQ(r1, c.first_row) << c.text;
    EXPECT_EQ(r2, c.second_row) << c.text;
  }
}

// The version text is read as a number: 12 or above allows four file types, while lower values,
// empty text and non-numbers allow only xls. A null version gives xls and xlsx.
TEST(SheetCellsTest, FilterFromVersion) {
  const struct {
    const char* version;
    const char* filter;
  } cases[] = {
      {"16.0", "xls,xlsx,xlsm,xlsb"}, {"12.0", "xls,xlsx,xlsm,xlsb"}, {"11.0", "xls"},
      {"", "xls"},                    {"abc", "xls"},                 {nullptr, "xls,xlsx"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(FileTypeFilterForVersion(c.version), c.filter) << (c.version ? c.version : "null");
}

}  // namespace
}  // namespace krpartslist
