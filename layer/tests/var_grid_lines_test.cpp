// The variable grid's lines over the real core: stepped and entry lists,
// the answers settled while they are made, shown texts, edit modes and
// colours, tool tips, and the lines read back as option data, "VAR" fields
// and the parts information.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "kr_port.h"
#include "kr_test_util.h"
#include "var_grid_lines.h"

namespace {

using krvargrid::BuildOptions;
using krvargrid::MemoryCells;

std::string fixture(const std::string& name) {
  return krtest::data_path(KR_LAYER_TEST_DATA_DIR, name);
}

// One part of a fixture file in the core's current data, at a parts row.
class Part : public ::testing::Test {
 protected:
  void Load(const std::string& path, int row = 0) {
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path.c_str(), "BXRDATA", 5), 1) << path;
    Row(row);
  }
  void Row(int row) {
    bxr_CurrentPartsIndex(0, row);
    ASSERT_EQ(bxr_NewDrawView(0x77), 1);
    bxr_SetCurrentData(row);
  }
  void TearDown() override { bxr_currentdb_free(); }

  // Builds the lines; false when none were built.
  bool Build(int answer_flag = 0) {
    BuildOptions o;
    o.answer_flag = answer_flag;
    o.tips = {"%s|%s|%s", "%s<%s>"};
    return krvargrid::BuildLines(cells, o) == 1;
  }
  std::string Answer(int line) {
    const char* a = bxr_GetCurrentQData(bxr_GetVarIndexByOpShowIndex(line));
    return a ? a : "(none)";
  }

  MemoryCells cells;
};

// What one line of the grid shows: its list, edit mode and value text.
struct LineCase {
  int line;
  std::vector<std::string> list;
  int mode;
  const char* shown;
};

void expect_lines(const MemoryCells& cells, const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    const MemoryCells::Line& l = cells.lines[static_cast<size_t>(c.line)];
    EXPECT_EQ(l.list, c.list) << c.line;
    EXPECT_EQ(l.edit_mode, c.mode) << c.line;
    EXPECT_EQ(l.value, c.shown) << c.line;
  }
}

std::vector<std::string> steps(double from, double to, double step) {
  std::vector<std::string> out;
  char text[32];
  for (double v = from; v <= to + 1e-9; v += step) {
    std::snprintf(text, sizeof text, "%.1f", v);
    out.push_back(text);
  }
  return out;
}

// Lines of vargrid_numbers.txt.
enum Line {
  kStepped, kExclusiveMin, kExclusiveMax, kStepZero, kNegative, kNegativeFree, kNoLimitsFree,
  kNoLimits, kEntries, kEntriesLimited, kEntriesExact, kComputed, kBlankTitle, kLineCount
};

class NumberLines : public Part {
 protected:
  void SetUp() override { Load(fixture("vargrid_numbers.txt")); }
};

TEST_F(NumberLines, ListsModesAndShownTexts) {
  ASSERT_TRUE(Build());
  ASSERT_EQ(cells.LineCount(), kLineCount);  // the hidden variable has no line
  std::vector<std::string> exclusive_min = {"10.1"};
  for (const std::string& s : steps(12, 20, 2)) exclusive_min.push_back(s);
  const std::vector<LineCase> cases = {
      {kStepped, steps(10, 20, 2), 2, "12.0"},
      {kExclusiveMin, exclusive_min, 2, "12.0"},
      {kExclusiveMax, steps(10, 18, 2), 2, "12.0"},
      {kNegative, {}, 0, "12.0"},      // no list: read-only
      {kNegativeFree, {}, 1, "12.0"},  // no list: an edit box
      {kEntries, {"5", "10", "15", "20"}, 2, "10"},
      {kEntriesLimited, {"10", "15"}, 2, "10"},
      {kComputed, {}, 0, "22.00"},  // 12 + 10 in the unit 0.01
      {kBlankTitle, {}, 1, "q"},
  };
  expect_lines(cells, cases);
  for (const LineCase& c : cases) {
    const MemoryCells::Line& l = cells.lines[static_cast<size_t>(c.line)];
    const uint32_t colour = c.mode >= 1 && c.mode <= 3 ? krvargrid::kEditableColour : 0;
    EXPECT_EQ(l.title_colour, colour) << c.line;
    EXPECT_EQ(l.value_colour, colour) << c.line;
    EXPECT_EQ(l.sub_cell, 0) << c.line;
  }
  // A step of 0 lists its minimum as often as a list may hold entries.
  const MemoryCells::Line& zero = cells.lines[kStepZero];
  ASSERT_EQ(zero.list.size(), static_cast<size_t>(krvargrid::kMaxSteppedEntries));
  EXPECT_EQ(zero.list.front(), "10.0");
  EXPECT_EQ(zero.list.back(), "10.0");
  EXPECT_EQ(cells.lines[kStepped].title, "Stepped");
  // Each line maps back to its variable; the hidden variable has none.
  EXPECT_EQ(bxr_GetVarIndexByOpShowIndex(kComputed), kComputed);
  EXPECT_EQ(bxr_GetVarIndexByOpShowIndex(kBlankTitle), kBlankTitle + 1);
}

TEST_F(NumberLines, AnswersSettledWhileTheListIsMade) {
  struct Case {
    int line;
    const char* answer;  // given before the lines are built
    int answer_flag;
    const char* settled;
    const char* shown;
  } cases[] = {
      // Outside the limits after a row change: the first listed value.
      {kStepped, "25", 1, "10.0", "10.0"},
      // After Enter the user's value stays.
      {kStepped, "25", 0, "25", "25.0"},
      // Within the limits the equal entry becomes the answer.
      {kStepped, "16", 1, "16.0", "16.0"},
      {kExclusiveMax, "22", 1, "10.0", "10.0"},
      // No limits: free input never takes the first, fixed input does.
      {kNoLimitsFree, "7", 1, "7", "7.0"},
      {kNoLimits, "7", 1, "0.0", "0.0"},
      // Entry lists take the first remaining entry whatever the flag.
      {kEntriesLimited, "5", 0, "10", "10"},
      {kEntriesLimited, "15", 1, "15", "15"},
      // Equal without tolerance only: 10 is not 10.000001.
      {kEntriesExact, "10", 1, "10", "10"},
      {kEntriesExact, "20", 1, "20", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + c.answer + " flag " + std::to_string(c.answer_flag));
    ASSERT_TRUE(Build());
    ASSERT_EQ(bxr_SetCurrentQData(bxr_GetVarIndexByOpShowIndex(c.line), c.answer), 1);
    ASSERT_TRUE(Build(c.answer_flag));
    EXPECT_EQ(Answer(c.line), c.settled);
    EXPECT_EQ(cells.lines[c.line].value, c.shown);
  }
}

TEST_F(NumberLines, LinesShownButNotStoredLeaveTheAnswersAlone) {
  ASSERT_TRUE(Build());
  ASSERT_EQ(bxr_SetCurrentQData(kStepped, "25"), 1);
  BuildOptions o;
  o.answer_flag = 1;
  o.answers = krvargrid::Answers::kShowOnly;
  ASSERT_EQ(krvargrid::BuildLines(cells, o), 1);
  EXPECT_EQ(cells.lines[kStepped].value, "10.0");
  EXPECT_EQ(Answer(kStepped), "25");
}

TEST_F(NumberLines, ALongShownValueIsCutAtACharacter) {
  const int saved = kr_get_mbcp();
  bxrbase_setmbcp(932);
  // 298 bytes, then a double-byte character that would end at byte 300.
  const std::string text = std::string(298, 'a') + "\x83\x41" + "bb";  // ア
  ASSERT_TRUE(Build());
  ASSERT_EQ(bxr_SetCurrentQData(kBlankTitle + 1, text.c_str()), 1);
  ASSERT_TRUE(Build());
  EXPECT_EQ(cells.lines[kBlankTitle].value, std::string(298, 'a'));
  EXPECT_EQ(krvargrid::CutAtCharacter(text, 299), std::string(298, 'a'));
  EXPECT_EQ(krvargrid::CutAtCharacter(text, 300), text.substr(0, 300));
  EXPECT_EQ(krvargrid::CutAtCharacter("ab", 299), "ab");
  bxrbase_setmbcp(saved);
}

class ChoiceLines : public Part {
 protected:
  void SetUp() override { Load(fixture("vargrid_choices.txt")); }
};

TEST_F(ChoiceLines, ToolTipsByModelTitleAndDescription) {
  struct Case {
    int row;
    const char* tip;
  } cases[] = {
      {0, "A|Alpha|first"},  // string 184: value, model title, description
      {1, "B\nsecond"},      // no model title (the core gives back the value)
      {2, "C<Gamma>"},       // string 185: value, model title
      {3, "D"},
  };
  for (const Case& c : cases) {
    Row(c.row);
    ASSERT_TRUE(Build());
    EXPECT_EQ(cells.lines[0].tool_tip, c.tip) << c.row;
    EXPECT_EQ(cells.lines[0].list, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(cells.lines[0].edit_mode, 2);
  }
  // Formats with other conversions than their arguments print them as text.
  Row(0);
  const int var = 0;
  const std::string tip = krvargrid::ValueToolTip(var, "shown", {"%d %s %n", "%s"});
  EXPECT_EQ(tip, "%d shown %n");
}

TEST_F(ChoiceLines, AValueWithNeitherAnswerNorValueShowsZero) {
  ASSERT_TRUE(Build());
  EXPECT_EQ(cells.lines[1].value, "0");
  EXPECT_TRUE(cells.lines[1].list.empty());
  EXPECT_EQ(cells.lines[1].edit_mode, 0);
}

class BoltLines : public Part {
 protected:
  void SetUp() override {
    Load(krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/BXRDATA.txt"));
  }
};

TEST_F(BoltLines, CustomChoicesOfTheRowEntriesAndTheComputedLength) {
  ASSERT_TRUE(Build());
  ASSERT_EQ(cells.LineCount(), 8);
  expect_lines(cells, {
      {0, {}, 0, "3"},
      {1, {}, 0, "0.50"},  // unit 0.01
      {5, {"6", "8", "10", "12", "16", "20", "25", "30"}, 2, "10"},  // the row's own lengths
      {6, {"5.6", "8.8", "10.9", "A2-70"}, 2, "8.8"},                 // the classes
      {7, {}, 0, "12.0"},                                            // TL = l + k
  });
  EXPECT_EQ(cells.lines[6].title, "Property class");
  // A chosen length is shown after the part is computed and built again,
  // and TL follows it.
  ASSERT_EQ(bxr_SetCurrentQData(5, "25"), 1);
  ASSERT_EQ(bxrSetCurrentQData_NoResetStatus(5, 1), 1);
  bxr_SetCurrentData(0);
  ASSERT_TRUE(Build());
  EXPECT_EQ(cells.lines[5].value, "25");
  EXPECT_EQ(cells.lines[7].value, "27.0");
}

// The parts information of the bolt's first row as the browser puts it on
// the clipboard for the sample catalog: the catalog's maker and path, the
// resource library's labels, the core's model name.
TEST_F(BoltLines, PartsInformationOfTheFirstRow) {
  ASSERT_TRUE(Build());
  char model[300] = {};
  ASSERT_GT(bxrGetPartsModelName(model, sizeof model), 0);
  krvargrid::PartsInfoSource source;
  source.model_name = model;
  source.maker_label = "\x83\x81\x81\x5B\x83\x4A\x81\x5B";  // メーカー
  source.maker_name = "JIS/ISO standard parts";
  source.path_below_maker = "Bolts  /  Hexagon head screws ISO 4017 (JIS B 1180)";
  source.model_label = "\x8C\x5E\x8E\xAE";  // 型式
  const std::string text =
      krvargrid::PartsInfoText(cells, source, krvargrid::PartsInfoCapacity(bxr_GetVisibleVarCount()));
  const std::string golden = fixture("vargrid_parts_info.golden");
  if (std::getenv("KR_WRITE_GOLDEN")) krtest::write_file(golden, text);
  const auto bytes = krtest::read_file(golden);
  EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(text.rfind(std::string(source.maker_label) + "\tJIS/ISO standard parts\r\n", 0), 0u);
  EXPECT_NE(text.find("Nominal length l\t10\r\n"), std::string::npos);
}

class IdLines : public Part {
 protected:
  void SetUp() override { Load(fixture("vargrid_ids.txt")); }
};

TEST_F(IdLines, VarFieldsAscendingByIdOfEditableLines) {
  ASSERT_TRUE(Build());
  struct Case {
    int encode;
    char separator;
    int size;
    const char* text;
  } cases[] = {
      {1, '\t', 1024, "VAR3=2\tVAR5=3\tVAR7=a+b\t"},
      {0, '&', 1024, "VAR3=2&VAR5=3&VAR7=a b&"},
      // Fields that do not fit are left out.
      {0, '&', 15, "VAR3=2&VAR5=3&"},
      {0, '&', 8, "VAR3=2&"},
  };
  for (const Case& c : cases) {
    std::vector<char> buf(static_cast<size_t>(c.size), 'x');
    const int n = krvargrid::VarIDValueText(cells, c.encode, c.separator, buf.data(), c.size);
    EXPECT_STREQ(buf.data(), c.text);
    EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
  }
  char buf[8];
  EXPECT_EQ(krvargrid::VarIDValueText(cells, 0, '&', nullptr, 8), 0);
  EXPECT_EQ(krvargrid::VarIDValueText(cells, 0, '&', buf, 0), 0);
}

TEST_F(IdLines, OptionDataOfTitledLines) {
  // Lines set by hand over the four visible variables of the part.
  cells.Reset(4);
  const char* titles[] = {"Length", "   ", "Fixed", "Long"};
  const char* values[] = {"20", "x", "9", "y"};
  const int modes[] = {1, 1, 0, 3};
  for (int i = 0; i < 4; ++i) {
    cells.SetText(i, krvargrid::kTitleCell, titles[i]);
    cells.SetText(i, krvargrid::kValueCell, values[i]);
    cells.SetEditMode(i, modes[i]);
  }
  struct Case {
    int size;
    const char* separator;
    int editable_only;
    std::string text;
  } cases[] = {
      {3072, "\r\n", 0, "Length=20\r\nFixed=9\r\nLong=y\r\n"},
      {300, "\t", 1, "Length=20\tLong=y\t"},
      {11, "\t", 0, "Length=20\t"},
      {10, "\t", 0, "Fixed=9\t"},  // the first line does not fit, later ones may
      {1, "\t", 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<char> buf(static_cast<size_t>(c.size), 'x');
    const int n = krvargrid::OptionDataText(cells, buf.data(), c.size, c.separator, c.editable_only);
    EXPECT_EQ(std::string(buf.data()), c.text) << c.size;
    EXPECT_EQ(n, static_cast<int>(c.text.size()));
  }
  // 300 bytes: a 194-byte line goes in, a 153-byte line is dropped, a short
  // one still fits.
  cells.SetText(0, krvargrid::kTitleCell, std::string(190, 't').c_str());
  cells.SetText(2, krvargrid::kTitleCell, std::string(150, 'u').c_str());
  char buf[300];
  const int n = krvargrid::OptionDataText(cells, buf, sizeof buf, "\t", 0);
  EXPECT_EQ(std::string(buf), std::string(190, 't') + "=20\t" + "Long=y\t");
  EXPECT_EQ(n, 201);
  EXPECT_EQ(krvargrid::OptionDataText(cells, nullptr, 300, "\t", 0), 0);
  EXPECT_EQ(krvargrid::OptionDataText(cells, buf, 300, nullptr, 0), 0);
  EXPECT_EQ(krvargrid::OptionDataText(cells, buf, -1, "\t", 0), 0);
}

TEST_F(IdLines, PartsInformationWithAndWithoutModelName) {
  ASSERT_TRUE(Build());
  krvargrid::PartsInfoSource with;
  with.model_name = "M8x25";
  with.maker_label = "Maker";
  with.maker_name = "ISO";
  with.path_below_maker = "Bolts  /  Hexagon";
  with.model_label = "Model";
  with.path_to_maker = "unused";
  const std::string lines = "Seven\ta b\r\nThree\t2\r\nRead-only\t9\r\nFive\t3\r\n";
  const size_t capacity = krvargrid::PartsInfoCapacity(4);
  EXPECT_EQ(capacity, 7u * 1024u);
  EXPECT_EQ(krvargrid::PartsInfoText(cells, with, capacity),
            "Maker\tISO\r\nBolts  /  Hexagon\r\nModel\tM8x25\r\n" + lines);
  krvargrid::PartsInfoSource without = with;
  without.model_name.clear();
  without.path_to_maker = "Hexagon / Bolts / ISO";
  EXPECT_EQ(krvargrid::PartsInfoText(cells, without, capacity), "Hexagon / Bolts / ISO\r\n" + lines);
  // A line that does not fit with the terminating zero is left out.
  without.path_to_maker = std::string(capacity - 3, 'p');
  EXPECT_EQ(krvargrid::PartsInfoText(cells, without, capacity), std::string(capacity - 3, 'p') + "\r\n");
  without.path_to_maker = std::string(capacity - 2, 'p');
  EXPECT_EQ(krvargrid::PartsInfoText(cells, without, capacity), lines);
}

TEST(VarGridLayout, ColumnsAndWindow) {
  struct Col {
    int width, title, value;
  } cols[] = {{220, 120, 100}, {0, 0, 0}, {-22, 12, 10}, {100, 54, 45}};
  for (const Col& c : cols) {
    const krvargrid::ColumnWidths w = krvargrid::LayoutColumns(c.width);
    EXPECT_EQ(w.title, c.title) << c.width;
    EXPECT_EQ(w.value, c.value) << c.width;
  }
  using krvargrid::Box;
  krvargrid::WindowLayout l = krvargrid::LayoutWindow(300, 200, true);
  EXPECT_EQ(l.grid, (Box{0, 20, 300, 180}));
  EXPECT_EQ(l.open, (Box{0, 0, 60, 20}));
  EXPECT_EQ(l.emphasis, (Box{60, 0, 70, 20}));
  EXPECT_EQ(l.back, (Box{130, 0, 60, 20}));
  l = krvargrid::LayoutWindow(300, 10, false);
  EXPECT_EQ(l.grid, (Box{0, 0, 300, 10}));
  EXPECT_EQ(l.open, Box{});
  EXPECT_EQ(l.back, Box{});
}

TEST(VarGridEmpty, NoVisibleVariableBuildsNothing) {
  bxr_currentdb_ini(1);
  MemoryCells cells;
  EXPECT_EQ(krvargrid::BuildLines(cells, BuildOptions{}), 0);
  EXPECT_EQ(cells.resets, 0);
  char buf[16] = "x";
  EXPECT_EQ(krvargrid::OptionDataText(cells, buf, sizeof buf, "\t", 0), 0);
  EXPECT_EQ(krvargrid::VarIDValueText(cells, 1, '\t', buf, sizeof buf), 0);
  bxr_currentdb_free();
}

}  // namespace
