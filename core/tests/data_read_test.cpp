// The parts data reader over container sections and plain text files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "codepage_fixture.h"
#include "data_test_util.h"
#include "kr_test_util.h"

namespace data_read_test {

namespace {

// The same text is written as a packed container section, or as plain text with LF or CRLF line
// ends.
enum class Form { Container, PlainLF, PlainCRLF };

// Owns a record for one scope. Copying is deleted because two copies would free the same strings
// and arrays twice.
struct Data {
  bxrdata d;
  Data() { bxrdata_ini(&d); }
  ~Data() { bxrdata_free(&d); }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
};

class DataRead : public ::testing::Test {
 protected:
  void SetUp() override { bxr::reset_settings_for_test(); }
  void TearDown() override { bxr::reset_settings_for_test(); }

  // Writes the text in the given form and returns the file's path.
  std::string write(const std::string& text, Form form, const std::string& name = "part.dat") {
    std::string path = dir.file(name);
    // The old file is removed first so nothing of an earlier file with the same name remains
    // before writing in another form.
    std::remove(path.c_str());
    if (form == Form::Container)
      EXPECT_TRUE(datatest::pack_sections(path, {{"BXRDATA", text}}));
    else
      EXPECT_TRUE(datatest::write_plain(path, text, form == Form::PlainCRLF));
    return path;
  }

  // Reads the text (in the given form) into d.
  void read(bxrdata* d, const std::string& text, Form form = Form::Container) {
    std::string path = write(text, form);
    // On success the reader returns the very record it was given.
    ASSERT_EQ(bxrdataread(d, path.c_str(), "BXRDATA"), d);
  }

  krtest::TempDir dir;
};

// A small family: two variables, two rows.
const char kSmall[] =
    "[DATA]\n[PROPERTY]\nV=2\nS=2\nL=0\nI=M?D\n[PROPERTY_END]\n"
    "[VAR]\n"
    "1=D,0,1,0,0.1,,0,,,,0,0,-1,0,'Size, nominal'\n"
    "2=L,1,1,1,,,0,,,,0,0,-1,0,'Length'\n"
    "[VAR_END]\n"
    "[CUSTOM]\n2=10;20;30;\n[CUSTOM_END]\n"
    "[PARTS_SET]\nS6,,,1,,0,\nS8,,,2,,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nM6\t6\t20\t\nM8\t8\t30\t\n[PARTS_DATA_END]\n"
    "[DATA_END]\n";

// The sample family is read from a packed folder and from LF and CRLF plain text, and all three
// dumps must equal one golden dump. Setting KR_WRITE_GOLDEN rewrites the golden file from the
// container dump before the comparison.
TEST_F(DataRead, SampleFamilyMatchesGoldenDumpInEveryForm) {
  std::string golden_path = datatest::fixture("iso4017_hexbolt.golden");
  std::string container = dir.file("hexbolt.dat");
  ASSERT_TRUE(datatest::pack_folder(datatest::sample_dir(), container));
  std::string text = datatest::read_text(datatest::sample_dir() + "/BXRDATA.txt");
  std::string plain_lf = dir.file("hexbolt_lf.txt");
  std::string plain_crlf = dir.file("hexbolt_crlf.txt");
  ASSERT_TRUE(datatest::write_plain(plain_lf, text, false));
  ASSERT_TRUE(datatest::write_plain(plain_crlf, text, true));

  std::string dumps[3];
  const std::string* paths[3] = {&container, &plain_lf, &plain_crlf};
  for (int i = 0; i < 3; ++i) {
    Data data;
    ASSERT_EQ(bxrdataread(&data.d, paths[i]->c_str(), "BXRDATA"), &data.d);
    dumps[i] = datatest::dump(data.d);
    // The record keeps the path exactly as passed in.
    EXPECT_STREQ(data.d.dataFilePath, paths[i]->c_str());
  }
  if (std::getenv("KR_WRITE_GOLDEN")) krtest::write_file(golden_path, dumps[0]);
  std::string golden = datatest::read_text(golden_path);
  ASSERT_FALSE(golden.empty()) << golden_path;
  EXPECT_EQ(dumps[0], golden);
  EXPECT_EQ(dumps[1], golden);
  EXPECT_EQ(dumps[2], golden);
}

TEST_F(DataRead, SmallFamilyFields) {
  Data data;
  read(&data.d, kSmall);
  const bxrdata& d = data.d;
  ASSERT_EQ(d.loaded, 1);
  ASSERT_EQ(d.varCount, 2);
  ASSERT_EQ(d.rowCount, 2);
  EXPECT_STREQ(d.modelTemplate, "M?D");
  EXPECT_STREQ(d.vars[0].title, "Size, nominal");  // a comma in a title is kept
  EXPECT_STREQ(d.vars[0].unitFormat, "0.1");
  // The thirteenth field "-1" is stored as is.
  EXPECT_EQ(d.vars[0].opShowIndex, -1);
  EXPECT_STREQ(d.vars[0].attentionMsg, "");
  EXPECT_EQ(d.vars[1].question.entryCount, 3);
  EXPECT_STREQ(d.vars[1].question.entries[2].value, "30");
  EXPECT_STREQ(d.vars[1].question.rawText, "10;20;30;");
  // A question without a range has a null minimum expression, not an empty one.
  EXPECT_EQ(d.vars[1].question.minExpr, nullptr);
  EXPECT_STREQ(bxrgetPartsName(&data.d, 1), "M8");
  EXPECT_STREQ(bxrGetOriginalDataValue(&data.d, 1, 1), "30");
  EXPECT_STREQ(d.rows[1].attr.sectionName, "S8");
  // The highest ID among the settings lines' parts IDs, 1 and 2.
  EXPECT_EQ(d.highestPartsID, 2);
  EXPECT_EQ(d.defaultViews.currentView, 0);
  // The spare records behind the last are zero.
  EXPECT_EQ(d.rows[2].partsName, nullptr);
  EXPECT_EQ(d.rows[0].cells[2].value.value, nullptr);
  EXPECT_EQ(d.vars[1].question.entries[3].value, nullptr);
}

// One variable line, attention line or question line and what it gives.
TEST_F(DataRead, VariableAndQuestionLines) {
  // Expected fields of variable 1 for one combination of variable, attention and question lines; a
  // null expected string means the field must stay null.
  struct Case {
    const char* var;        // "[VAR]" line of variable 1
    const char* attention;  // "[ATTENTIONMSG]" line or ""
    const char* custom;     // "[CUSTOM]" line or ""
    const char* title;
    const char* message;
    int count;
    const char* minOp;
    const char* min;
    const char* maxOp;
    const char* max;
    const char* step;
    const char* first;      // value of entry 0, or null
  };
  const Case cases[] = {
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'it's'", "", "", "it", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'t'", "1=a=b", "", "t", "a=b", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'t'", "", "1=0,100", "t", "", 0, nullptr, "0", nullptr, "100", nullptr, nullptr},
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'t'", "", "1=>0,<=100;5;10;20;", "t", "", 3, ">", "0", nullptr, "100", nullptr, "5"},
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'t'", "", "1=>=W2,<W3*2;", "t", "", 0, nullptr, "W2", "<", "W3*2", nullptr, nullptr},
      {"1=A,0,1,0,,,1,,,,0,0,-1,0,'t'", "", "1=0,100;5;", "t", "", 1, nullptr, "0", nullptr, "100", "5", nullptr},
      {"1=A,0,1,0,,,1,,,,0,0,-1,0,'t'", "", "1=0,100;;", "t", "", 1, nullptr, "0", nullptr, "100", "", nullptr},
      {"1=A,0,1,1,,,0,,,,0,0,-1,0,'t'", "", "1=x;y", "t", "", 2, nullptr, nullptr, nullptr, nullptr, nullptr, "x"},
      {"1=A,0,1,7,,,0,,,,0,0,-1,0,'t'", "", "1=x;y;", "t", "", 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.var) + " | " + c.attention + " | " + c.custom);
    // Wraps the case in a one-variable family without rows, with attention and question sections
    // present even when their lines are empty.
    std::string text = std::string("[DATA]\n[PROPERTY]\nV=1\nS=0\n[PROPERTY_END]\n[VAR]\n") + c.var +
                       "\n[VAR_END]\n[ATTENTIONMSG]\n" + c.attention +
                       "\n[ATTENTIONMSG_END]\n[CUSTOM]\n" + c.custom + "\n[CUSTOM_END]\n[DATA_END]\n";
    Data data;
    read(&data.d, text);
    ASSERT_NE(data.d.vars, nullptr);
    const VarData& v = data.d.vars[0];
    EXPECT_STREQ(v.title, c.title);
    EXPECT_STREQ(v.attentionMsg, c.message);
    const QuestionData& q = v.question;
    EXPECT_EQ(q.entryCount, c.count);
    EXPECT_EQ(datatest::q(q.minOperator), datatest::q(c.minOp));
    EXPECT_EQ(datatest::q(q.minExpr), datatest::q(c.min));
    EXPECT_EQ(datatest::q(q.maxOperator), datatest::q(c.maxOp));
    EXPECT_EQ(datatest::q(q.maxExpr), datatest::q(c.max));
    EXPECT_EQ(datatest::q(q.stepText), datatest::q(c.step));
    // datatest::q lets null and non-null strings be compared in one expectation.
    EXPECT_EQ(datatest::q(q.entries && q.entryCount ? q.entries[0].value : nullptr), datatest::q(c.first));
  }
}

TEST_F(DataRead, ChoiceEntries) {
  // Code page 932 is active so that double-byte characters are recognized while an entry is split.
  CodePage cp(932);
  struct Case {
    const char* text;
    const char* value;
    const char* title;
    const char* description;
    int noShow;
  };
  const Case cases[] = {
      {"10.9|10.9|'High strength'", "10.9", "10.9", "High strength", 0},
      {"10.9|HT'High strength'", "10.9", "HT", "High strength", 0},
      {"A|B|!!x", "A", "B", "", 1},
      {"A|B|x!!", "A", "B", "", 0},
      {"|T|'d'", "|T|", "T", "d", 0},
      {"'only'", "'only'", "", "only", 0},
      {"v'desc", "v", "", "desc", 0},
      {"\x83\x7C|T", "\x83\x7C", "T", "", 0},  // ポ: its trail byte is "|"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QuestionEntry e{};
    // The third argument becomes the entry's number, and the raw text is kept as given.
    bxrParseQuestionEntry(&e, c.text, 7);
    EXPECT_EQ(e.number, 7);
    EXPECT_STREQ(e.rawText, c.text);
    EXPECT_STREQ(e.value, c.value);
    EXPECT_STREQ(e.modelTitle, c.title);
    EXPECT_STREQ(e.description, c.description);
    EXPECT_EQ(e.noShow, c.noShow);
    bxrQuestionEntry_Free(&e);
  }
}

TEST_F(DataRead, CellsAndRowSettings) {
  // Row 1 has fewer cells than variables, row 2 has only a name, and there is no settings line for
  // row 2. The first settings line gives parts ID 250, views "35" and the invisible flag.
  const char text[] =
      "[DATA]\n[PROPERTY]\nV=3\nS=3\n[PROPERTY_END]\n"
      "[PARTS_SET]\nA,35,x,250,A3D,1,\n,,,,,0,\n[PARTS_SET_END]\n"
      "[PARTS_DATA]\nR1\t10;5;10;15;\t10;5\t7\t\nR2\t1\t\nR3\n[PARTS_DATA_END]\n[DATA_END]\n";
  // The process-wide view is set before reading because each row's view list is parsed against it.
  bxrSysCurrentDrawView(0, 5);
  Data data;
  read(&data.d, text);
  const bxrdata& d = data.d;
  const OriginalData& c0 = d.rows[0].cells[0];
  // The first cell, ending in ";", splits into value "10" and custom choices 5, 10 and 15, while
  // "10;5" without the closing ";" stays whole with no choices.
  EXPECT_STREQ(c0.value.value, "10");
  EXPECT_STREQ(c0.value.rawText, "10");
  ASSERT_EQ(c0.customCount, 3);
  EXPECT_STREQ(c0.custom[0].value, "5");
  EXPECT_STREQ(c0.custom[2].value, "15");
  EXPECT_STREQ(d.rows[0].cells[1].value.value, "10;5");
  EXPECT_EQ(d.rows[0].cells[1].customCount, 0);
  EXPECT_STREQ(d.rows[0].cells[2].value.value, "7");
  // A line with fewer cells than variables leaves the rest empty.
  EXPECT_STREQ(d.rows[1].cells[1].value.value, "");
  EXPECT_STREQ(d.rows[2].cells[0].value.value, "");
  EXPECT_STREQ(d.rows[2].partsName, "R3");
  // Row settings.
  const PartsDataAttr& a = d.rows[0].attr;
  EXPECT_STREQ(a.sectionName, "A");
  EXPECT_STREQ(a.thirdField, "x");
  EXPECT_STREQ(a.section3DName, "A3D");
  EXPECT_EQ(a.partsID, 250);
  EXPECT_EQ(a.invisible, 1);
  EXPECT_EQ(a.views.currentView, 5);  // the process-wide view 5 is offered
  // View list "35" sets the flags of views 3 and 5 only.
  EXPECT_EQ(a.views.viewFlags[3], 1);
  EXPECT_EQ(a.views.viewFlags[4], 0);
  EXPECT_EQ(d.rows[2].attr.sectionName, nullptr);  // no settings line for row 3
  // The next new ID follows the highest parts ID read, 250.
  EXPECT_EQ(bxrGetDataNewID(&data.d), 251);
}

TEST_F(DataRead, ViewDigits) {
  struct Case {
    const char* digits;
    int sys;
    int current;
  };
  // "35" with view 5 keeps 5 because the list has it; with -1 or 4 (not listed) it falls back to
  // the first digit, 3. "13" with 2 gives 1. An empty list gives -1. A twelve-digit list keeps at
  // most 11 digits, yet 7 is still found.
  const Case cases[] = {{"35", 5, 5}, {"35", -1, 3}, {"35", 4, 3}, {"13", 2, 1}, {"", 0, -1},
                        {"0", -1, 0}, {"0123456789ab", 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + " sys " + std::to_string(c.sys));
    bxrSysCurrentDrawView(0, c.sys);
    ViewList v;
    bxrParseViewList(&v, c.digits);
    EXPECT_EQ(v.currentView, c.current);
    EXPECT_LE(std::strlen(v.viewDigits), 11u);
  }
}

// Whatever order the counts come in, every row has variable count + 1 cells;
// counts that are negative, absurd or repeated are refused.
TEST_F(DataRead, CountsAreCheckedAndCellsMatchVariables) {
  struct Case {
    const char* props;
    int vars;
    int rows;
  };
  // Counts below zero, above a limit, or overflowing are refused and give 0. The product is
  // checked too: 8000 variables by 1000 rows is too many cells, so the later count is refused,
  // whichever comes second. With repeated keys the first value wins, 2 and 1.
  const Case cases[] = {
      {"V=2\nS=3\n", 2, 3},
      {"S=3\nV=2\n", 2, 3},
      {"V=-1\nS=3\n", 0, 3},
      {"V=2\nS=-5\n", 2, 0},
      {"V=99999999\nS=1\n", 0, 1},
      {"V=1\nS=2000000000\n", 1, 0},
      {"V=8000\nS=1000\n", 8000, 0},  // too many cells in all
      {"S=1000\nV=8000\n", 0, 1000},
      {"V=2\nV=5\nS=1\nS=9\n", 2, 1},
      {"V=99999999999999999999\nS=1\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.props);
    std::string text = std::string("[DATA]\n[PROPERTY]\n") + c.props +
                       "[PROPERTY_END]\n[PARTS_DATA]\nR\ta\tb\n[PARTS_DATA_END]\n[DATA_END]\n";
    Data data;
    read(&data.d, text);
    EXPECT_EQ(data.d.varCount, c.vars);
    EXPECT_EQ(data.d.rowCount, c.rows);
    for (int r = 0; r < data.d.rowCount; ++r) {
      // Even with no variables each row has a cell array holding the spare cell.
      ASSERT_NE(data.d.rows[r].cells, nullptr);
      // The spare cell behind the last variable is there and zero.
      EXPECT_EQ(data.d.rows[r].cells[data.d.varCount].value.value, nullptr);
    }
    if (c.vars >= 2 && c.rows >= 1) {
      // The data line "R\ta\tb" puts "b" in the second cell of row 0.
      EXPECT_STREQ(bxrGetOriginalDataValue(&data.d, 1, 0), "b");
    }
  }
}

TEST_F(DataRead, LinesBeyondTheCountsAndMalformedLinesAreSkipped) {
  // An unknown property key, a line without "=", variable 3 beyond V=2, a data section inside
  // [OPTION], attention and question lines for variable 9, an attention line without "=", the
  // second settings and data lines beyond S=1, and a section after [DATA_END] are all skipped.
  const char text[] =
      "[DATA]\n[PROPERTY]\nV=2\nS=1\nX=9\n[PROPERTY_END]\n"
      "[VAR]\nno equals here,'x=y'\n1=A,0,1,0,,,0,,,,0,0,-1,0,'a'\n2=B,0,1,0,,,0,,,,0,0,-1,0,'b'\n"
      "3=C,0,1,0,,,0,,,,0,0,-1,0,'c'\n[VAR_END]\n"
      "[OPTION]\n[PARTS_DATA]\nignored\n[OPTION_END]\n"
      "[ATTENTIONMSG]\n9=nobody\nnothing\n[ATTENTIONMSG_END]\n"
      "[CUSTOM]\n9=1;2;\n[CUSTOM_END]\n"
      "[PARTS_SET]\nS,,,4,,0,\nT,,,5,,0,\n[PARTS_SET_END]\n"
      "[PARTS_DATA]\nR\t1\t2\nR2\t3\t4\n[PARTS_DATA_END]\n[DATA_END]\n"
      "[VAR]\n";
  Data data;
  read(&data.d, text);
  ASSERT_EQ(data.d.varCount, 2);
  EXPECT_STREQ(data.d.vars[0].name, "A");
  EXPECT_STREQ(data.d.vars[1].name, "B");
  EXPECT_EQ(data.d.rowCount, 1);
  EXPECT_STREQ(data.d.rows[0].partsName, "R");
  EXPECT_EQ(data.d.rows[0].attr.partsID, 4);
  // The dropped second settings line does not raise the highest ID to 5.
  EXPECT_EQ(data.d.highestPartsID, 4);
}

TEST_F(DataRead, ReferTable) {
  // Header "ID,3,1," names the variable IDs of the value columns. Parts ID 20 (row 1) gets 7 for
  // variable 3 and 8 for variable 1, parts ID 99 matches no row, and parts ID 10 gets only its
  // first field.
  const char with_header[] =
      "[DATA]\n[PROPERTY]\nV=3\nS=2\n[PROPERTY_END]\n"
      "[PARTS_SET]\n,,,10,,0,\n,,,20,,0,\n[PARTS_SET_END]\n"
      "[REFERDATAID_TAB]\nID,3,1,\n20,7,8,\n99,1,1,\n10,5,\n[REFERDATAID_TAB_END]\n[DATA_END]\n";
  // The same family without a header line: its rows must not use the
  // header of the file read before.
  const char without_header[] =
      "[DATA]\n[PROPERTY]\nV=3\nS=2\n[PROPERTY_END]\n"
      "[PARTS_SET]\n,,,10,,0,\n,,,20,,0,\n[PARTS_SET_END]\n"
      "[REFERDATAID_TAB]\n20,7,8,\n[REFERDATAID_TAB_END]\n[DATA_END]\n";
  const char vars[] = "[VAR]\n1=A,0,1,0,,,0,,,,1,5,-1,0,'a'\n2=B,0,1,0,,,0,,,,0,0,-1,0,'b'\n"
                      "3=C,0,1,0,,,0,,,,1,6,-1,0,'c'\n[VAR_END]\n";
  // The variable section is inserted before the parts settings so both families share the same
  // variables.
  auto with_vars = [&](const char* t) {
    std::string s(t);
    s.insert(s.find("[PARTS_SET]"), vars);
    return s;
  };
  {
    Data data;
    read(&data.d, with_vars(with_header));
    const bxrdata& d = data.d;
    EXPECT_EQ(d.rows[1].cells[2].referDataID, 7);  // variable ID 3
    EXPECT_EQ(d.rows[1].cells[0].referDataID, 8);  // variable ID 1
    EXPECT_EQ(d.rows[1].cells[1].referDataID, 0);
    EXPECT_EQ(d.rows[0].cells[2].referDataID, 5);  // one comma: only the first field
    EXPECT_EQ(d.rows[0].cells[0].referDataID, 0);
  }
  {
    Data data;
    read(&data.d, with_vars(without_header));
    // Without a header no column maps to a variable, so every refer ID stays 0.
    for (int r = 0; r < 2; ++r)
      for (int v = 0; v < 3; ++v) EXPECT_EQ(data.d.rows[r].cells[v].referDataID, 0);
  }
}

TEST_F(DataRead, PlainTextWithCrLfReadsLikeLfAndLikeTheContainer) {
  Data a, b, c;
  read(&a.d, kSmall, Form::Container);
  read(&b.d, kSmall, Form::PlainLF);
  read(&c.d, kSmall, Form::PlainCRLF);
  EXPECT_EQ(datatest::dump(a.d), datatest::dump(b.d));
  EXPECT_EQ(datatest::dump(a.d), datatest::dump(c.d));
  EXPECT_STREQ(c.d.modelTemplate, "M?D");
}

TEST_F(DataRead, LastLineDataEndWithOrWithoutLineEnd) {
  std::string text(kSmall);
  // Once with and once without the final line end after "[DATA_END]".
  for (std::string t : {text, text.substr(0, text.size() - 1)}) {
    for (Form form : {Form::Container, Form::PlainLF}) {
      Data data;
      read(&data.d, t, form);
      EXPECT_EQ(data.d.loaded, 1);
      EXPECT_STREQ(bxrgetPartsName(&data.d, 1), "M8");
    }
  }
  // Reading stopped at "[DATA_END]" with the section still open: the next
  // reading starts afresh.
  std::string longer = text + "trailing line\nanother\n";
  Data first, second;
  read(&first.d, longer);
  read(&second.d, kSmall);
  // A second read matches a fresh read, showing that no open section or leftover lines from the
  // first read stay behind.
  EXPECT_EQ(datatest::dump(first.d), datatest::dump(second.d));
}

TEST_F(DataRead, FailuresLeaveTheRecordAlone) {
  Data data;
  std::string path = write(kSmall, Form::Container);
  // A null record, null or blank path, empty section name or missing file all return null and
  // leave the path field empty.
  EXPECT_EQ(bxrdataread(nullptr, path.c_str(), "BXRDATA"), nullptr);
  EXPECT_EQ(bxrdataread(&data.d, nullptr, "BXRDATA"), nullptr);
  EXPECT_EQ(bxrdataread(&data.d, "  ", "BXRDATA"), nullptr);
  EXPECT_EQ(bxrdataread(&data.d, path.c_str(), ""), nullptr);
  EXPECT_EQ(bxrdataread(&data.d, dir.file("missing.dat").c_str(), "BXRDATA"), nullptr);
  EXPECT_STREQ(data.d.dataFilePath, "");
  // An absent section or a text without "[DATA]" leaves the record empty.
  EXPECT_EQ(bxrdataread(&data.d, path.c_str(), "OTHER"), &data.d);
  EXPECT_EQ(data.d.loaded, 0);
  std::string nodata = write("[PROPERTY]\nV=1\n[PROPERTY_END]\n", Form::Container, "nodata.dat");
  EXPECT_EQ(bxrdataread(&data.d, nodata.c_str(), "BXRDATA"), &data.d);
  EXPECT_EQ(data.d.loaded, 0);
  EXPECT_EQ(data.d.varCount, 0);
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  // Without data the context load returns 0 and the key stays 0; only a successful load stores key
  // 12.
  EXPECT_EQ(bxrgetdatafromfile(&db, nodata.c_str(), "BXRDATA", 12), 0);
  EXPECT_EQ(db.key, 0);
  EXPECT_EQ(bxrgetdatafromfile(&db, path.c_str(), "bxrdata", 12), 1);  // name upper-cased
  EXPECT_EQ(db.key, 12);
  EXPECT_EQ(db.data.varCount, 2);
  bxrcurrentdbfree(&db);
}

TEST_F(DataRead, LineSourceAndLineEnds) {
  std::string path = write("one\ntwo\n", Form::Container);
  char line[64];
  // The first call opens the section and gives the first line. The returned handle is passed back
  // for the next line, and null comes back together with the last line.
  void* h = bxrgetlinefromfile(path.c_str(), "bxrdata", nullptr, line, sizeof line, nullptr);
  EXPECT_STREQ(line, "one");
  ASSERT_NE(h, nullptr);
  h = bxrgetlinefromfile(path.c_str(), "bxrdata", nullptr, line, sizeof line, h);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(h, nullptr);

  char a[] = "abc\n", b[] = "abc", c[] = "ab\n\n", e[] = "";
  // Only one trailing line feed is removed, so "ab\n\n" keeps one, and a string without one is
  // left as it is.
  EXPECT_STREQ(bxrdelenterkeycode(a), "abc");
  EXPECT_STREQ(bxrdelenterkeycode(b), "abc");
  EXPECT_STREQ(bxrdelenterkeycode(c), "ab\n");
  EXPECT_STREQ(bxrdelenterkeycode(e), "");
  EXPECT_EQ(bxrdelenterkeycode(nullptr), nullptr);
}

TEST_F(DataRead, InfoFileOf3DData) {
  std::string info = dir.file("info.xml");
  // The "before" name comes ahead of any DataStart tag and is not an entry, and tag names match
  // regardless of case, so two entries are read; Other is ignored.
  ASSERT_TRUE(krtest::write_file(info,
      "<PartsName>before</PartsName>"
      "<DataStart></DataStart><PartsName>M6</PartsName><KRID>11</KRID>"
      "<BaseFileName>hb_m6</BaseFileName><FileExtensionName>stp</FileExtensionName>"
      "<datastart></datastart><partsname>M8</partsname><basefilename>hb_m8</basefilename>"
      "<Other>x</Other>"));
  Data data;
  EXPECT_EQ(bxrdata_Read3DInfo(&data.d, info.c_str()), 0);  // not loaded
  read(&data.d, kSmall);
  EXPECT_EQ(bxrdata_Read3DInfo(&data.d, info.c_str()), 2);
  // A second read empties the old list first, so the count stays 2 instead of growing.
  EXPECT_EQ(bxrdata_Read3DInfo(&data.d, info.c_str()), 2);  // emptied first
  EXPECT_EQ(bxrdata_Get3DCount(&data.d), 2);
  EXPECT_STREQ(data.d.info3D[0].krid, "11");
  char buf[8];
  // Parts names match regardless of case. The return value is the number of characters copied, cut
  // to the buffer, e.g. 4 bytes give "hb_" and 3.
  EXPECT_EQ(bxrdata_Get3DBaseFileName(&data.d, "m8", buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hb_m8");
  EXPECT_EQ(bxrdata_Get3DFileExtension(&data.d, "M6", buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "stp");
  EXPECT_EQ(bxrdata_Get3DBaseFileName(&data.d, "M6", buf, 4), 3);
  EXPECT_STREQ(buf, "hb_");
  // A name with no entry returns 0 and leaves the buffer empty.
  EXPECT_EQ(bxrdata_Get3DBaseFileName(&data.d, "before", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

}  // namespace

}  // namespace data_read_test
