// The list dialog's rules: the column table, the layout with and without
// online ordering, the enabled commands, and the head data where a list
// starts over.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "inhouse_code.h"
#include "krres_ids.h"
#include "list_dialog_rules.h"

namespace krpartslist {
namespace {

// A blank title drops its column, so 7 of 8 remain; a stored width above zero wins (33, 400),
// while 0 or a negative one (-5) falls back to the default width.
TEST(ColumnTableTest, MissingTitlesDropColumnsAndStoredWidthsWin) {
  std::string titles[kColumnCount] = {"No", "Code", "Name", "Model", "Qty", "Maker", "Dwg", "Note"};
  int stored[kColumnCount] = {0, 33, -5, 0, 0, 0, 0, 400};
  titles[kColZuban] = " ";  // blank: dropped
  const std::vector<PartsListColumn> table = BuildColumnTable(titles, stored);
  ASSERT_EQ(table.size(), 7u);
  const struct {
    const char* key;
    int width;
  } want[] = {{"INDEX", 45},    {"CPARTSCODE", 33}, {"HINNMEI", 250}, {"MAKERPARTSCODE", 250},
              {"COUNT", 80},    {"MAKERNAME", 170}, {"BIKOU", 400}};
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].key, want[i].key);
    EXPECT_EQ(table[i].width, want[i].width) << want[i].key;
  }
  // Dropping the drawing column, which comes after the count, leaves the count at index 4 with its
  // own title.
  EXPECT_EQ(table[4].title, "Qty");
}

// FindColumn matches the start of a key, ignoring case, and returns the first hit in table order:
// "C" finds CPARTSCODE before COUNT and "MAKER" finds MAKERPARTSCODE before MAKERNAME. A string
// longer than any key, an empty string or an unknown key gives -1.
TEST(ColumnTableTest, LookUpByKeyStartIgnoringCase) {
  std::string titles[kColumnCount] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  const int stored[kColumnCount] = {};
  const std::vector<PartsListColumn> table = BuildColumnTable(titles, stored);
  const struct {
    const char* key;
    int index;
  } cases[] = {{"COUNT", 4},  {"count", 4}, {"C", 1},  // CPARTSCODE comes first
               {"MAKER", 3},  {"makername", 5}, {"BIKOUX", -1}, {"", -1}, {"PARTSID", -1}};
  for (const auto& c : cases) EXPECT_EQ(FindColumn(table, c.key), c.index) << c.key;
}

// The buttons form an 88-pixel column at the right edge, each 80 by 28 at x = W-88+4, in slots 42
// apart. Online they start at h+28. In the general layout 1235 and 1242 are hidden and the other
// four move up one slot, starting at h+70.
TEST(ListLayoutTest, ButtonSlotsWithAndWithoutOnlineOrdering) {
  const int W = 900, H = 500, h = 30;
  const std::map<int, int> online_y = {{1235, h + 28},  {1242, h + 70},  {1239, h + 112},
                                       {1241, h + 154}, {1236, h + 196}, {1238, h + 238}};
  const std::map<int, int> general_y = {
      {1239, h + 70}, {1241, h + 112}, {1236, h + 154}, {1238, h + 196}};
  for (bool online : {true, false}) {
    const auto& want = online ? online_y : general_y;
    int buttons = 0;
    for (const ControlRect& r : LayoutListDialog(W, H, h, online)) {
      SCOPED_TRACE(std::to_string(r.id) + (online ? " online" : " general"));
      switch (r.id) {
        case KRRES_C_PL_TITLE_LABEL:
          EXPECT_EQ(r.x, 0);
          EXPECT_EQ(r.y, h + 12);
          EXPECT_EQ(r.width, 60);
          break;
        case KRRES_C_PL_TITLE:
          EXPECT_EQ(r.x, 60);
          EXPECT_EQ(r.y, h + 8);
          EXPECT_EQ(r.width, 300);
          break;
        case KRRES_C_PL_LIST:
          EXPECT_EQ(r.y, h + 30);
          EXPECT_EQ(r.width, W - 88);
          EXPECT_EQ(r.height, H - h - 30);
          break;
        default: {
          const auto it = want.find(r.id);
          // Every control that is not in the expected set must be hidden, so a stray visible
          // button fails here.
          EXPECT_EQ(r.visible, it != want.end());
          if (it == want.end()) break;
          ++buttons;
          EXPECT_EQ(r.x, W - 88 + 4);
          EXPECT_EQ(r.y, it->second);
          EXPECT_EQ(r.width, 80);
          EXPECT_EQ(r.height, 28);
        }
      }
    }
    EXPECT_EQ(buttons, static_cast<int>(want.size()));
  }
  // A client area narrower than the buttons' column gives positive sizes.
  const std::vector<ControlRect> small = LayoutListDialog(50, 20, 30, true);
  EXPECT_EQ(small[2].width, 38);
  EXPECT_EQ(small[2].height, 40);
}

// A command id that ListCommandStates does not report reads as false through operator[], so it
// counts as disabled.
std::map<int, bool> States(const PartsList& list) {
  std::map<int, bool> out;
  for (const CommandState& s : ListCommandStates(&list)) out[s.id] = s.enabled;
  return out;
}

// An empty list enables only 16656 and 16649.
TEST(ListCommandStateTest, SelectionAndRowsDecide) {
  PartsList empty;
  auto s = States(empty);
  for (int id : {16656, 16649}) EXPECT_TRUE(s[id]) << id;
  for (int id : {16646, 16642, 16643, 16644, 1238, 1236, 16647, 1235, 1242, 1241})
    EXPECT_FALSE(s[id]) << id;

  PartsList list;
  AddPartsRow(&list, 0, 1, "SMC", "bolt", "M6", "1\t2", "", "", "1", "", "", 0, 0);
  AddPartsRow(&list, 0, 1, "SMC", "bolt", "M8", "", "", "http://m", "1", "", "", 0, 0);
  AddPartsRow(&list, 0, 1, "SMC", "bolt", "M10", " ", "", "", "1", "", "", 0, 0);
  // The first row cannot move up and the last cannot move down. Show part needs a parts ID that is
  // not blank ("1\t2" counts, " " does not), and the maker page needs a link.
  const struct {
    int selected;
    bool up, down, show_part, maker_page;
  } cases[] = {
      {0, false, true, true, false},
      {1, true, true, false, true},
      {2, true, false, false, false},  // a blank parts ID shows nothing
  };
  for (const auto& c : cases) {
    list.Select(c.selected);
    s = States(list);
    SCOPED_TRACE(c.selected);
    EXPECT_EQ(s[16642], c.up);
    EXPECT_EQ(s[16643], c.down);
    EXPECT_EQ(s[1238], c.show_part);
    EXPECT_EQ(s[1236], c.maker_page);
    for (int id : {16646, 16644, 16647, 1235, 1242, 1241, 16656, 16649}) EXPECT_TRUE(s[id]) << id;
  }
  // With no selection, every row command is off, while the commands for the whole list stay on.
  list.Select(-1);
  s = States(list);
  for (int id : {16646, 16642, 16643, 16644, 1238, 1236}) EXPECT_FALSE(s[id]) << id;
  for (int id : {16647, 1235, 1242, 1241}) EXPECT_TRUE(s[id]) << id;
}

// The separator positions count items after online-only buttons are filtered out, and also the
// separators already inserted; a position past the end is skipped. The marker pos*1000 is
// recognised as a separator because it is a multiple of 1000, and each separator starts a new
// group.
TEST(ToolbarTableTest, GroupsFollowFromTheSeparators) {
  // Insert the separators as the toolbar does and read the groups back.
  for (bool online : {true, false}) {
    std::vector<int> items;
    for (const ToolbarButton& b : kToolbarButtons)
      if (online || !b.online_only) items.push_back(b.command);
    for (int pos : kToolbarSeparators)
      if (pos <= static_cast<int>(items.size())) items.insert(items.begin() + pos, pos * 1000);
    std::vector<std::vector<int>> groups(1);
    for (int id : items) {
      if (id % 1000 == 0)
        groups.emplace_back();
      else
        groups.back().push_back(id);
    }
    std::vector<std::vector<int>> want = {{16656},        {16662},        {16657},
                                          {16645, 16644}, {16642, 16643}, {16646, 16647},
                                          {16649, 16663}};
    // Without online ordering the last group loses its online-only command.
    if (!online) want.back() = {16649};
    EXPECT_EQ(groups, want) << online;
  }
}

// StartNew and CsvImported clear the path and take the given format. Loaded takes both path and
// format, and Saved sets the path but keeps the current format. Each of them clears the modified
// flag.
TEST(HeadDataTest, ModifiedFlagAndFormatWhereAListStartsOver) {
  const struct {
    const char* event;
    const char* path_after;
    const char* format_after;
  } cases[] = {{"new", "", "S-??"},
               {"load", "b.kpl", "S-??"},
               {"save", "b.kpl", "H-?"},
               {"csv", "", "S-??"}};
  for (const auto& c : cases) {
    PartsListHeadData head;
    head.modified = 1;
    head.list_path = "a.kpl";
    head.code_format = "H-?";
    const std::string event = c.event;
    if (event == "new") head.StartNew("S-??");
    if (event == "load") head.Loaded("b.kpl", "S-??");
    if (event == "save") head.Saved("b.kpl");
    if (event == "csv") head.CsvImported("S-??");
    EXPECT_EQ(head.modified, 0) << event;
    EXPECT_EQ(head.list_path, c.path_after) << event;
    EXPECT_EQ(head.code_format, c.format_after) << event;
  }
}

// Each change is applied to a fresh two-row list whose flag was cleared after the rows were added,
// so the flag comes from that change alone.
TEST(HeadDataTest, ChangesSetTheModifiedFlag) {
  const struct {
    const char* change;
  } cases[] = {{"add"}, {"cell"}, {"move"}, {"delete"}, {"clear"}, {"number"}, {"renumber"}};
  for (const auto& c : cases) {
    PartsList list;
    AddPartsRow(&list, 0, 1, "SMC", "bolt", "M6", "", "", "", "1", "", "", 0, 0);
    AddPartsRow(&list, 0, 1, "SMC", "bolt", "M8", "", "", "", "1", "", "", 0, 0);
    list.Head().modified = 0;
    const std::string change = c.change;
    if (change == "add") AddPartsRow(&list, 1, 0, "", "", "", "", "", "", "", "", "", 0, 0);
    if (change == "cell") SetRowCellByKey(&list, 0, "bikou", "x");
    if (change == "move") MovePartsRow(&list, 1);
    if (change == "delete") DeleteSelectedRow(&list);
    if (change == "clear") ClearAllRows(&list);
    if (change == "number") NumberAllRows(&list, "N-?");
    if (change == "renumber") RenumberRows(&list);
    EXPECT_EQ(list.Head().modified, 1) << change;
  }
}

}  // namespace
}  // namespace krpartslist
