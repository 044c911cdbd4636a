// The row dialogs' changes to the list: required fields, adding parts and
// text lines after the selection, overwriting a duplicate and edits that
// clear what came from the catalog.
#include <gtest/gtest.h>

#include "row_edit.h"

namespace krpartslist {
namespace {

// Builds dialog fields for a part row with a fixed code, name, drawing and note. Only maker, model
// and count vary.
RowFields Part(const char* maker, const char* model, const char* count) {
  RowFields f;
  f.code = "C-1";
  f.hinnmei = "bolt";
  f.model = model;
  f.count = count;
  f.maker = maker;
  f.zuban = "D-1";
  f.bikou = "note";
  return f;
}

// One catalog row (blue: it has a parts ID, a link and a maker number).
void AddCatalogRow(PartsList& list, const char* maker, const char* model) {
  // Maker ID 42, parts ID "1\t2" and a link make the row blue. Code and drawing stay empty.
  AddPartsRow(&list, 0, 42, maker, "bolt", model, "1\t2", "", "http://m", "3", "", "", 0, 0);
}

// The missing field names are joined by single blanks in the order Maker, Model, Count. Blanks
// only count as missing. Count is missing unless it is a positive number, so "0", "-3" and "x" all
// fail.
TEST(RowFieldsTest, MissingRequiredFieldsInOrder) {
  const struct {
    const char* maker;
    const char* model;
    const char* count;
    const char* missing;
  } cases[] = {{"SMC", "M6", "1", ""},       {"", "M6", "1", "Maker"},
               {" ", " ", "1", "Maker Model"}, {"SMC", "M6", "0", "Count"},
               {"", "", "", "Maker Model Count"}, {"SMC", "M6", "-3", "Count"},
               {"SMC", "M6", "x", "Count"}};
  for (const auto& c : cases)
    EXPECT_EQ(MissingRequiredFields(Part(c.maker, c.model, c.count), "Maker", "Model", "Count"),
              c.missing)
        << c.maker << "/" << c.model << "/" << c.count;
}

TEST(RowFieldsTest, AddPartAndTextLineAfterTheSelection) {
  PartsList list;
  AddCatalogRow(list, "SMC", "A");
  AddCatalogRow(list, "SMC", "B");
  list.Select(0);
  // With row 0 selected, the part goes in at index 1. Its count is shown as "  12" and the maker
  // ID is stored as "0" with no parts ID, so the row is not blue. Row B, below it, is renumbered
  // to "  4" further down.
  ASSERT_EQ(AddRowFromFields(&list, Part("THK", "M6", "12"), "(text)"), 1);
  const char* cells[kColumnCount] = {"  2", "C-1", "bolt", "M6", "  12", "THK", "D-1", "note"};
  for (int c = 0; c < kColumnCount; ++c) EXPECT_STREQ(list.Cell(1, c), cells[c]) << c;
  EXPECT_STREQ(RowText(list.Record(1), kKrMakerId), "0");
  EXPECT_STREQ(RowText(list.Record(1), kMakerName), "THK");
  EXPECT_STREQ(RowText(list.Record(1), kPartsId), "");
  EXPECT_EQ(GetRowColour(&list, 1), kRowWindowText);

  // For a text line, the name and count fields are ignored. The given text fills the model cell
  // and the other cells stay empty. The record's flag is 1 and the row never counts as incomplete.
  // It goes in after the selection and becomes the selection.
  RowFields line;
  line.code = "T-1";
  line.hinnmei = "ignored";
  line.count = "5";
  line.text_line = true;
  ASSERT_EQ(AddRowFromFields(&list, line, "(text)"), 2);
  const char* text_cells[kColumnCount] = {"  3", "T-1", "", "(text)", "", "", "", ""};
  for (int c = 0; c < kColumnCount; ++c) EXPECT_STREQ(list.Cell(2, c), text_cells[c]) << c;
  EXPECT_EQ(list.Record(2)->flag, 1);
  EXPECT_EQ(IsRowIncomplete(&list, 2), 0);
  EXPECT_EQ(list.Selected(), 2);
  EXPECT_STREQ(list.Cell(3, kColMakerPartsCode), "B");
  EXPECT_STREQ(list.Cell(3, kColIndex), "  4");
}

// Overwriting a duplicate takes the new count, maker and model texts and resets the text-line flag
// to 0. The parts ID, the link and maker ID 42 from the catalog are kept.
TEST(RowFieldsTest, OverwriteKeepsWhatCameFromTheCatalog) {
  PartsList list;
  AddCatalogRow(list, "SMC", "M6");
  list.Record(0)->flag = 1;
  ASSERT_EQ(FindPartsRow(&list, "smc", "m6"), 0);
  OverwriteRowFromFields(&list, 0, Part("smc", "m6", "7"));
  EXPECT_STREQ(list.Cell(0, kColCount), "  7");
  EXPECT_STREQ(list.Cell(0, kColMakerName), "smc");
  EXPECT_STREQ(list.Cell(0, kColIndex), "  1");
  EXPECT_EQ(list.Record(0)->flag, 0);
  EXPECT_STREQ(RowText(list.Record(0), kPartsId), "1\t2");
  EXPECT_STREQ(RowText(list.Record(0), kMakerInfoLink), "http://m");
  EXPECT_STREQ(RowText(list.Record(0), kKrMakerId), "42");
  EXPECT_STREQ(RowText(list.Record(0), kMakerPartsCode), "m6");
}

// Maker and model are compared with the row's old values, ignoring case. Either change clears the
// parts ID and the link, which turns the row from blue to plain. Only a maker change also resets
// maker ID 42 to "0". The edited texts and the count "  4" are stored in every case.
TEST(RowFieldsTest, EditsClearCatalogFieldsByWhatChanged) {
  const struct {
    const char* maker;
    const char* model;
    const char* maker_id;
    const char* parts_id;
    const char* link;
    RowColour colour;
  } cases[] = {
      {"SMC", "M6", "42", "1\t2", "http://m", kRowCatalogBlue},  // nothing changed
      {"smc", "M6", "42", "1\t2", "http://m", kRowCatalogBlue},  // letter case only
      {"THK", "M6", "0", "", "", kRowWindowText},                // maker changed
      {"SMC", "M8", "42", "", "", kRowWindowText},               // model changed
  };
  for (const auto& c : cases) {
    PartsList list;
    AddCatalogRow(list, "SMC", "M6");
    ApplyFieldsToRow(&list, 0, Part(c.maker, c.model, "4"), "(text)");
    SCOPED_TRACE(std::string(c.maker) + "/" + c.model);
    const KRCommPartsRow* r = list.Record(0);
    EXPECT_STREQ(RowText(r, kKrMakerId), c.maker_id);
    EXPECT_STREQ(RowText(r, kPartsId), c.parts_id);
    EXPECT_STREQ(RowText(r, kMakerInfoLink), c.link);
    EXPECT_STREQ(RowText(r, kMakerName), c.maker);
    EXPECT_STREQ(list.Cell(0, kColCount), "  4");
    EXPECT_EQ(GetRowColour(&list, 0), c.colour);
  }
}

// FindOtherRow finds a matching row other than the given index, so a row never matches itself.
// Turning row 1 into a text line empties its maker, model, parts ID and link and sets its maker ID
// to "0", so it no longer matches.
TEST(RowFieldsTest, EditToTextLineAndDuplicatesOfOtherRows) {
  PartsList list;
  AddCatalogRow(list, "SMC", "M6");
  AddCatalogRow(list, "SMC", "M8");
  EXPECT_EQ(FindOtherRow(&list, Part("smc", "M8", "1"), 0), 1);
  EXPECT_EQ(FindOtherRow(&list, Part("SMC", "M6", "1"), 0), -1);  // its own
  EXPECT_EQ(FindOtherRow(&list, Part("SMC", "M6", "1"), 1), 0);
  RowFields line;
  line.code = "T";
  line.text_line = true;
  ApplyFieldsToRow(&list, 1, line, "(text)");
  EXPECT_EQ(list.Record(1)->flag, 1);
  EXPECT_STREQ(list.Cell(1, kColMakerPartsCode), "(text)");
  EXPECT_STREQ(list.Cell(1, kColCount), "");
  for (int f : {kMakerName, kMakerPartsCode, kPartsId, kMakerInfoLink})
    EXPECT_STREQ(RowText(list.Record(1), f), "") << f;
  EXPECT_STREQ(RowText(list.Record(1), kKrMakerId), "0");
  EXPECT_EQ(FindOtherRow(&list, Part("SMC", "M8", "1"), 0), -1);
}

}  // namespace
}  // namespace krpartslist
