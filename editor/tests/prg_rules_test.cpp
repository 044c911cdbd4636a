// The drawing program editor's rules on a table of cells: the program line
// of every command type (default colours, texts as typed, expressions back
// in stored form, the comment always last), jump targets after inserts,
// deletes and moves, type changes, steps, the layout, the message text
// through the safe formatter and the variable list's items.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor_test_util.h"
#include "kr_port.h"
#include "kr_test_util.h"
#include "prg_rules.h"

namespace {

using kredit::PrgCells;

// Program lines as rows of twelve cells.
class Table : public PrgCells {
 public:
  using Row = std::array<std::string, 12>;
  Table() = default;
  explicit Table(std::vector<Row> rows) : rows_(std::move(rows)) {}
  int Lines() const override { return static_cast<int>(rows_.size()); }
  std::string Text(int line, int cell) const override { return rows_[line][cell]; }
  void SetText(int line, int cell, const std::string& text) override { rows_[line][cell] = text; }
  void Insert(int at) { rows_.insert(rows_.begin() + at, Row{"0:"}); }
  void Remove(int at) { rows_.erase(rows_.begin() + at); }
  Row& operator[](int line) { return rows_[line]; }

 private:
  std::vector<Row> rows_;
};

// Parts data with the variables d (ID 1) and k (ID 4).
class Parts : public ::testing::Test {
 protected:
  Parts()
      : file_(edtest::in_container(
            dir_.file("p.dat"),
            "[DATA]\r\n[PROPERTY]\r\nV=2\r\nS=1\r\nL=0\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
            "1=d,0,1,0,,,0,,,,0,0,-1,0,'\r\n4=k,0,1,0,,,0,,,,0,0,-1,0,'\r\n[VAR_END]\r\n"
            "[PARTS_SET]\r\n,,,5,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\nM3\t3\t2\t\r\n"
            "[PARTS_DATA_END]\r\n[DATA_END]\r\n",
            "BXRDATA")),
        data_(file_) {}
  std::string line_of(const Table::Row& row, const kredit::PrgExtColor& ext = nullptr,
                      const char* sep = ",") {
    Table t({row});
    std::string out;
    kredit::PrgGridLineText(t, 0, sep, data_.get(), ext, &out);
    return out;
  }
  krtest::TempDir dir_;
  std::string file_;
  edtest::ReadBack data_;
};

TEST_F(Parts, EveryCommandTypeWritesItsProgramLine) {
  struct Case {
    Table::Row row;
    const char* line;
  };
  const Case cases[] = {
      // Variables: no colour default, expressions stored.
      {{"0:V", "", "", "", "", "a=k*2", "b=d", "", "", "", "", "vars"}, "1,0,0,0,,,a=W4*2,b=W1,,,,,//vars"},
      // Drawing commands: an empty colour cell is colour 10.
      {{"1:L", "3", "", "", "0", "-k", "-d/2", "0", "-d/2", "", "", "edge"},
       "1,1,3,10,,0,-W4,-W1/2,0,-W1/2,,,//edge"},
      {{"2:P", "0", "", "", "", "k", "d", "", "", "", "", ""}, "1,2,0,10,,,W4,W1,,,,,//"},
      {{"3:C", "0", "5", "", "", "0", "0", "d/2", "", "", "", ""}, "1,3,0,5,,,0,0,W1/2,,,,//"},
      {{"4:A", "1", "", "", "", "0", "0", "k", "0", "90", "", ""}, "1,4,1,10,,,0,0,W4,0,90,,//"},
      // Text: field 3 is the integer at the start of cell 1, the text as typed.
      {{"5:T", "2 high", "", "1", "", "k", "d", "3", "4", "M", "", "t"}, "1,5,2,10,1,,W4,W1,3,4,M,,//t"},
      {{"6:R", "0", "", "1", "", "0", "0", "k", "d", "0.5", "", ""}, "1,6,0,10,1,,0,0,W4,W1,0.5,,//"},
      {{"7:R", "0", "4", "2", "", "0", "0", "k", "d", "0.5", "", ""}, "1,7,0,4,2,,0,0,W4,W1,0.5,,//"},
      // Copy and loop: colour 0 stays 0.
      {{"8:Copy", "1:x", "", "2", "", "k", "0", "0", "1", "3", "", ""}, "1,8,1,0,2,,W4,0,0,1,3,,//"},
      // Set command: colour -1.
      {{"9:Set", "0", "", "1", "", "d", "0", "0", "W1", "0", "", ""}, "1,9,0,-1,1,,W1,0,0,W1,0,,//"},
      {{"10:If", "5", "7", "", "", "d>2", "", "", "", "", "", "c"}, "1,10,5,7,,,W1>2,,,,,,//c"},
      {{"11:E", "0", "", "30", "", "0", "0", "k", "d", "", "", ""}, "1,11,0,10,30,,0,0,W4,W1,,,//"},
      {{"12:EA", "0", "", "30", "", "0", "0", "k", "d", "0", "90", ""}, "1,12,0,10,30,,0,0,W4,W1,0,90,//"},
      {{"13:Loop", "0", "", "3", "", "k", "0", "0", "2", "4", "", ""}, "1,13,0,0,3,,W4,0,0,2,4,,//"},
      // Message: texts as typed, colour 9 for an empty cell.
      {{"14:Msg", "1", "", "", "", "d is %s", "d", "", "", "", "", ""}, "1,14,1,9,,,d is %s,d,,,,,//"},
      {{"14:Msg", "1", "3", "", "", "x", "", "", "", "", "", ""}, "1,14,1,3,,,x,,,,,,//"},
      {{"15:Show", "", "abc", "", "2", "d", "k", "", "", "", "", ""}, "1,15,,abc,,2,d,k,,,,,//"},
      // Extended: colour as typed without a library.
      {{"301:Ex", "4", "", "", "", "k", "", "", "", "", "", ""}, "1,301,4,0,,,W4,,,,,,//"},
  };
  for (const Case& c : cases) EXPECT_EQ(line_of(c.row), c.line) << c.row[0];
}

TEST_F(Parts, LineNumberSeparatorExtensionColourAndResult) {
  Table t({{"1", "", "", "", "", "1", "1", "1", "1"}, {"1", "", "", "", "", "1", "1", "1", "1"}});
  std::string out;
  EXPECT_EQ(kredit::PrgGridLineText(t, 1, "\t", data_.get(), nullptr, &out), 0);
  EXPECT_EQ(out, "2\t1\t0\t10\t\t\t1\t1\t1\t1\t\t\t//");
  // The extension library sets the colour of an extended command only.
  int asked = -1;
  const kredit::PrgExtColor ext = [&](int line, int* colour) {
    asked = line;
    *colour = 6;
  };
  EXPECT_EQ(line_of({"301", "", "2"}, ext), "1,301,0,6,,,,,,,,,//");
  EXPECT_EQ(asked, 0);
  asked = -1;
  EXPECT_EQ(line_of({"1", "", ""}, ext), "1,1,0,10,,,,,,,,,//");
  EXPECT_EQ(asked, -1);
  // Conversion errors are ORed into the result; the line is still built.
  Table bad({{"1", "", "", "", "", "(k", "k+*", "", "", "", "", ""}});
  EXPECT_EQ(kredit::PrgGridLineText(bad, 0, ",", data_.get(), nullptr, &out) & 2, 2);
  EXPECT_FALSE(out.empty());
  // Without loaded parts data or an output nothing is built.
  EXPECT_EQ(kredit::PrgGridLineText(t, 0, ",", nullptr, nullptr, &out), 8);
  EXPECT_EQ(out, "");
  EXPECT_EQ(kredit::PrgGridLineText(t, 0, ",", data_.get(), nullptr, nullptr), 4);
}

// Gotos in cell 4, condition targets in cells 1 and 2, loop ranges in 8, 9.
Table::Row go(const char* target) { return {"1:L", "", "", "", target}; }
Table::Row loop(const char* from, const char* to) {
  return {"13:Loop", "0", "", "2", "", "", "", "", from, to};
}
Table::Row cond(const char* then_line, const char* else_line) {
  return {"10:If", then_line, else_line, "", "9", "d>1"};
}

TEST(PrgRenumber, InsertsDeletesAndMovesKeepTargetsOnTheirLines) {
  struct Case {
    const char* name;
    std::vector<Table::Row> rows;
    int delta, changed;  // after the line was inserted or removed there
    std::vector<std::array<int, 2>> cells;  // line, cell
    std::vector<std::string> expected;
  };
  std::vector<Table::Row> twelve(12, go(""));
  auto with = [&](std::vector<std::pair<int, Table::Row>> set) {
    std::vector<Table::Row> rows = twelve;
    for (auto& [line, row] : set) rows[line] = row;
    return rows;
  };
  const Case cases[] = {
      {"insert before line 3: forward goto follows, backward goto stays, loop shifts",
       with({{0, go("5")}, {11, go("5")}, {5, loop("4", "6")}}), +1, 2,
       {{0, 4}, {11, 4}, {5, 8}, {5, 9}}, {"6", "5", "5", "7"}},
      {"delete line 4: goto 6 lowers, loop 4..6 becomes 3..5",
       with({{0, go("6")}, {6, loop("4", "6")}}), -1, 3, {{0, 4}, {6, 8}, {6, 9}}, {"5", "3", "5"}},
      {"targets before the change stay", with({{0, go("2")}, {5, loop("1", "2")}}), +1, 2,
       {{0, 4}, {5, 8}, {5, 9}}, {"2", "1", "2"}},
      {"a goto aimed at the inserted position follows its line", with({{0, go("3")}}), +1, 2,
       {{0, 4}}, {"4"}},
      {"a goto aimed at the deleted line lowers to the line before", with({{0, go("4")}}), -1, 3,
       {{0, 4}}, {"3"}},
      {"a goto of 0 and an empty goto stay", with({{0, go("0")}, {1, go("")}}), +1, 0,
       {{0, 4}, {1, 4}}, {"0", ""}},
      {"condition targets follow forward, its goto cell is emptied",
       with({{0, cond("5", "8")}, {10, cond("3", "12")}}), +1, 2,
       {{0, 1}, {0, 2}, {0, 4}, {10, 1}, {10, 2}, {10, 4}}, {"6", "9", "", "3", "13", ""}},
  };
  for (const Case& c : cases) {
    Table t(c.rows);
    kredit::PrgRenumber(t, c.delta, c.changed);
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(t.Text(c.cells[i][0], c.cells[i][1]), c.expected[i]) << c.name << " #" << i;
  }
}

TEST(PrgRenumber, CutPasteRenumbersAroundTheRemovedSourceLine) {
  // Line 2 is cut and pasted onto line 6; line 1 jumps to line 4, which lies
  // between the two and is line 3 once line 2 has gone.
  std::vector<Table::Row> rows(8, go(""));
  rows[0] = go("4");
  rows[3][kredit::kPrgCommentCell] = "target";
  Table t(rows);
  const int source = 1, target = 5;
  t[target] = t[source];
  t.Remove(source);
  kredit::PrgRenumber(t, -1, source);
  EXPECT_EQ(t.Text(0, 4), "3");
  EXPECT_EQ(t.Text(2, kredit::kPrgCommentCell), "target");
  // Renumbering around the current line instead would leave it on line 4.
  Table wrong(rows);
  wrong[target] = wrong[source];
  wrong.Remove(source);
  kredit::PrgRenumber(wrong, -1, target - 1);
  EXPECT_EQ(wrong.Text(0, 4), "4");
}

TEST(PrgRules, TypeChangeKeepsCellsWithinAFamily) {
  struct Case {
    int to, from;
    bool ext, keeps;
  };
  const Case cases[] = {
      {3, 1, false, true},    // line -> circle
      {13, 1, false, false},  // line -> loop
      {13, 8, false, true},   // copy -> loop
      {8, 13, false, true},   {9, 12, false, true},  {5, 7, false, true},
      {1, 8, false, false},   {2, 0, false, false},
      {0, 1, false, false},   {10, 1, false, false}, {14, 1, false, false}, {15, 1, false, false},
      {0, 15, false, false},  {10, 14, false, false},
      {301, 1, true, true},   {301, 1, false, false},  // extended: the library decides
      {4, 4, false, true},    {10, 10, false, true},   // no change
  };
  for (const Case& c : cases)
    EXPECT_EQ(kredit::PrgTypeChangeKeeps(c.to, c.from, c.ext), c.keeps) << c.from << " -> " << c.to;
}

TEST(PrgRules, StepRunsToTheNextLineOrTheJumpTarget) {
  struct Case {
    int goto_line, k, n;
    int run, current;
  };
  const Case cases[] = {
      {0, 0, 5, 2, 1},    // plain: the next line
      {0, 4, 5, 1, 0},    // from the last line: line 1 only, line 1 current
      {7, 2, 9, 7, 6},    // a condition aiming at 7
      {12, 2, 9, 1, 0},   // a jump beyond the program
      {-3, 1, 5, 3, 2},   // no jump
  };
  for (const Case& c : cases) {
    const kredit::PrgStep s = kredit::PrgStepFrom(c.goto_line, c.k, c.n);
    EXPECT_EQ(s.runLines, c.run) << c.goto_line << " from " << c.k;
    EXPECT_EQ(s.current, c.current) << c.goto_line << " from " << c.k;
  }
  EXPECT_EQ(kredit::PrgNextStepLine(0, 3), 5);
  EXPECT_EQ(kredit::PrgNextStepLine(2, 3), 2);
}

TEST(PrgRules, LayoutSplitsTheClientArea) {
  const kredit::PrgLayout l = kredit::PrgEditLayout(1024, 768, 28);
  EXPECT_EQ(l.list.x, 874);
  EXPECT_EQ(l.list.y, 33);
  EXPECT_EQ(l.list.width, 150);
  EXPECT_EQ(l.list.height, 367);
  EXPECT_EQ(l.view.x, 0);
  EXPECT_EQ(l.view.width, 874);
  EXPECT_EQ(l.view.height, 367);
  EXPECT_EQ(l.grid.y, 400);
  EXPECT_EQ(l.grid.width, 1024);
  EXPECT_EQ(l.grid.height, 367);
  // Narrower than the list and lower than the toolbar: absolute values.
  const kredit::PrgLayout n = kredit::PrgEditLayout(100, 20, 28);
  EXPECT_EQ(n.list.x, 50);
  EXPECT_EQ(n.view.width, 50);
  EXPECT_EQ(n.view.height, 6);
  EXPECT_GE(n.grid.height, 0);
}

TEST(PrgRules, MessageTextExpandsOnlyFourStrings) {
  const char* values[4] = {"3", "10", "x", "y"};
  EXPECT_EQ(kredit::PrgMessageText("M%s x %s", values), "M3 x 10");
  EXPECT_EQ(kredit::PrgMessageText("%s%s%s%s%s", values), "310xy%s");
  EXPECT_EQ(kredit::PrgMessageText("%n%d %s", values), "%n%d 3");
  EXPECT_EQ(kredit::PrgMessageText(nullptr, values), "");
  const std::string long_value(3000, 'a');
  const char* big[4] = {long_value.c_str(), "", "", ""};
  EXPECT_EQ(kredit::PrgMessageText("%s", big).size(), 1023u);
}

TEST(PrgRules, VariableListItemsAreCutOnACharacterBoundary) {
  kr_set_mbcp(932);
  EXPECT_EQ(kredit::VarListItem("d", "3"), "d=3");
  EXPECT_EQ(kredit::VarListItem(nullptr, nullptr), "=");
  // "d=" and then double-byte characters: 1023 would split one.
  std::string value;
  for (int i = 0; i < 600; ++i) value += "\x82\xa0";
  const std::string item = kredit::VarListItem("d", value.c_str());
  EXPECT_EQ(item.size(), 1022u);
  EXPECT_EQ(item.substr(0, 4), "d=\x82\xa0");
  const std::string plain = kredit::VarListItem("d", std::string(2000, 'x').c_str());
  EXPECT_EQ(plain.size(), 1023u);
}

TEST(PrgRules, ExtensionLibraryComesOnlyFromTheApplicationFolder) {
  EXPECT_EQ(kredit::ExCmdLibPath("C:\\app\\", "ex.dll"), "C:\\app\\ex.dll");
  EXPECT_EQ(kredit::ExCmdLibPath("C:\\app", "ex.dll"), "C:\\app\\ex.dll");
  // No folder: nothing, rather than the bare name from the search path.
  EXPECT_EQ(kredit::ExCmdLibPath(nullptr, "ex.dll"), "");
  EXPECT_EQ(kredit::ExCmdLibPath("", "ex.dll"), "");
  EXPECT_EQ(kredit::ExCmdLibPath("C:\\app\\", " "), "");
  EXPECT_EQ(kredit::ExCmdLibPath("C:\\app\\", std::string(250, 'x').c_str()), "");
  EXPECT_EQ(kredit::ExCmdLibPath("C:\\a\\", std::string(250, 'x').c_str()).size(), 255u);
}

}  // namespace
