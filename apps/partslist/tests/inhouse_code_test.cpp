// In-house code formats, the next free code and numbering every row.
#include <gtest/gtest.h>

#include "inhouse_code.h"
#include "parts_list.h"

namespace krpartslist {
namespace {

// A "?" run followed by "-" is written escaped so that it never reads as a trigraph.
TEST(InHouseCodeTest, FormatsNumbers) {
  const struct {
    const char* format;
    int number;
    const char* code;
  } cases[] = {
      {"A-?\?\?-B", 1, "A-001-B"}, {"A-?\?\?-B", 1000, "A-1000-B"}, {"A%?", 2, "A%2"},
      {"%s%n?", 3, "%s%n3"},     {"P-?\?-?\?", 4, "P-04-??"},     {"FIX", 9, "FIX"},
      {"", 1, ""},               {"?", 12, "12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatInHouseCode(InHouseCodeToFormat(c.format), c.number), c.code) << c.format;
}

// The caller owns the returned list; each code is passed twice, in the model field and as the
// in-house code, and the last argument 0 keeps codes as given.
PartsList* ListWithCodes(std::initializer_list<const char*> codes) {
  auto* list = new PartsList;
  for (const char* code : codes)
    AddPartsRow(list, 0, 0, "M", "", code, "", "", "", "1", code, "", kMergeNever, 0);
  return list;
}

// The first gap is filled (P-02 between 01 and 03); matching is case-sensitive; a blank head
// format falls back to the setting; a fixed code is returned even when used; no format at all
// gives an empty code.
TEST(InHouseCodeTest, NextFreeCode) {
  const struct {
    std::initializer_list<const char*> codes;
    const char* head;
    const char* settings;
    const char* next;
  } cases[] = {
      {{"P-01", "P-03"}, "P-??", "", "P-02"},
      {{}, "P-??", "", "P-01"},
      {{"p-01"}, "P-??", "", "P-01"},  // letter case counts
      {{"P-01", "P-02"}, "", "P-??", "P-03"},  // blank head format: the setting
      {{"X"}, "X", "", "X"},          // a fixed code, used or not
      {{"A1"}, "", "", ""},
      {{"A%1", "A%2"}, "A%?", "", "A%3"},
  };
  for (const auto& c : cases) {
    PartsList* list = ListWithCodes(c.codes);
    list->Head().code_format = c.head;
    list->settings_code_format = c.settings;
    EXPECT_EQ(NextFreeInHouseCode(list), c.next) << c.head << "|" << c.settings;
    delete list;
  }
}

// With the last argument 1 the displayed code comes from the head format, numbering 01, 02 in
// order, while the record keeps the code it was given; a blank format leaves the cell empty.
TEST(InHouseCodeTest, NumberingOnAdd) {
  PartsList list;
  list.Head().code_format = "P-??";
  AddPartsRow(&list, 0, 0, "M", "", "a", "", "", "", "1", "given", "", kMergeNever, 1);
  AddPartsRow(&list, 0, 0, "M", "", "b", "", "", "", "1", "given", "", kMergeNever, 1);
  EXPECT_STREQ(list.Cell(0, kColCPartsCode), "P-01");
  EXPECT_STREQ(list.Cell(1, kColCPartsCode), "P-02");
  EXPECT_STREQ(RowText(list.Record(1), kCPartsCode), "given");
  list.Head().code_format = "";
  AddPartsRow(&list, 0, 0, "M", "", "c", "", "", "", "1", "given", "", kMergeNever, 1);
  EXPECT_STREQ(list.Cell(2, kColCPartsCode), "");
}

// NumberAllRows stores the format in the head and sets the modified flag even on an empty list,
// and rewrites only the displayed cells.
TEST(InHouseCodeTest, NumberAllRows) {
  const struct {
    const char* format;
    const char* codes[3];
  } cases[] = {
      {"A%?", {"A%1", "A%2", "A%3"}},
      {"Z-??", {"Z-01", "Z-02", "Z-03"}},
      {"FIX", {"FIX", "FIX", "FIX"}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) {
    PartsList* list = ListWithCodes({"x", "y", "z"});
    list->Head().modified = 0;
    NumberAllRows(list, c.format);
    EXPECT_EQ(list->Head().code_format, c.format);
    EXPECT_EQ(list->Head().modified, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(list->Cell(i, kColCPartsCode), c.codes[i]) << c.format;
      EXPECT_STRNE(RowText(list->Record(i), kCPartsCode), "");  // records keep theirs
    }
    delete list;
  }
  PartsList empty;
  NumberAllRows(&empty, "Q?");
  EXPECT_EQ(empty.Head().code_format, "Q?");
}

}  // namespace
}  // namespace krpartslist
