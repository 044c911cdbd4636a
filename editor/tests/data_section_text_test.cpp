// The parts-data text written from the table model: the exact lines the
// readers expect, the refusal of texts that could not be read back, and the
// round trip through the core's reader (which shares no code with the
// writer), Japanese texts and the sample family included.
#include <gtest/gtest.h>

#include <string>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "data_section_text.h"
#include "edit_table.h"
#include "editor_test_util.h"
#include "kr_test_util.h"

namespace {

using kredit::EditTable;
using kredit::TableVar;
using kredit::TextFault;
using kredit::TextProblem;
using kredit::VarRecord;

// Every helper variable is visible; tests needing another type or mode pass them in.
TableVar make_var(int id, const std::string& name, int type = 0, int mode = 0) {
  TableVar v;
  v.name = name;
  VarRecord r;
  r.id = id;
  r.type = type;
  r.mode = mode;
  r.visible = 1;
  v.record = r;
  return v;
}

// A table of one variable D and one row R1 with value 10.
EditTable one_cell() {
  EditTable t;
  t.vars.push_back(make_var(1, "D"));
  t.rows.resize(1);
  t.rows[0].name = "R1";
  t.rows[0].cells.resize(1);
  t.rows[0].cells[0].text = "10";
  return t;
}

struct Written {
  bool ok;
  std::string text;
  TextProblem problem;
};

// The counter restarts at 100 on each call, so the first row without a parts ID always gets 101;
// this is why expected texts carry 101.
Written write(EditTable& t, bool toolbar = true, std::initializer_list<int> views = {0}) {
  kredit::DataTextOptions o;
  o.toolbar = toolbar;
  for (int v : views) o.views[v] = true;
  int next = 100;
  // Capturing next by reference holds because WriteDataText is done before write returns.
  o.newPartsID = [&] { return ++next; };
  Written w;
  w.ok = kredit::WriteDataText(t, o, &w.text, &w.problem);
  return w;
}

// The line after the one that holds `marker`.
std::string line_after(const std::string& text, const std::string& marker) {
  // The marker must be a whole line ending in CR LF; when it is missing a placeholder text is
  // returned, so the mismatch shows in the EXPECT output.
  size_t at = text.find(marker + "\r\n");
  if (at == std::string::npos) return "<no " + marker + ">";
  at += marker.size() + 2;
  return text.substr(at, text.find("\r\n", at) - at);
}

class DataText : public ::testing::Test {
 protected:
  // Code page 932 is set for every test so the Shift-JIS bytes of the round-trip tables are taken
  // as double-byte characters.
  void SetUp() override { bxrbase_setmbcp(932); }
};

// The exact text fixes the section order and field layout; row R1 has no parts ID, so PARTS_SET
// carries 101 from the counter.
TEST_F(DataText, OneVariableAndOneRowGiveTheWholeText) {
  EditTable t = one_cell();
  const Written w = write(t);
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.text,
            "[DATA]\r\n[PROPERTY]\r\nV=1\r\nS=1\r\nL=0\r\nI=\r\n[PROPERTY_END]\r\n"
            "[VAR]\r\n1=D,0,1,0,,,0,,,,0,0,0,0,'\r\n[VAR_END]\r\n"
            "[ATTENTIONMSG]\r\n[ATTENTIONMSG_END]\r\n[CUSTOM]\r\n[CUSTOM_END]\r\n"
            "[PARTS_SET]\r\n,,,101,,0,\r\n[PARTS_SET_END]\r\n"
            "[PARTS_DATA]\r\nR1\t10\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n");
}

TEST_F(DataText, ViewListFollowsTheToolbar) {
  EditTable t = one_cell();
  // With the toolbar, L lists the chosen views in ascending order, so {5,1,3} gives 135 and none
  // gives an empty L; without the toolbar L is 0.
  EXPECT_EQ(line_after(write(t, true, {}).text, "S=1"), "L=");
  EXPECT_EQ(line_after(write(t, true, {5, 1, 3}).text, "S=1"), "L=135");
  EXPECT_EQ(line_after(write(t, false, {5, 1}).text, "S=1"), "L=0");
}

TEST_F(DataText, QuestionLinesByTypeStepAndLimits) {
  struct Case {
    const char* what;
    int type;
    int step_mode;
    const char* step;
    const char* min_op;
    const char* min;
    const char* max_op;
    const char* max;
    std::vector<std::string> entries;
    const char* line;  // "" for no line
  };
  // Each case sets type, step mode, step text and both limits; an empty expected line means
  // [CUSTOM] is followed directly by its end line.
  const Case cases[] = {
      {"step with a typed operator", 0, 1, "5", "", ">0", "", "100", {"7"}, "2=>0,100;5;"},
      {"blank step", 0, 1, "", "", "0", "", "9", {}, "2=0,9;;"},
      {"limits with operators and values", 0, 0, "", ">", "0", "<", "10", {"2", "4"},
       "2=>0,<10;2;4;"},
      {"values without limits", 0, 0, "", "", "", "", "", {"1", "2"}, "2=,;1;2;"},
      {"nothing to say", 0, 0, "", "", " ", "", "", {}, ""},
      {"choice list", 1, 0, "", "", "", "", "", {"A", "B"}, "2=A;B;"},
      {"choice list of sections, limits ignored", 2, 0, "", "", "1", "", "2", {"X|x|'y'"},
       "2=X|x|'y';"},
      {"choice list without choices", 1, 0, "", "", "1", "", "2", {}, ""},
  };
  for (const Case& c : cases) {
    EditTable t = one_cell();
    // The question variable gets ID 2, so its custom line starts with "2=".
    TableVar v = make_var(2, "Q", c.type);
    v.record->unitStepMode = c.step_mode;
    v.record->stepText = c.step;
    v.record->minOperator = c.min_op;
    v.record->minExpr = c.min;
    v.record->maxOperator = c.max_op;
    v.record->maxExpr = c.max;
    v.entries = c.entries;
    t.vars.push_back(v);
    // The row needs a cell for the added column.
    t.rows[0].cells.resize(2);
    const Written w = write(t);
    ASSERT_TRUE(w.ok) << c.what;
    EXPECT_EQ(line_after(w.text, "[CUSTOM]"), *c.line ? std::string(c.line) : "[CUSTOM_END]")
        << c.what;
  }
}

TEST_F(DataText, CellChoicesFollowTheValueAndRaiseTheWrittenMode) {
  EditTable t = one_cell();
  t.cell(0, 0).text = "x";
  t.cell(0, 0).choices = {"x", "y"};
  // Cell choices raise mode 0 to 2 and 1 to 3 and leave 2 and 3; the cell is written as its value
  // and then its choices, each followed by ";".
  for (const auto& [stored, written] : {std::pair{0, 2}, {1, 3}, {2, 2}, {3, 3}}) {
    t.vars[0].record->mode = stored;
    const Written w = write(t);
    EXPECT_EQ(line_after(w.text, "[PARTS_DATA]"), "R1\tx;x;y;\t");
    EXPECT_EQ(line_after(w.text, "[VAR]"), "1=D," + std::to_string(written) + ",1,0,,,0,,,,0,0,0,0,'")
        << "stored mode " << stored;
  }
  // The variable's own entries do not raise the mode.
  t.cell(0, 0).choices.clear();
  t.vars[0].entries = {"1", "2"};
  t.vars[0].record->mode = 1;
  EXPECT_EQ(line_after(write(t).text, "[VAR]"), "1=D,1,1,0,,,0,,,,0,0,0,0,'");
}

TEST_F(DataText, ReferTableOnlyWithReferenceVariablesAndRowsWithoutBlocksKeepTheirNewID) {
  EditTable t = one_cell();
  // Without reference variables no REFERDATAID table is written.
  EXPECT_EQ(write(t).text.find("REFERDATAID"), std::string::npos);

  TableVar ref = make_var(4, "R");
  ref.record->referStatus = 1;
  ref.record->referPartsID = 9;
  t.vars = {ref};
  t.rows.resize(2);
  // Row 1 has an explicit block with ID 11 and section S; row 2 has none, so it receives 101.
  t.rows[0].attr = kredit::RowAttr{0, 11, "S", "", "", ""};
  t.rows[0].cells = {{"M8", {}, 21}};
  t.rows[1].name = "R2";
  t.rows[1].cells = {{"", {}, std::nullopt}};
  const Written w = write(t);
  ASSERT_TRUE(w.ok);
  EXPECT_NE(w.text.find("[PARTS_SET]\r\nS,,,11,,0,\r\n,,,101,,0,\r\n[PARTS_SET_END]"),
            std::string::npos);
  // The table's ID line lists the reference variable 4, then one line per row with its parts ID
  // and referenced ID, 0 when the cell has none.
  EXPECT_NE(w.text.find("[REFERDATAID_TAB]\r\nID,4,\r\n11,21,\r\n101,0,\r\n[REFERDATAID_TAB_END]"
                        "\r\n[DATA_END]\r\n"),
            std::string::npos);
  // The block stays with the row, so the next save writes the same ID.
  ASSERT_TRUE(t.rows[1].attr);
  EXPECT_TRUE(t.rows[1].attrMade);
  EXPECT_EQ(t.rows[1].attr->partsID, 101);
  EXPECT_NE(write(t).text.find("101,0,\r\n"), std::string::npos);
}

TEST_F(DataText, ColumnsWithoutRecordOrIDGetTheSmallestFreeID) {
  EditTable t = one_cell();
  // An ID of -1 and a missing record both count as free; free IDs are filled smallest first around
  // the fixed 2, so a is 1, c is 3 and d is 4.
  t.vars = {make_var(-1, "a"), make_var(2, "b"), TableVar(), make_var(-1, "d")};
  t.vars[2].name = "c";
  t.rows[0].cells.resize(4);
  const Written w = write(t);
  ASSERT_TRUE(w.ok);
  EXPECT_NE(w.text.find("[VAR]\r\n1=a,"), std::string::npos);
  EXPECT_NE(w.text.find("\r\n2=b,"), std::string::npos);
  EXPECT_NE(w.text.find("\r\n3=c,0,0,0,,,0,,,,0,0,0,0,'\r\n4=d,"), std::string::npos);
  // The table records which records and IDs it made, so a later save keeps them.
  EXPECT_TRUE(t.vars[2].recordMade);
  EXPECT_TRUE(t.vars[0].idAssigned);
  EXPECT_FALSE(t.vars[1].idAssigned);
}

TEST_F(DataText, TextsTheReaderCouldNotTakeBackAreRefusedByName) {
  struct Case {
    const char* what;
    void (*edit)(EditTable&);
    TextFault fault;
  };
  const Case cases[] = {
      {"comma in a name", [](EditTable& t) { t.vars[0].name = "a,b"; }, TextFault::VarText},
      {"comma in a unit format", [](EditTable& t) { t.vars[0].record->unitFormat = "0,1"; },
       TextFault::VarText},
      {"comma in a prefix", [](EditTable& t) { t.vars[0].record->prefix = ","; }, TextFault::VarText},
      {"comma in a calc function", [](EditTable& t) { t.vars[0].record->calcFunc = "f(1,2)"; },
       TextFault::VarText},
      {"comma in a suffix", [](EditTable& t) { t.vars[0].record->suffix = "a,"; }, TextFault::VarText},
      {"apostrophe in a title", [](EditTable& t) { t.vars[0].record->title = "it's"; },
       TextFault::VarText},
      {"apostrophe before the title", [](EditTable& t) { t.vars[0].name = "D'"; },
       TextFault::VarText},
      {"comma in a minimum", [](EditTable& t) { t.vars[0].record->minExpr = "1,5"; },
       TextFault::VarText},
      {"semicolon in a maximum", [](EditTable& t) { t.vars[0].record->maxExpr = "1;5"; },
       TextFault::VarText},
      {"semicolon in a step", [](EditTable& t) {
         t.vars[0].record->unitStepMode = 1;
         t.vars[0].record->stepText = "1;";
       }, TextFault::VarText},
      {"semicolon in a choice", [](EditTable& t) { t.vars[0].entries = {"a;b"}; },
       TextFault::VarText},
      {"line break in an attention message",
       [](EditTable& t) { t.vars[0].record->attentionMsg = "a\nb"; }, TextFault::VarText},
      {"end of the data in a title", [](EditTable& t) { t.vars[0].record->title = "[DATA_END]"; },
       TextFault::VarText},
      {"comma in a section name", [](EditTable& t) { t.rows[0].attr->sectionName = "A,B"; },
       TextFault::RowText},
      {"comma in a 3D section name", [](EditTable& t) { t.rows[0].attr->section3DName = ","; },
       TextFault::RowText},
      {"comma in the third field", [](EditTable& t) { t.rows[0].attr->thirdField = "1,2"; },
       TextFault::RowText},
      {"tab in a row name", [](EditTable& t) { t.rows[0].name = "R\t1"; }, TextFault::RowText},
      {"tab in a cell", [](EditTable& t) { t.cell(0, 0).text = "1\t2"; }, TextFault::RowText},
      {"semicolon in a cell", [](EditTable& t) { t.cell(0, 0).text = "10;5"; },
       TextFault::RowText},
      {"semicolon in a cell choice", [](EditTable& t) { t.cell(0, 0).choices = {"5;6"}; },
       TextFault::RowText},
      {"carriage return in a cell", [](EditTable& t) { t.cell(0, 0).text = "1\r"; },
       TextFault::RowText},
      {"end of the rows in a cell", [](EditTable& t) { t.cell(0, 0).text = "[PARTS_DATA_END]"; },
       TextFault::RowText},
      {"line break in the template", [](EditTable& t) { t.modelTemplate = "M\n"; },
       TextFault::TemplateText},
  };
  for (const Case& c : cases) {
    EditTable t = one_cell();
    // Each case starts from a row block with parts ID 1, so the row-field edits have something to
    // change.
    t.rows[0].attr = kredit::RowAttr();
    t.rows[0].attr->partsID = 1;
    c.edit(t);
    const Written w = write(t);
    EXPECT_FALSE(w.ok) << c.what;
    EXPECT_EQ(w.problem.fault, c.fault) << c.what;
    // The problem names the variable or row holding the refused text.
    if (c.fault == TextFault::VarText) {
      EXPECT_EQ(w.problem.name, t.vars[0].name) << c.what;
    }
    if (c.fault == TextFault::RowText) {
      EXPECT_EQ(w.problem.name, t.rows[0].name) << c.what;
    }
  }
  // What the reader takes back whole is written: commas in a maximum, in a
  // title, in an attention message, in a choice, in a cell; semicolons in a
  // name or a row name.
  EditTable t = one_cell();
  t.vars[0].record->maxExpr = "max(1,2)";
  t.vars[0].record->title = "a, b";
  t.vars[0].record->attentionMsg = "a=b, c";
  t.vars[0].name = "D;";
  t.vars[0].entries = {"1,5"};
  t.rows[0].name = "R;1";
  t.cell(0, 0).text = "1,5";
  EXPECT_TRUE(write(t).ok);
}

TEST_F(DataText, LinesPastTheReaderBufferAreRefused) {
  EditTable t = one_cell();
  t.rows[0].name = "";
  t.cell(0, 0).text = std::string(kredit::kMaxLineBytes - 2, '9');  // "\t" text "\t"
  EXPECT_TRUE(write(t).ok);
  // One byte more than the length that just passed turns the same write into a LongLine refusal.
  t.cell(0, 0).text += "9";
  const Written w = write(t);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.problem.fault, TextFault::LongLine);
}

// Without rows nothing at all is written, not even the header sections.
TEST_F(DataText, NoRowsWritesNothing) {
  EditTable t = one_cell();
  t.rows.clear();
  const Written w = write(t);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.problem.fault, TextFault::NoRows);
  EXPECT_TRUE(w.text.empty());
}

// ---- Round trip through the core's reader ------------------------------------

// A table with a bit of everything, Japanese names and titles included.
EditTable rich_table() {
  EditTable t;
  // Template, title and message mix Shift-JIS bytes with ASCII so the round trip covers
  // double-byte text.
  t.modelTemplate = "\x83\x7B\x83\x8B\x83\x67 M?d";  // ボルト M?d
  TableVar d = make_var(1, "d");
  d.record->title = "\x8c\xc4\x82\xd1\x8c\x61";  // 呼び径
  d.record->unitFormat = "0.1";
  d.record->prefix = "M";
  d.record->minOperator = ">";
  d.record->minExpr = "0";
  d.record->maxExpr = "W4*2";
  d.record->attentionMsg = "\x92\x8d\x88\xd3=a=b";  // 注意=a=b
  // A name whose trail byte equals the backslash byte checks that such characters survive writing
  // and reading.
  TableVar l = make_var(2, "\x83\x5c", 1, 2);       // ソ (trail byte 0x5C)
  l.entries = {"10|10mm|'short'", "20", "\x83\x61"};  // ヂ
  TableVar r = make_var(3, "ref");
  r.record->referStatus = 1;
  r.record->referPartsID = 9;
  r.record->referVarID = 2;
  r.record->calcFunc = "W1+W2";
  TableVar s = make_var(4, "s");
  s.record->unitStepMode = 1;
  s.record->stepText = "0.5";
  s.record->minExpr = "1";
  s.record->maxExpr = "20";
  s.record->suffix = "mm";
  s.record->visible = 0;
  t.vars = {d, l, r, s};
  // ID 0 leaves the row without a block; otherwise odd IDs are invisible (7 gives 1, 8 gives 0)
  // and the 3D name is the section name plus "3D".
  auto row = [](const char* name, int id, const char* section, const char* views) {
    kredit::TableRow row;
    row.name = name;
    if (id) row.attr = kredit::RowAttr{id % 2, id, section, std::string(section) + "3D", views, "t"};
    return row;
  };
  // Row M5 has no block, so the writer gives it 101, which the later checks expect.
  t.rows = {row("M3", 7, "SEC", "01"), row("\x83\x5c\x83\x61", 8, "", ""), row("M5", 0, "", "")};
  // Each cell is text, cell choices and referenced ID.
  t.rows[0].cells = {{"3", {}, {}}, {"10", {"10", "20"}, {}}, {"a", {}, 31}, {"2", {}, {}}};
  t.rows[1].cells = {{"4", {}, {}}, {"\x83\x61", {}, {}}, {"", {}, 0}, {"", {}, {}}};
  t.rows[2].cells = {{"5|5|'x'", {}, {}}, {"", {"20"}, {}}, {"b", {}, 33}, {"3", {}, {}}};
  return t;
}

void expect_same_table(const EditTable& a, const EditTable& b) {
  EXPECT_EQ(a.modelTemplate, b.modelTemplate);
  ASSERT_EQ(a.vars.size(), b.vars.size());
  for (size_t v = 0; v < a.vars.size(); ++v) {
    const VarRecord& x = *a.vars[v].record;
    const VarRecord& y = *b.vars[v].record;
    EXPECT_EQ(a.vars[v].name, b.vars[v].name) << v;
    EXPECT_EQ(a.vars[v].entries, b.vars[v].entries) << v;
    EXPECT_EQ(std::tie(x.id, x.type, x.mode, x.visible, x.unitStepMode, x.referStatus,
                       x.referPartsID, x.referVarID, x.referListMode),
              std::tie(y.id, y.type, y.mode, y.visible, y.unitStepMode, y.referStatus,
                       y.referPartsID, y.referVarID, y.referListMode))
        << v;
    EXPECT_EQ(std::tie(x.unitFormat, x.title, x.prefix, x.suffix, x.calcFunc, x.attentionMsg),
              std::tie(y.unitFormat, y.title, y.prefix, y.suffix, y.calcFunc, y.attentionMsg))
        << v;
    // Limits and step are compared only for type 0, and as one joined string, so only the combined
    // operator and expression text must match.
    if (x.type == 0) {
      EXPECT_EQ(x.minOperator + x.minExpr + "," + x.maxOperator + x.maxExpr + ";" + x.stepText,
                y.minOperator + y.minExpr + "," + y.maxOperator + y.maxExpr + ";" + y.stepText)
          << v;
    }
  }
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (size_t r = 0; r < a.rows.size(); ++r) {
    // Every row is expected to have a block here; row M5 received its block during the write.
    const kredit::RowAttr& x = *a.rows[r].attr;
    const kredit::RowAttr& y = *b.rows[r].attr;
    EXPECT_EQ(a.rows[r].name, b.rows[r].name);
    EXPECT_EQ(std::tie(x.invisible, x.partsID, x.sectionName, x.section3DName, x.viewDigits,
                       x.thirdField),
              std::tie(y.invisible, y.partsID, y.sectionName, y.section3DName, y.viewDigits,
                       y.thirdField))
        << r;
    for (size_t v = 0; v < a.vars.size(); ++v) {
      EXPECT_EQ(a.cell(r, v).text, b.cell(r, v).text) << r << "," << v;
      EXPECT_EQ(a.cell(r, v).choices, b.cell(r, v).choices) << r << "," << v;
      EXPECT_EQ(a.cell(r, v).referID.value_or(0), b.cell(r, v).referID.value_or(0)) << r << "," << v;
    }
  }
}

TEST_F(DataText, WhatIsWrittenReadsBackAsTheSameTable) {
  krtest::TempDir dir;
  EditTable t = rich_table();
  const Written w = write(t, true, {0, 3});
  ASSERT_TRUE(w.ok);
  // Through the container, as the saves store it.
  const std::string text_file = dir.file("data.txt");
  const std::string container = dir.file("data.dat");
  edtest::spit(text_file, w.text);
  // The text is packed into a BXRDATA container as the local saves do, then read back through the
  // core.
  ASSERT_EQ(WriteBxrCpmpressFile(1, text_file.c_str(), container.c_str(), "BXRDATA"), 1);
  edtest::ReadBack back(container);
  ASSERT_EQ(back->loaded, 1);
  // Views 0 and 3 come back as the digit string "03".
  EXPECT_STREQ(back->defaultViews.viewDigits, "03");
  const EditTable again = kredit::LoadTable(back.get());
  expect_same_table(t, again);
  // The core resolves the row's references by the parts ID written.
  EXPECT_EQ(back->rows[2].cells[2].referDataID, 33);
  EXPECT_EQ(back->rows[2].attr.partsID, 101);
  EXPECT_EQ(back->highestPartsID, 101);
  // Writing what was read gives the same bytes again.
  EditTable copy = again;
  // Writing what was read back reproduces the same bytes, so the reader keeps everything the
  // writer emits.
  EXPECT_EQ(write(copy, true, {0, 3}).text, w.text);
}

TEST_F(DataText, NoViewReadsBackAsNoDefaultView) {
  krtest::TempDir dir;
  EditTable t = one_cell();
  edtest::spit(dir.file("a.txt"), write(t, true, {}).text);
  edtest::ReadBack back(dir.file("a.txt"));
  ASSERT_EQ(back->loaded, 1);
  // No chosen view reads back as current view -1 with all eight flags clear.
  EXPECT_EQ(back->defaultViews.currentView, -1);
  for (int v = 0; v < 8; ++v) EXPECT_EQ(back->defaultViews.viewFlags[v], 0);
}

TEST_F(DataText, TheSampleFamilyIsWrittenBackAsItsSourceText) {
  const std::string packed = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "00010001/00000004.dat");
  edtest::ReadBack back(packed);
  ASSERT_EQ(back->loaded, 1);
  EditTable t = kredit::LoadTable(back.get());
  kredit::DataTextOptions o;
  // The sample's own default views become the options, so the output can match its source text
  // byte for byte.
  for (int v = 0; v < 8; ++v) o.views[v] = back->defaultViews.viewFlags[v] != 0;
  std::string text;
  ASSERT_TRUE(kredit::WriteDataText(t, o, &text, nullptr));
  // The source file is converted to CR LF line ends to match what the writer emits.
  EXPECT_EQ(text, edtest::crlf(edtest::slurp(
                      krtest::data_path(KR_SAMPLE_SOURCE_DIR, "iso4017_hexbolt/BXRDATA.txt"))));
}

TEST_F(DataText, AnEmptyOrMissingRecordGivesOneEmptyRowAndVariable) {
  bxrdata empty;
  bxrdata_ini(&empty);
  // A null pointer and an initialised empty record are both loaded and must give the same
  // one-by-one table.
  for (const bxrdata* d : {static_cast<const bxrdata*>(nullptr), static_cast<const bxrdata*>(&empty)}) {
    const EditTable t = kredit::LoadTable(d);
    ASSERT_EQ(t.vars.size(), 1u);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_FALSE(t.vars[0].record);
    EXPECT_FALSE(t.rows[0].attr);
    EXPECT_EQ(t.cell(0, 0).text, "");
  }
  // The record is freed only after both loads, since the second one reads it.
  bxrdata_free(&empty);
}

}  // namespace
