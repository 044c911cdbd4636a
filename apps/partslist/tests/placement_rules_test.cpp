// The placement list: columns, adding and merging received parts, and the
// cells written into a sheet, merged item rows included.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "memory_platform.h"
#include "placement_rules.h"
#include "krlayer_settings/settings_store.h"

namespace krpartslist {
namespace {

// Gives every string ID a non-empty caption, so no placement column is dropped.
std::string Caption(int id) { return "c" + std::to_string(id); }

struct PlacementList {
  // PlacementColumns fills present with the columns it returned when the struct is built.
  PlacementList() { columns = PlacementColumns(Caption, present); }
  bool present[kColumnCount];
  std::vector<PlacementColumn> columns;
  PartsList* list = nullptr;
};

// With every caption present, five columns come back: the first is HINNMEI with the caption for ID
// 24601 and width 200, and the last is BIKOU. The in-house code column is never among them. An
// empty caption for ID 24606 drops the model column, which moves COUNT to index 1.
// FindPlacementColumn matches a prefix of the key, ignoring case. An unmatched key, including the
// empty one, gives -1.
TEST(PlacementColumnsTest, EmptyCaptionDropsColumn) {
  bool present[kColumnCount];
  auto all = PlacementColumns(Caption, present);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].key, "HINNMEI");
  EXPECT_EQ(all[0].caption, "c24601");
  EXPECT_EQ(all[0].width, 200);
  EXPECT_EQ(all[4].key, "BIKOU");
  EXPECT_FALSE(present[kColCPartsCode]);
  EXPECT_TRUE(present[kColBikou]);
  auto some = PlacementColumns([](int id) { return id == 24606 ? "" : Caption(id); }, present);
  ASSERT_EQ(some.size(), 4u);
  EXPECT_EQ(some[1].key, "COUNT");
  EXPECT_FALSE(present[kColMakerPartsCode]);
  EXPECT_EQ(FindPlacementColumn(all, "maker"), 1);  // prefix, letter case ignored
  EXPECT_EQ(FindPlacementColumn(all, "count"), 2);
  EXPECT_EQ(FindPlacementColumn(all, "PARTSID"), -1);
  EXPECT_EQ(FindPlacementColumn(all, ""), -1);
}

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installs the in-memory registry, profile and file store before anything reads settings. The
    // list is built from the present flags PlacementColumns fills, so it has only the placement
    // columns.
    krlayer::SetTestPlatform(&reg_, &prof_, &files_, "C:\\kestrel\\app\\", 1041);
    PlacementColumns(Caption, present_);
    list_ = std::make_unique<PartsList>(present_);
  }
  void TearDown() override {
    // The list is released before the platform is removed.
    list_.reset();
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }
  // Adds a placement row with maker ID 12, a parts ID ending in a tab, a two-line note and a link;
  // only maker, name, model, count and mode vary.
  int Add(const char* maker, const char* model, const char* count, int mode,
          const char* hinnmei = "bolt") {
    return AddPlacementRow(list_.get(), 12, maker, hinnmei, model, "CATID=1\t", "d=8\nl=20",
                           "https://x", count, mode);
  }
  std::string Cell(int row, int column) { return list_->Cell(row, column); }

  layertest::MemoryRegistry reg_;
  layertest::MemoryProfile prof_;
  layertest::MemoryFiles files_;
  bool present_[kColumnCount];
  std::unique_ptr<PartsList> list_;
};

// Add-count merges maker and model ignoring case: 120+1 gives "  121", and a second count of 0
// counts as one, so 3 gives "  4". Replace-count stores the new count text exactly, keeping " 5"
// with its one blank.
TEST_F(PlacementTest, MergesCounts) {
  const struct {
    const char* first_count;
    const char* second_count;
    int mode;
    const char* result;
  } cases[] = {
      {"1", "1", kPlaceAddCount, "  2"},
      {"120", "1", kPlaceAddCount, "  121"},
      {"3", "0", kPlaceAddCount, "  4"},  // 0 or less counts as one
      {"3", "5", kPlaceReplaceCount, "5"},
      {"3", " 5", kPlaceReplaceCount, " 5"},
  };
  for (const auto& c : cases) {
    ClearAllRows(list_.get());
    EXPECT_EQ(Add("Pellam", "M8x20", c.first_count, kPlaceAddCount), 0);
    EXPECT_EQ(Cell(0, kColCount), c.first_count);  // a new row keeps the text as given
    EXPECT_EQ(Add("PELLAM", "m8X20", c.second_count, c.mode), 0);
    ASSERT_EQ(list_->RowCount(), 1);
    EXPECT_EQ(Cell(0, kColCount), c.result) << c.first_count << "+" << c.second_count;
  }
  // Mode 0 never merges.
  EXPECT_EQ(Add("Pellam", "M8x20", "1", kPlaceNew), 1);
  EXPECT_EQ(list_->RowCount(), 2);
}

// With row 0 selected, the new row goes in at index 1 and becomes the selection. The rows below
// shift down. Its record holds the parts ID, the link and maker ID 12 as text.
TEST_F(PlacementTest, NewRowGoesBelowSelectionWithItsRecord) {
  Add("A", "1", "1", kPlaceAddCount);
  Add("A", "2", "1", kPlaceAddCount);
  Add("A", "3", "1", kPlaceAddCount);
  list_->Select(0);
  EXPECT_EQ(Add("B", "4", "2", kPlaceAddCount, "nut"), 1);
  EXPECT_EQ(list_->Selected(), 1);
  const char* models[] = {"1", "4", "2", "3"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(i, kColMakerPartsCode), models[i]);
  EXPECT_EQ(Cell(1, kColHinnmei), "nut");
  EXPECT_EQ(Cell(1, kColMakerName), "B");
  EXPECT_EQ(Cell(1, kColBikou), "d=8\nl=20");
  const KRCommPartsRow* record = list_->Record(1);
  EXPECT_STREQ(RowText(record, kPartsId), "CATID=1\t");
  EXPECT_STREQ(RowText(record, kMakerInfoLink), "https://x");
  EXPECT_STREQ(RowText(record, kKrMakerId), "12");
  // No in-house code, drawing number or position number.
  EXPECT_STREQ(RowText(record, kCPartsCode), "");
  EXPECT_STREQ(RowText(record, kZuban), "");
}

// A sheet that records the cells written and answers merged areas from a table.
class FakeSheet : public PlacementSheet {
 public:
  // Records each write as "address=text" in order.
  void WriteCell(const std::string& address, const std::string& text) override {
    written.push_back(address + "=" + text);
  }
  // Merged areas come from the table. Any other address is returned as a single cell with a
  // leading "$".
  std::string MergeAreaAddress(const std::string& address) override {
    auto it = merged.find(address);
    if (it != merged.end()) return it->second;
    return "$" + address;  // a single cell's address has no row split here
  }
  std::vector<std::string> written;
  std::map<std::string, std::string> merged;
};

// Every column spec is cleared, then HINNMEI is mapped to column B. Without merged cells, each row
// steps down one sheet row. Two-row merged areas step by two, giving 10, 12 and 14. With ZUBAN
// mapped to F, F10:F12 spans three rows, so the second row lands on 13. F13 is a single cell, so
// the third row lands on 14.
TEST_F(PlacementTest, PlacesRowByRow) {
  CXlsSetting setting;
  for (int c = 0; c < setting.GetColumnCount(); ++c)
    setting.SetColumnSpec(setting.GetColumnKey(c).c_str(), "");
  setting.SetColumnSpec("HINNMEI", "B");
  LimitPlacementOutput(&setting);
  Add("A", "1", "1", kPlaceAddCount, "h1");
  Add("A", "2", "1", kPlaceAddCount, "h2");
  Add("A", "3", "1", kPlaceAddCount, "h3");

  FakeSheet plain;
  // The return value is the number of rows placed.
  EXPECT_EQ(PlaceRows(*list_, setting, &plain, 10), 3);
  EXPECT_EQ(plain.written, (std::vector<std::string>{"B10=h1", "B11=h2", "B12=h3"}));

  FakeSheet merged;
  merged.merged = {{"B10", "$B$10:$B$11"}, {"B12", "$B$12:$B$13"}, {"B14", "$B$14:$B$15"}};
  PlaceRows(*list_, setting, &merged, 10);
  EXPECT_EQ(merged.written, (std::vector<std::string>{"B10=h1", "B12=h2", "B14=h3"}));

  // A column that is not written still sets the step by its merged cells.
  setting.SetColumnSpec("ZUBAN", "F");
  FakeSheet by_other;
  by_other.merged = {{"F10", "$F$10:$F$12"}, {"F13", "$F$13"}};
  PlaceRows(*list_, setting, &by_other, 10);
  EXPECT_EQ(by_other.written, (std::vector<std::string>{"B10=h1", "B13=h2", "B14=h3"}));
}

// SUMPRICE, TANKA and DELIVERYDATE are mapped but never written. PARTSID in K is written with its
// tab. The remaining columns keep their default letters B to G.
TEST_F(PlacementTest, NeverWritesCodesOrPrices) {
  CXlsSetting setting;
  setting.SetColumnSpec("SUMPRICE", "H");
  setting.SetColumnSpec("TANKA", "I");
  setting.SetColumnSpec("DELIVERYDATE", "J");
  setting.SetColumnSpec("PARTSID", "K");
  LimitPlacementOutput(&setting);
  Add("Pellam", "M8", "2", kPlaceAddCount, "bolt");
  FakeSheet sheet;
  PlaceRows(*list_, setting, &sheet, 3);
  // Defaults: CPARTSCODE A and ZUBAN F are mapped but not written.
  EXPECT_EQ(sheet.written,
            (std::vector<std::string>{"B3=bolt", "C3=M8", "D3=2", "E3=Pellam", "G3=d=8\nl=20",
                                      "K3=CATID=1\t"}));
  // Even with their output flags set, price columns keep what the sheet holds.
  setting.SetOutputFlag("TANKA", 1);
  FakeSheet again;
  PlaceRows(*list_, setting, &again, 3);
  EXPECT_EQ(again.written.size(), 6u);
}

}  // namespace
}  // namespace krpartslist
