// The parts list's rows: the merge rule, insertion after the selection,
// moving and deleting, cell access by key, the incomplete rule and colours,
// and the modified flag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "inhouse_code.h"
#include "parts_list.h"

namespace krpartslist {
namespace {

// "アルミ" (aluminium) in code page 932, and the same bytes with the trail
// byte of "ア" (0x83 0x41) in lower case: 0x83 0x61 is "ヂ", another character.
const char kAlumi[] = "\x83\x41\x83\x8B\x83\x7E";
const char kOtherAlumi[] = "\x83\x61\x83\x8B\x83\x7E";

// Adds one row whose maker ID (12), name, note, link, code and drawing are fixed, so each test
// varies only the maker, model, count, merge mode, parts ID and text-line flag. It returns
// AddPartsRow's result, which the tests treat as the row index.
int AddPart(PartsList& list, const char* maker, const char* model, const char* count, int mode,
            const char* parts_id = "", int text_line = 0) {
  return AddPartsRow(&list, text_line, 12, maker, "Hex bolt", model, parts_id, "note", "http://x",
                     count, "C-1", "D-1", mode, 0);
}

// Each case starts from one row SMC/M6-20 with count 120, then adds the same part with count 1.
// Add-count and replace-count merge only when maker and model match, ignoring letter case. For
// "smc"/"m6-20", add-count gives 120+1 = 121 and replace-count gives 1, shown right-aligned after
// two blanks. A trailing blank in the model, or a text line on either side, adds a second row at
// index 1 instead.
TEST(AddPartsRowTest, MergeModesAgainstDuplicatesAndTextLines) {
  const struct {
    int mode;
    const char* maker;
    const char* model;
    int text_line;
    int rows;           // rows afterwards
    const char* count;  // count cell of row 0 afterwards
  } cases[] = {
      {kMergeNever, "SMC", "M6-20", 0, 2, "  120"},
      {kMergeAddCount, "smc", "m6-20", 0, 1, "  121"},
      {kMergeReplaceCount, "Smc", "M6-20", 0, 1, "  1"},
      {kMergeAddCount, "SMC", "M6-20 ", 0, 2, "  120"},  // length differs
      {kMergeAddCount, "SMC", "M6-20", 1, 2, "  120"},   // a text line never merges
      {kMergeReplaceCount, "SMC", "M6-20", 1, 2, "  120"},
  };
  for (const auto& c : cases) {
    PartsList list;
    ASSERT_EQ(AddPart(list, "SMC", "M6-20", "120", kMergeNever), 0);
    // Clearing the flag first shows that both merging and adding set it again.
    list.Head().modified = 0;
    const int row = AddPart(list, c.maker, c.model, "1", c.mode, "", c.text_line);
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(list.RowCount(), c.rows);
    // A merge returns the row it merged into (0); a new row returns 1.
    EXPECT_EQ(row, c.rows == 1 ? 0 : 1);
    EXPECT_STREQ(list.Cell(0, kColCount), c.count);
    EXPECT_EQ(list.Head().modified, 1);
    // A text line keeps an empty count cell and its record's flag is 1.
    if (c.text_line) {
      EXPECT_STREQ(list.Cell(1, kColCount), "");
      EXPECT_EQ(list.Record(1)->flag, 1);
    }
  }
}

// A count of zero or less, a null count or an empty count adds one, so 5 becomes 6. A count that
// parses, such as "  3", adds its value: 5+3 = 8.
TEST(AddPartsRowTest, CountsThatAddOne) {
  const struct {
    const char* count;
    const char* after;
  } cases[] = {{"0", "  6"}, {"-4", "  6"}, {nullptr, "  6"}, {"", "  6"}, {"  3", "  8"}};
  for (const auto& c : cases) {
    PartsList list;
    AddPart(list, "SMC", "M6", "5", kMergeNever);
    EXPECT_EQ(AddPart(list, "SMC", "M6", c.count, kMergeAddCount), 0);
    EXPECT_STREQ(list.Cell(0, kColCount), c.after) << (c.count ? c.count : "null");
  }
}

// The lookup takes a lead byte and its trail byte as one character, so the trail byte is not
// folded like a letter. A single-byte model still matches in either case ("m6" finds "M6"). A
// blank maker or an empty model never matches.
TEST(AddPartsRowTest, DoubleByteNamesCompareWholeCharacters) {
  PartsList list;
  AddPart(list, kAlumi, "M6", "1", kMergeNever);
  EXPECT_EQ(FindPartsRow(&list, kAlumi, "m6"), 0);
  EXPECT_EQ(FindPartsRow(&list, kOtherAlumi, "M6"), -1);
  EXPECT_EQ(FindPartsRow(&list, " ", "M6"), -1);
  EXPECT_EQ(FindPartsRow(&list, kAlumi, ""), -1);
}

// The eight cells run index, code, name, model, count, maker, drawing and note. Tabs and line
// feeds pass through unchanged. Maker ID 345 is kept in the record as the text "345", next to the
// parts ID and the link, which have no cell. The new row becomes the selection.
TEST(AddPartsRowTest, NewRowCellsAndRecord) {
  PartsList list;
  ASSERT_EQ(AddPartsRow(&list, 0, 345, "SMC", "Hex bolt", "M6-20", "1\t2", "two\nlines", "http://l",
                        "  4", "C-9", "D-7", kMergeAddCount, 0),
            0);
  const char* cells[kColumnCount] = {"  1", "C-9", "Hex bolt", "M6-20",
                                     "  4", "SMC", "D-7", "two\nlines"};
  for (int c = 0; c < kColumnCount; ++c) EXPECT_STREQ(list.Cell(0, c), cells[c]) << c;
  const KRCommPartsRow* record = list.Record(0);
  EXPECT_STREQ(RowText(record, kKrMakerId), "345");
  EXPECT_STREQ(RowText(record, kPartsId), "1\t2");
  EXPECT_STREQ(RowText(record, kMakerInfoLink), "http://l");
  EXPECT_EQ(list.Selected(), 0);
}

// Returns the model cell of each row, top to bottom, so a test can compare row order in one check.
std::vector<std::string> Models(const PartsList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.RowCount(); ++i) out.push_back(list.Cell(i, kColMakerPartsCode));
  return out;
}

// With row 0 selected, the map's rows go in right after it in ascending key order (3, 5, 9), not
// in the order they were set. Key 5 has the same maker and model as row 0, but it is still
// inserted as a row of its own. The return value 5 equals the row count afterwards.
TEST(RowOrderTest, MapRowsGoAfterTheSelectionInKeyOrder) {
  PartsList list;
  AddPart(list, "A", "first", "1", kMergeNever);
  AddPart(list, "A", "last", "1", kMergeNever);
  list.Select(0);
  KRCommPartsRowMap* map = RowMapNew();
  RowMapSetText(map, 9, kMakerPartsCode, "m9");
  RowMapSetText(map, 3, kMakerPartsCode, "m3");
  RowMapSetText(map, 5, kMakerPartsCode, "first");  // a duplicate stays a row of its own
  RowMapSetText(map, 5, kMakerName, "A");
  RowMapSetText(map, 5, kKrMakerId, "77");
  EXPECT_EQ(AddRowsFromRowMap(&list, map), 5);
  RowMapDelete(map);
  const std::vector<std::string> want = {"first", "m3", "first", "m9", "last"};
  EXPECT_EQ(Models(list), want);
  EXPECT_STREQ(RowText(list.Record(2), kKrMakerId), "77");
  // Every index cell is renumbered from 1 after the insertion, so the old "last" row now shows "
  // 5".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Cell(i, kColIndex), "  " + std::to_string(i + 1));
}

// A positive argument moves the selection up one row and a negative one moves it down one row; -2
// still moves a single place. A move at the top, at the bottom or with no selection changes
// nothing. Deleting selects the row that takes the deleted row's place, or the new last row. With
// no selection, nothing is deleted and the last row (3) becomes selected.
TEST(RowOrderTest, MoveAndDelete) {
  const struct {
    const char* action;  // "up", "down", "del"
    int selected;
    std::vector<std::string> order;
    int selected_after;
  } cases[] = {
      {"up", 2, {"a", "c", "b", "d"}, 1},   {"down", 1, {"a", "c", "b", "d"}, 2},
      {"up", 0, {"a", "b", "c", "d"}, 0},   {"down", 3, {"a", "b", "c", "d"}, 3},
      {"up", -1, {"a", "b", "c", "d"}, -1}, {"del", 3, {"a", "b", "c"}, 2},
      {"del", 1, {"a", "c", "d"}, 1},       {"del", -1, {"a", "b", "c", "d"}, 3},
  };
  for (const auto& c : cases) {
    PartsList list;
    // Each row's parts ID is its own model letter, so the record check below shows that records
    // travel with their rows.
    for (const char* m : {"a", "b", "c", "d"}) AddPart(list, "M", m, "1", kMergeNever, m);
    list.Select(c.selected);
    list.Head().modified = 0;
    const std::string action = c.action;
    if (action == "up") MovePartsRow(&list, 1);
    if (action == "down") MovePartsRow(&list, -2);
    if (action == "del") DeleteSelectedRow(&list);
    SCOPED_TRACE(action + " " + std::to_string(c.selected));
    EXPECT_EQ(Models(list), c.order);
    EXPECT_EQ(list.Selected(), c.selected_after);
    for (int i = 0; i < list.RowCount(); ++i) {
      // Each row keeps its own record, and the index column is renumbered.
      EXPECT_STREQ(RowText(list.Record(i), kPartsId), c.order[i].c_str());
      EXPECT_EQ(list.Cell(i, kColIndex), "  " + std::to_string(i + 1));
    }
  }
  // Clearing an empty-flagged list sets the modified flag. Deleting from an empty list leaves the
  // selection at -1.
  PartsList list;
  AddPart(list, "M", "a", "1", kMergeNever);
  list.Head().modified = 0;
  ClearAllRows(&list);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.Head().modified, 1);
  DeleteSelectedRow(&list);  // nothing left: no selection, no crash
  EXPECT_EQ(list.Selected(), -1);
}

// Keys are matched ignoring letter case. They reach displayed columns as well as record-only
// fields: maker ID, link and parts ID. For KRMAKERID, the text "  55x" is stored as its leading
// number, "55". Unknown keys, the empty key and keys longer than any name ("PARTSIDX") set
// nothing, return 0 and read back as "". A key that is only the start of a name addresses the
// first field it starts; "PARTS" reaches the parts ID. The getter returns the length it wrote.
TEST(CellByKeyTest, ColumnsHiddenFieldsAndUnknownKeys) {
  PartsList list;
  AddPart(list, "SMC", "M6", "1", kMergeNever, "id");
  list.Head().modified = 0;
  const struct {
    const char* key;
    const char* text;
    int set;
    const char* read;
  } cases[] = {
      {"ZUBAN", "D-2", 1, "D-2"},         {"KRMAKERID", "  55x", 1, "55"},
      {"krmakerid", "7", 1, "7"},         {"MAKERINFOLINK", "https://m", 1, "https://m"},
      {"PARTSID", "1\t9", 1, "1\t9"},     {"UNKNOWN", "x", 0, ""},
      {"", "x", 0, ""},                   {"PARTSIDX", "x", 0, ""},
      {"bikou", "n2", 1, "n2"},           {"MAKER", "M7", 1, "M7"},  // a column's start
      {"PARTS", "1\t8", 1, "1\t8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetRowCellByKey(&list, 0, c.key, c.text), c.set) << c.key;
    char buf[32];
    // The 'z' fill shows that the getter writes a terminated text even when it reads nothing.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(GetRowCellByKey(&list, 0, c.key, buf, sizeof buf), static_cast<int>(strlen(c.read)));
    EXPECT_STREQ(buf, c.read) << c.key;
  }
  EXPECT_EQ(list.Head().modified, 1);
  // "MAKER" matched the model column, so the model cell holds "M7" while the maker cell is
  // untouched.
  EXPECT_STREQ(list.Cell(0, kColMakerPartsCode), "M7");  // MAKER: the first column it starts
  // Setting a displayed cell changes only the cell, not the record's copy.
  SetRowCellByKey(&list, 0, "MAKERNAME", "Other");
  EXPECT_STREQ(RowText(list.Record(0), kMakerName), "SMC");
  // A short buffer gets a cut, terminated text.
  char small[3];
  // With 3 bytes of room, only 2 characters and the terminator fit, so "Other" becomes "Ot". A row
  // that does not exist (5) returns 0 and leaves an empty text.
  EXPECT_EQ(GetRowCellByKey(&list, 0, "MAKERNAME", small, sizeof small), 2);
  EXPECT_STREQ(small, "Ot");
  EXPECT_EQ(GetRowCellByKey(&list, 5, "MAKERNAME", small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

TEST(CellByKeyTest, MissingColumnIsNotAddressed) {
  // Only the drawing column is absent. Setting by its key then returns 0 and the cell reads empty.
  bool present[kColumnCount] = {true, true, true, true, true, true, false, true};
  PartsList list(present);
  AddPart(list, "SMC", "M6", "1", kMergeNever);
  EXPECT_EQ(SetRowCellByKey(&list, 0, "ZUBAN", "x"), 0);
  EXPECT_STREQ(list.Cell(0, kColZuban), "");
}

// A row that is not a text line is red when its maker or model is blank or its count is zero or
// less. Red wins over blue even when a parts ID is present. Otherwise, a non-empty parts ID makes
// the row blue, and a row without one uses the window text colour.
TEST(RowColourTest, IncompleteRedCatalogBlue) {
  const struct {
    const char* maker;
    const char* model;
    const char* count;
    const char* parts_id;
    int text_line;
    int incomplete;
    RowColour colour;
  } cases[] = {
      {"SMC", "M6", "1", "", 0, 0, kRowWindowText},
      {"SMC", "M6", "1", "1\t2", 0, 0, kRowCatalogBlue},
      {"SMC", " ", "1", "1\t2", 0, 1, kRowIncompleteRed},
      {"", "M6", "1", "", 0, 1, kRowIncompleteRed},
      {"SMC", "M6", "0", "1\t2", 0, 1, kRowIncompleteRed},
      {"SMC", "M6", "-2", "", 0, 1, kRowIncompleteRed},
      {"", "", "", "", 1, 0, kRowWindowText},  // a text line is never red
  };
  for (const auto& c : cases) {
    PartsList list;
    AddPart(list, c.maker, c.model, c.count, kMergeNever, c.parts_id, c.text_line);
    EXPECT_EQ(IsRowIncomplete(&list, 0), c.incomplete) << c.maker << "/" << c.model << "/" << c.count;
    EXPECT_EQ(GetRowColour(&list, 0), c.colour) << c.maker << "/" << c.model << "/" << c.count;
  }
}

TEST(RowColourTest, ColourValuesAreColorRefs) {
  // The byte order is that of a Windows COLORREF, 0x00BBGGRR.
  EXPECT_EQ(kRgbIncomplete, 0x0000FFu);  // red in the low byte
  EXPECT_EQ(kRgbCatalog, 0xFF0000u);     // blue in the high byte
}

}  // namespace
}  // namespace krpartslist
