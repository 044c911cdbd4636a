// The walk over every size of one family: the order of combinations, stepped
// and limited numeric values, skipped rows, the line texts, the callbacks,
// and the counts of sizes and drawing sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bxrcontext.h"
#include "bxrenum.h"
#include "bxrpartsid.h"
#include "bxrsettings.h"
#include "data_test_util.h"

namespace enum_sizes_test {

namespace {

// A parts data text: variable lines ("ID=name,mode,visible,type,unit,,step,
// prefix,calc,suffix,refer,partsID,varID,listMode,'title"), question lines,
// rows ("views|name\tcells...": views of the row, blank for the default
// views "0"), and extra sections.
std::string family(const std::vector<std::string>& vars, const std::vector<std::string>& questions,
                   const std::vector<std::string>& rows, const std::string& templ = "") {
  std::string t = "[DATA]\n[PROPERTY]\nV=" + std::to_string(vars.size()) +
                  "\nS=" + std::to_string(rows.size()) + "\nL=0\nI=" + templ +
                  "\n[PROPERTY_END]\n[VAR]\n";
  for (const auto& v : vars) t += v + "\n";
  t += "[VAR_END]\n[CUSTOM]\n";
  for (const auto& q : questions) t += q + "\n";
  t += "[CUSTOM_END]\n[PARTS_SET]\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    // The text before '|' gives the row's views; "|R1..." leaves it blank.
    std::string views = rows[i].substr(0, rows[i].find('|'));
    // Each set line names its views and its 1-based data row, which becomes DTID in the parts ID.
    t += "," + views + ",," + std::to_string(i + 1) + ",,0,\n";
  }
  t += "[PARTS_SET_END]\n[PARTS_DATA]\n";
  // The data line is the row's name and cells after the '|'.
  for (const auto& r : rows) t += r.substr(r.find('|') + 1) + "\n";
  t += "[PARTS_DATA_END]\n[DATA_END]\n";
  return t;
}

// What the callbacks saw.
struct Seen {
  std::vector<std::string> lines;
  std::string values;
  std::string vars;
};
// As in g_out, the callbacks have no context argument, so the fixture points this at its Seen for
// the test's duration.
Seen* g_seen = nullptr;

// Records "catid|partsID|optionText|modelName|zero" for each enumerated line.
void on_family_line(int64_t catid, void* rec, int64_t zero) {
  auto* e = static_cast<BxrPartsEnumInfo*>(rec);
  g_seen->lines.push_back(std::to_string(catid) + "|" + e->partsID + "|" + e->optionText + "|" +
                          e->modelName + "|" + std::to_string(zero));
}
// Records "var:type:title " each time the walk reports a variable.
void on_var(int type, int var, const char* title) {
  g_seen->vars += std::to_string(var) + ":" + std::to_string(type) + ":" + title + " ";
}
// Records "var=value " for each value the walk reports.
void on_value(int var, const char* value) {
  g_seen->values += std::to_string(var) + "=" + value + " ";
}

class EnumFamily : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    bxrPartsIDAnalysis_UnLoad();
  }
  void TearDown() override { g_seen = nullptr; }

  // Enumerates the family text as catalog ID 7; returns the result.
  int run(const std::string& text, int stepFlag, int combine = 1, std::string extra = "") {
    // The text goes in section BXRDATA; extra becomes the body of a V_0 section wrapped in its own
    // markers.
    path = dir.file("family.dat");
    std::vector<std::pair<std::string, std::string>> sections{{"BXRDATA", text}};
    if (!extra.empty()) sections.emplace_back("V_0", "[V_0]\n" + extra + "[V_0_END]\n");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function and this one
    // returns int.
    EXPECT_TRUE(datatest::pack_sections(path, sections));
    BxrPartsEnumInfo* e = static_cast<BxrPartsEnumInfo*>(std::calloc(1, sizeof(BxrPartsEnumInfo)));
    e->stepFlag = stepFlag;
    e->varProc = on_var;
    e->valueProc = on_value;
    CatInfo info{};
    // The catalog ID 7 appears in each line as the callback's catid and as CATID=7 in the parts
    // ID.
    info.ID = 7;
    int r = bxrGetPartsIndexList(&info, path.c_str(), e, on_family_line, combine);
    std::free(e);
    return r;
  }

  krtest::TempDir dir;
  std::string path;
  Seen seen;
};

// Visible, non-calculated variables with no unit, step or title beyond their names.
const char* kA = "1=A,1,1,0,,,0,,,,0,0,-1,0,'A'";
const char* kB = "2=B,1,1,0,,,0,,,,0,0,-1,0,'B'";

TEST_F(EnumFamily, TwoCustomListsGiveEveryCombinationInNestedOrder) {
  // Both rows list A as 10 and 20 and B as 1, 2 and 3, so 2 rows × 2 × 3 give 12 lines.
  ASSERT_EQ(1, run(family({kA, kB}, {}, {"|R1\t10;10;20;\t1;1;2;3;", "|R2\t10;10;20;\t1;1;2;3;"}), 0));
  std::vector<std::string> want;
  // The walk's order: rows outermost, then A, with B changing fastest.
  for (int row = 1; row <= 2; ++row)
    for (const char* a : {"10", "20"})
      for (const char* b : {"1", "2", "3"})
        want.push_back("7|CATID=7\tDTID=" + std::to_string(row) + "\tVIEWID=0\tVAR1=" + a +
                       "\tVAR2=" + b + "\t|A=" + a + " B=" + b + " |R" + std::to_string(row) + "|0");
  EXPECT_EQ(want, seen.lines);
}

// Numeric variable C in unit-step mode: its values for the limits, unit and
// step of each case, with and without the step flag.
struct StepCase {
  const char* name;
  const char* unit;
  const char* question;  // limits;step;
  int stepFlag;
  std::vector<std::string> values;
};

TEST_F(EnumFamily, UnitStepValues) {
  const StepCase cases[] = {
      {"inclusive", "0.1", "3=0,1;0.5;", 1, {"0.0", "0.5", "1.0"}},
      {"no step flag: not varied", "0.1", "3=0,1;0.5;", 0, {}},
      {"exclusive minimum", "0.1", "3=>0,1;0.5;", 1, {"0.1", "0.5", "1.0"}},
      {"exclusive maximum", "0.1", "3=0,<1;0.5;", 1, {"0.0", "0.5"}},
      {"blank unit prints by the step", "", "3=0,1;0.25;", 1, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {"zero step: the default only", "0.1", "3=0,1;0;", 1, {}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen{};
    // The step field is set to 1, and the case supplies the unit; the question gives the limits
    // and then the step.
    std::string var = std::string("3=C,1,1,0,") + c.unit + ",,1,,,,0,0,-1,0,'C'";
    // One row with a single empty cell, so only C can vary.
    ASSERT_EQ(1, run(family({var}, {c.question}, {"|R1\t"}), c.stepFlag));
    std::vector<std::string> got;
    for (const std::string& l : seen.lines) {
      // Takes the text between "VAR3=" and the next tab.
      size_t at = l.find("VAR3=") + 5;
      got.push_back(l.substr(at, l.find('\t', at) - at));
    }
    // A variable that is not varied still gives exactly one line.
    if (c.values.empty()) {
      EXPECT_EQ(1u, seen.lines.size());
    } else {
      EXPECT_EQ(c.values, got);
    }
  }
}

TEST_F(EnumFamily, QuestionValuesWithinTheLimits) {
  // Unit 1: the exclusive minimum 2 admits values from 3, the exclusive
  // maximum 6 values up to 5.
  std::string var = "3=C,1,1,0,1,,0,,,,0,0,-1,0,'C'";
  // Of the listed values 1 to 7, only 3, 4 and 5 lie strictly between 2 and 6.
  ASSERT_EQ(1, run(family({var}, {"3=>2,<6;1;2;3;4;5;6;7;"}, {"|R1\t"}), 0));
  EXPECT_EQ("0=3 0=4 0=5 ", seen.values);
  seen = Seen{};
  // Equal limits: every value.
  ASSERT_EQ(1, run(family({var}, {"3=0,0;1;2;"}, {"|R1\t"}), 0));
  EXPECT_EQ("0=1 0=2 ", seen.values);
}

TEST_F(EnumFamily, RowsWithoutViewsAreSkippedAndInvisibleOrCalculatedVariablesNotVaried) {
  // H has its visible field at 0; K has mode 0 and the calculation W1*2, so its value follows A
  // (W1).
  const char* hidden = "4=H,1,0,0,,,0,,,,0,0,-1,0,'H'";
  const char* calc = "5=K,0,1,0,1,,0,,W1*2,,0,0,-1,0,'K'";
  // R2's views are "9", and it gives no line; R1 gives one line per A value (1 and 2).
  ASSERT_EQ(1, run(family({kA, hidden, calc}, {}, {"|R1\t1;1;2;\t5;5;6;\t0", "9|R2\t1;1;2;\t5;5;6;\t0"}), 0));
  ASSERT_EQ(2u, seen.lines.size());
  // A=2 makes K = 2 × 2 = 4.
  EXPECT_EQ("7|CATID=7\tDTID=1\tVIEWID=0\tVAR1=2\t|A=2 K=4 |R1|0", seen.lines[1]);
  // The variable callback names each visible variable as the walk reaches it.
  EXPECT_EQ("0:0:A 2:0:K 2:0:K 2:0:K ", seen.vars);
  EXPECT_EQ("0=1 0=2 ", seen.values);
}

TEST_F(EnumFamily, ShowFlagsOfTheProgramMakeVariablesVisible) {
  // H is hidden but the program shows it: it is varied too.
  const char* hidden = "4=H,1,0,0,,,0,,,,0,0,-1,0,'H'";
  // The V_0 program line names H and shows it, so the 2 values of A and the 2 of H give 4 lines.
  ASSERT_EQ(1, run(family({kA, hidden}, {}, {"|R1\t1;1;2;\t5;5;6;"}), 0, 1, "1,15,,,,0,H\n"));
  // Without the program there would be 2 lines.
  EXPECT_EQ(4u, seen.lines.size()) << (seen.lines.empty() ? "" : seen.lines[0]);
}

TEST_F(EnumFamily, WithoutCombiningEachRowGivesOneLine) {
  // With combine 0 the single line carries the last listed value of each list: A=20 and B=3.
  ASSERT_EQ(1, run(family({kA, kB}, {}, {"|R1\t10;10;20;\t1;1;2;3;"}), 0, 0));
  ASSERT_EQ(1u, seen.lines.size());
  EXPECT_EQ("7|CATID=7\tDTID=1\tVIEWID=0\tVAR1=20\tVAR2=3\t|A=20 B=3 |R1|0", seen.lines[0]);
}

TEST_F(EnumFamily, FailuresAndTheCurrentContextIsRestored) {
  bxrcurrentdb* before = bxrGetCurrentDB();
  CatInfo info{};
  info.ID = 7;
  // A zeroed record is enough, since each of these calls fails before any line.
  BxrPartsEnumInfo e{};
  // An empty path, a missing file and a null item each return 0.
  EXPECT_EQ(0, bxrGetPartsIndexList(&info, "", &e, on_family_line, 1));
  EXPECT_EQ(0, bxrGetPartsIndexList(&info, dir.file("missing.dat").c_str(), &e, on_family_line, 1));
  EXPECT_EQ(0, bxrGetPartsIndexList(nullptr, "x.dat", &e, on_family_line, 1));
  EXPECT_TRUE(seen.lines.empty());
  EXPECT_EQ(before, bxrGetCurrentDB());
  ASSERT_EQ(1, run(family({kA}, {}, {"|R1\t1;1;2;"}), 0));
  // A successful walk also leaves the current context unchanged.
  EXPECT_EQ(before, bxrGetCurrentDB());
}

// ---- Counting ----------------------------------------------------------------

struct Sections {
  std::vector<std::string> names;
};
Sections* g_sections = nullptr;
// Records "name@found", or "name@-" when the position is negative.
void on_family_section(int64_t, void* name, int64_t pos) {
  g_sections->names.push_back(std::string(static_cast<const char*>(name)) + "@" +
                              (pos < 0 ? "-" : "found"));
}

// Reuses the family fixture's temporary directory, path, callbacks and SetUp.
class EnumCount : public EnumFamily {
 protected:
  void SetUp() override {
    EnumFamily::SetUp();
    g_sections = &sections;
  }
  void TearDown() override {
    g_sections = nullptr;
    EnumFamily::TearDown();
  }
  int count(const std::string& text, int combine, const std::vector<std::string>& programs,
            BxrPartsCountInfo* c) {
    path = dir.file("count.dat");
    std::vector<std::pair<std::string, std::string>> s{{"BXRDATA", text}};
    // Each named program is packed as an empty section, so that section can be found.
    for (const std::string& p : programs) s.emplace_back(p, "[" + p + "]\n[" + p + "_END]\n");
    EXPECT_TRUE(datatest::pack_sections(path, s));
    CatInfo info{};
    info.ID = 7;
    c->combine = combine;
    return bxrGetPartsCount(&info, path.c_str(), c, on_family_section);
  }
  Sections sections;
};

// With 0, 1 and 1 as the views of the three row-view pairs, the sections V_0, V_1 and V_1 are
// reported, and the return value is 3; the total counts one per row.
TEST_F(EnumCount, SectionsPerViewAndRow) {
  // Rows: R1 in views 0 and 1, R2 in view 1; programs exist for R1 view 0 and
  // R2 view 1 only.
  BxrPartsCountInfo c{};
  bxrlist list;
  bxrlist_ini(&list);
  // The count adds each section name to this list, and the test frees the names with free.
  c.sections = &list;
  std::string text = family({kA}, {}, {"01|R1\t1", "1|R2\t1"});
  EXPECT_EQ(3, count(text, 0, {"V_0", "V_1"}, &c));
  EXPECT_EQ((std::vector<std::string>{"V_0@found", "V_1@found", "V_1@found"}), sections.names);
  EXPECT_EQ(1, c.viewCount[0]);
  EXPECT_EQ(2, c.viewCount[1]);
  EXPECT_EQ(2, c.total);  // one per row
  ASSERT_EQ(3, bxrlist_getListCount(&list));
  bxrlist_MoveFirst(&list);
  EXPECT_STREQ("V_0", static_cast<const char*>(bxrlist_getListElement(&list)));
  // Each element is freed before the list itself.
  for (bxrlist_MoveFirst(&list); bxrlist_getListElement(&list); bxrlist_MoveNext(&list))
    std::free(bxrlist_getListElement(&list));
  bxrlist_free(&list);
}

TEST_F(EnumCount, SectionSelectingChoicesAreWalked) {
  const char* sel = "2=S,2,1,2,,,0,,,,0,0,-1,0,'S'";
  BxrPartsCountInfo c{};
  // S is of type 2 with the choices X and Y, and each choice gives its own section name.
  std::string text = family({sel}, {"2=X;Y;"}, {"|R1\tX"});
  EXPECT_EQ(1, count(text, 0, {"V_X_0"}, &c));
  // Only V_X_0 was packed, so V_Y_0 is reported as not found, and the result of 1 matches the
  // single section found.
  EXPECT_EQ((std::vector<std::string>{"V_X_0@found", "V_Y_0@-"}), sections.names);
}

TEST_F(EnumCount, CombinationsAreProductsOfValueCounts) {
  // A: 2 custom values, B: 3, C: unit steps 0..1 by 0.5 named in the
  // template (3), D: unit steps not in the template (1): 18 per row.
  const char* c3 = "3=C,1,1,0,0.1,,1,,,,0,0,-1,0,'C'";
  const char* d4 = "4=D,1,1,0,0.1,,1,,,,0,0,-1,0,'D'";
  BxrPartsCountInfo c{};
  std::string text = family({kA, kB, c3, d4}, {"3=0,1;0.5;", "4=0,1;0.5;"},
                            {"|R1\t1;1;2;\t1;1;2;3;\t\t", "|R2\t1;1;2;\t1;1;2;3;\t\t"}, "?A?C");
  // 18 per row × 2 rows = 36; every row has the default view 0.
  EXPECT_EQ(36, count(text, 1, {}, &c));
  EXPECT_EQ(36, c.viewCount[0]);
  EXPECT_EQ(36, c.total);
}

TEST_F(EnumCount, EmptyPathAndUnreadableFiles) {
  BxrPartsCountInfo c{};
  // Preset values show that a failing count still resets the fields to zero.
  c.viewCount[3] = 5;
  c.total = 9;
  bxrcurrentdb* db = bxrGetCurrentDB();
  // Precondition: no drawing is current before the count.
  ASSERT_EQ(nullptr, db->currentDraw);
  EXPECT_EQ(0, bxrGetPartsCount(nullptr, "", &c, on_family_section));
  // Even with no path the callback runs once, with an empty name and "not found".
  EXPECT_EQ((std::vector<std::string>{"@-"}), sections.names);
  EXPECT_EQ(0, c.viewCount[3]);
  EXPECT_EQ(0, c.total);
  sections.names.clear();
  CatInfo info{};
  // A missing file reports in the same way as an empty path.
  EXPECT_EQ(0, bxrGetPartsCount(&info, dir.file("missing.dat").c_str(), &c, on_family_section));
  EXPECT_EQ((std::vector<std::string>{"@-"}), sections.names);
}

TEST(EnumData, RowCountOfAContext) {
  // A null context and a freshly initialised one both count zero rows; the init and free calls are
  // paired.
  EXPECT_EQ(0, bxrgetdata_count(nullptr));
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  EXPECT_EQ(0, bxrgetdata_count(&db));
  bxrcurrentdbfree(&db);
}

}  // namespace

}  // namespace enum_sizes_test
