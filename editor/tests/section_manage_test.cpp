// The draw manage rules: bracket lines of a section copied under a new name,
// the lines a program export keeps, names of imported sections, and an
// exported program turned back into stored form against the sample bolt
// family's variables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "editor_test_util.h"
#include "kr_test_util.h"
#include "bxrbase/expr.h"
#include "section_manage.h"

namespace {

using Lines = std::vector<std::string>;

// The section's own bracket lines and the program markers are dropped, and the remaining lines are
// wrapped in the new name's lines. Matching is case-sensitive, so "[old]" is copied. An empty
// input yields only the end line.
TEST(SectionManage, RenamedSectionLines) {
  struct Case {
    const char* what;
    Lines in, out;
  };
  const Case cases[] = {
      {"both bracket lines", {"[OLD]", "1,1", "[OLD_END]"}, {"[NEW]", "1,1", "[NEW_END]"}},
      {"no bracket lines", {"1,1", "2,2"}, {"[NEW]", "1,1", "2,2", "[NEW_END]"}},
      {"program markers go", {"[PRG]", "[OLD]", "1", "[OLD_END]", "[PRG_END]"},
       {"[NEW]", "1", "[NEW_END]"}},
      {"no end line", {"[OLD]", "1"}, {"[NEW]", "1", "[NEW_END]"}},
      {"no start line", {"1", "[OLD_END]"}, {"[NEW]", "1", "[NEW_END]"}},
      {"an empty section", {}, {"[NEW_END]"}},
      {"other names' lines are copied", {"[OTHER]", "[old]", "[OLD_END]"},
       {"[NEW]", "[OTHER]", "[old]", "[NEW_END]"}},
      {"a parts data text", {"[DATA]", "[VAR]", "[VAR_END]", "[DATA_END]"},
       {"[NEW]", "[DATA]", "[VAR]", "[VAR_END]", "[DATA_END]", "[NEW_END]"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kredit::RenameSectionLines(c.in, "OLD", "NEW"), c.out) << c.what;
}

// Only exact bracket lines of the section or program markers are dropped; a leading blank or a
// different case keeps the line.
TEST(SectionManage, ExportKeepsAllButTheBracketLines) {
  struct Case {
    const char* line;
    bool kept;
  };
  const Case cases[] = {{"[V_0]", false},  {"[V_0_END]", false}, {"[PRG]", false},
                        {"[PRG_END]", false}, {"[v_0]", true},     {"[V_1]", true},
                        {"1,1,0", true},     {"", true},           {" [V_0]", true}};
  for (const Case& c : cases) EXPECT_EQ(kredit::ExportKeepsLine(c.line, "V_0"), c.kept) << c.line;
}

// "[DATA]" counts only if it lies within the first 1024 bytes: 1018 + 6 = 1024 fits, 1019 + 6 =
// 1025 does not. Import names take the lowest free suffix: NEW_PRG, NEW_PRG1 and NEW_PRG2 are
// taken, so NEW_PRG3 is chosen. NEW_DATA is free.
TEST(SectionManage, ImportNamesAndDataTexts) {
  EXPECT_TRUE(kredit::IsDataText("[DATA]\r\n[PROPERTY]"));
  EXPECT_TRUE(kredit::IsDataText(std::string(1018, 'x') + "[DATA]"));
  EXPECT_FALSE(kredit::IsDataText(std::string(1019, 'x') + "[DATA]")) << "past 1024 bytes";
  EXPECT_FALSE(kredit::IsDataText("[data]"));
  const std::set<std::string> used = {"NEW_PRG", "NEW_PRG1", "NEW_PRG2", "NEW_DATA1"};
  const auto taken = [&](const std::string& n) { return used.count(n) != 0; };
  EXPECT_EQ(kredit::ImportSectionName(false, taken), "NEW_PRG3");
  EXPECT_EQ(kredit::ImportSectionName(true, taken), "NEW_DATA");
  EXPECT_EQ(kredit::ImportSectionName(false, [](const std::string&) { return false; }), "NEW_PRG");
}

TEST(SectionManage, LinesAndBracketLines) {
  // Both CRLF and LF end a line, inner empty lines are kept, and an empty text has no lines.
  EXPECT_EQ(kredit::SplitLines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
  EXPECT_EQ(kredit::SplitLines(""), Lines{});
  EXPECT_TRUE(kredit::HasBracketLines({"1", "[X]"}));
  // A bracket line must start with "[" and end with "]" as a whole; a lone "[" is not one.
  EXPECT_FALSE(kredit::HasBracketLines({"1,[X]", "[X", "X]", "[", ""}));
}

class ImportedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    edtest::in_container(dir_.file("b.dat"),
                         edtest::slurp(krtest::data_path(KR_SAMPLE_SOURCE_DIR,
                                                         "iso4017_hexbolt/BXRDATA.txt")),
                         "BXRDATA");
  }
  krtest::TempDir dir_;
};

TEST_F(ImportedProgram, DisplayFormTurnsBackIntoStoredForm) {
  edtest::ReadBack data(dir_.file("b.dat"));
  ASSERT_EQ(data->varCount, 8);
  struct Case {
    const char* display;
    const char* stored;
  };
  // Each variable name is replaced by its W number (d→W1, P→W2, k→W4, e→W5, l→W6, TL→W8). Text
  // after "//" is left as it is.
  const Case cases[] = {
      {"1,1,0,7,,0,-k,-e/2,0,-e/2,,,//head: lower edge", "1,1,0,7,,0,-W4,-W5/2,0,-W5/2,,,//head: lower edge"},
      {"10,1,0,3,,0,0,-d/2+P*0.6134,l,-d/2", "10,1,0,3,,0,0,-W1/2+W2*0.6134,W6,-W1/2"},
      {"12,1,3,1,,0,-k-2,0,l+2,0,,,//k and l", "12,1,3,1,,0,-W4-2,0,W6+2,0,,,//k and l"},
      {"3, 1 ,0", "3, 1 ,0"},            // fields without names keep their blanks
      {"1,TL", "1,W8"},
      {"1,unknown,x(", "1,unknown,x("},  // unknown names and rejected fields stay
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kredit::StoredProgramLine(c.display, data.get()), c.stored) << c.display;
    // The export's own translation gives the display form back.
    char back[BXR_CALC_TRANSLATE_MAX] = {};
    bxrCalcStr_Translate(c.stored, back, data.get());
    const std::string display = c.display;
    // The round trip is checked only where the display form has no blanks and no unknown names,
    // since those cannot come back the same.
    if (display.find(' ') == std::string::npos && display.find("unknown") == std::string::npos) {
      EXPECT_EQ(std::string(back), display);
    }
  }
  EXPECT_EQ(kredit::StoredProgramLine("1,k", nullptr), "1,k") << "no parts data";
}

TEST_F(ImportedProgram, TextsWithBracketLinesOrPartsDataStayAsTheyAre) {
  edtest::ReadBack data(dir_.file("b.dat"));
  const std::string bracketed = "[V_X]\r\n1,1,0,7,,0,-k\r\n[V_X_END]\r\n";
  EXPECT_EQ(kredit::ImportText(bracketed, data.get()), bracketed);
  const std::string parts = "[DATA]\n1=k\n";
  EXPECT_EQ(kredit::ImportText(parts, data.get()), parts);
  // Plain program lines are converted one by one, and each output line, the last included, ends
  // with CRLF.
  EXPECT_EQ(kredit::ImportText("1,1,0,7,,0,-k\n2,1,0,7,,0,e", data.get()),
            "1,1,0,7,,0,-W4\r\n2,1,0,7,,0,W5\r\n");
}

}  // namespace
