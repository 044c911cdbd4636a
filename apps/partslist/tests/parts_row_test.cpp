// Row records and the row map: the layer's clear releases what the setters
// allocate, getters create rows, the key-name setter is exact.
#include <gtest/gtest.h>

#include <cstring>

#include "parts_row.h"

namespace krpartslist {
namespace {

// Every field is set to its own name, then the row is copied. The copy gets its own text buffers
// (different pointers) and the flag. Clearing the source returns 1, empties its texts and resets
// its flag, while the copy keeps its texts. RowSetMakerId stores the number as signed decimal
// text.
TEST(PartsRowTest, SettersAllocateWhatTheLayerReleases) {
  KRCommPartsRow row;
  RowInit(&row);
  for (int f = 0; f < kPartsFieldCount; ++f) ASSERT_TRUE(RowSetText(&row, f, PartsFieldName(f)));
  ASSERT_TRUE(RowSetText(&row, kBikou, "line 1\nline 2"));
  row.flag = 1;
  KRCommPartsRow copy;
  RowInit(&copy);
  ASSERT_TRUE(RowAssign(&copy, &row));
  EXPECT_STREQ(RowText(&copy, kBikou), "line 1\nline 2");
  EXPECT_NE(copy.texts[kBikou], row.texts[kBikou]);
  EXPECT_EQ(copy.flag, 1);
  EXPECT_EQ(KRCommPartsRow_Clear(&row), 1);
  EXPECT_STREQ(RowText(&row, kHinnmei), "");
  EXPECT_EQ(row.flag, 0);
  EXPECT_STREQ(RowText(&copy, kHinnmei), "HINNMEI");  // the copy owns its texts
  EXPECT_TRUE(RowSetMakerId(&copy, -42));
  EXPECT_STREQ(RowText(&copy, kKrMakerId), "-42");
  KRCommPartsRow_Destroy(&copy);
}

// ParseNumber skips leading blanks and tabs, reads an optional sign and the digits, and stops at
// the first other character ("7 pcs" gives 7). Text with no number gives 0, as does null. Values
// past the int range are held at INT_MAX or INT_MIN.
TEST(PartsRowTest, ParseNumberSkipsBlanksAndHoldsTheRange) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"  121", 121},        {"7 pcs", 7},   {"", 0},          {"abc", 0},
               {"-3", -3},            {"\t 0", 0},    {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ParseNumber(nullptr), 0);
}

// Reading a key that is missing creates its row with empty texts and flag 0. Two reads plus two
// writes therefore leave four rows. Keys are listed in ascending order whatever order they were
// made in, and an index out of range gives 0.
TEST(RowMapTest, GettersCreateRowsAndKeysComeInOrder) {
  KRCommPartsRowMap* map = RowMapNew();
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(RowMapGetText(map, 30, kMakerName), "");
  EXPECT_EQ(RowMapGetFlag(map, 10), 0);
  ASSERT_TRUE(RowMapSetText(map, 20, kHinnmei, "Bolt"));
  ASSERT_TRUE(RowMapSetFlag(map, 5, 1));
  EXPECT_EQ(RowMapCount(map), 4);
  const int keys[] = {5, 10, 20, 30};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RowMapKeyAt(map, i), keys[i]);
  EXPECT_EQ(RowMapKeyAt(map, 4), 0);
  EXPECT_EQ(RowMapKeyAt(map, -1), 0);
  EXPECT_STREQ(RowMapGetText(map, 20, kHinnmei), "Bolt");
  EXPECT_EQ(RowMapGetFlag(map, 5), 1);
  RowMapDelete(map);
}

// Only exact upper-case field names set a field: a lower-case or shortened name sets nothing. Each
// call still creates the row for its key, which is why all six keys exist afterwards. A null name
// returns false.
TEST(RowMapTest, KeyNameSetterIsExact) {
  KRCommPartsRowMap* map = RowMapNew();
  const struct {
    const char* name;
    int field;  // -1: nothing set
  } cases[] = {{"MAKERNAME", kMakerName}, {"makername", -1}, {"MAKER", -1},
               {"KRMAKERID", kKrMakerId}, {"INDEX", -1},     {"", -1}};
  int key = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(RowMapSetByName(map, key, c.name, "x"), c.field >= 0) << c.name;
    for (int f = 0; f < kPartsFieldCount; ++f)
      EXPECT_STREQ(RowMapGetText(map, key, f), f == c.field ? "x" : "") << c.name;
    ++key;
  }
  EXPECT_EQ(RowMapCount(map), 6);  // every call created its row
  EXPECT_FALSE(RowMapSetByName(map, 99, nullptr, "x"));
  RowMapDelete(map);
}

}  // namespace
}  // namespace krpartslist
