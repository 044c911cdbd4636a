// The editor rules of the grid: list item choice, editor geometry, drop-down
// width, tool-tip escapes and the edit-data dialog's buttons and modes.
#include <gtest/gtest.h>

#include "kr_port.h"
#include "grid_rules.h"

namespace {

TEST(GridChooseItemTest, ExactThenNumberThenIndex) {
  std::vector<std::string> abc = {"A", "B", "C"};
  std::vector<std::string> cmds = {"3:line", "12:circle", "12:arc", "5:text"};
  std::vector<std::string> many;
  for (int i = 0; i < 14; ++i) many.push_back("x" + std::to_string(i));
  struct Case {
    const std::vector<std::string>* items;
    const char* text;
    int want;
  } cases[] = {
      {&abc, "B", 1},
      {&abc, "zzz", 0},       // no number: the first item without one (both 0)
      {&cmds, "12", 1},       // first item whose leading number is 12
      {&cmds, "12:arc", 2},   // exact match first
      {&cmds, "2", 2},        // no number 2: the item at index 2
      {&cmds, "9", -1},       // no number 9 and only 4 items
      {&many, "12", 12},
      {&many, "-1", -1},
      {&abc, nullptr, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridChooseItem(*c.items, c.text), c.want) << (c.text ? c.text : "null");
}

TEST(GridEditorGeometryTest, EditBoxGrowsWithItsText) {
  // Cell 80 x 20, frame 4: width 78 while the text is narrower than 74.
  GridSize s = GridEditBoxSize(80, 20, 50, 4);
  EXPECT_EQ(s.width, 78);
  EXPECT_EQ(s.height, 18);
  s = GridEditBoxSize(80, 20, 74, 4);
  EXPECT_EQ(s.width, 74 + 8);
  GridComboSize c = GridComboPlacement(80, 20, 4);
  EXPECT_EQ(c.width, 79);
  EXPECT_EQ(c.item_height, 12);
  EXPECT_EQ(c.total_height, 120);
  EXPECT_EQ(GridComboPlacement(30, 20, 4).width, 40);
}

TEST(GridEditorGeometryTest, DropDownWidth) {
  struct Case {
    int width, widest, want;
  } cases[] = {
      {120, 300, -1},  // wider than 100: never resized
      {60, 90 - 8 - 17, 90},
      {60, 140 - 8 - 17, 100},
      {60, 20, -1},  // fits already
      {100, 100 - 8 - 17, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridDropListWidth(c.width, c.widest, 4, 17), c.want) << c.width << " " << c.widest;
}

TEST(GridToolTipTest, EscapesExpandAndDoubleBytesPassWhole) {
  kr_set_mbcp(932);
  EXPECT_EQ(GridExpandEscapes("one\\ntwo"), "one\ntwo");
  EXPECT_EQ(GridExpandEscapes("a\\tb\\rc\\\\d\\x"), "a\tb\rc\\d\\x");
  // 0x95 0x5C is one character whose trail byte is a backslash.
  EXPECT_EQ(GridExpandEscapes("\x95\x5Cn"), "\x95\x5Cn");
  EXPECT_EQ(GridExpandEscapes("end\\"), "end\\");
  EXPECT_EQ(GridExpandEscapes(nullptr), "");
  EXPECT_TRUE(GridTextClipped(75, 80, 5));
  EXPECT_FALSE(GridTextClipped(74, 80, 5));
}

TEST(GridEditDataTest, ButtonStates) {
  struct Case {
    int n, s;
    bool text;
    GridEditButtons want;
  } cases[] = {
      {0, -1, true, {true, false, false, false, false, false, false}},
      {1, 0, true, {true, true, true, false, false, true, false}},
      {1, -1, true, {true, false, false, false, false, true, false}},
      {3, 0, true, {true, true, true, false, true, true, true}},
      {3, 2, true, {true, true, true, true, false, true, true}},
      {3, 1, false, {false, false, false, false, false, true, true}},
      {0, -1, false, {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    GridEditButtons b = GridEditDataButtons(c.n, c.s, c.text);
    EXPECT_EQ(b.add, c.want.add) << c.n << c.s << c.text;
    EXPECT_EQ(b.remove, c.want.remove) << c.n << c.s << c.text;
    EXPECT_EQ(b.replace, c.want.replace) << c.n << c.s << c.text;
    EXPECT_EQ(b.up, c.want.up) << c.n << c.s << c.text;
    EXPECT_EQ(b.down, c.want.down) << c.n << c.s << c.text;
    EXPECT_EQ(b.remove_all, c.want.remove_all) << c.n << c.s << c.text;
    EXPECT_EQ(b.sort, c.want.sort) << c.n << c.s << c.text;
  }
}

TEST(GridEditDataTest, ModeWrittenBack) {
  EXPECT_EQ(GridEditDataMode(1, 2, 1), GRID_EDIT_COMBO);
  EXPECT_EQ(GridEditDataMode(1, 0, 2), GRID_EDIT_BOX);
  EXPECT_EQ(GridEditDataMode(0, 2, 1), GRID_EDIT_DROPLIST);
  EXPECT_EQ(GridEditDataMode(0, 0, 2), GRID_EDIT_NONE);
  EXPECT_EQ(GridEditDataMode(2, 5, 7), 7);  // indeterminate keeps the mode
}

}  // namespace
