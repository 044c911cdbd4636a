// Question data: searching the question values, limits and operators read
// through refer links, answers passed on into referenced child parts, and
// the no-show and no-reset statuses.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bxrsettings.h"
#include "values_test_util.h"

namespace question_test {

namespace {

using valtest::Family;
using valtest::family;

std::map<int, std::string> g_files;

int host_callback(BxrDatFileRequest* r) {
  auto it = g_files.find(r->catid);
  if (it != g_files.end()) bxr_strncpy(r->datfile, it->second.c_str(), sizeof r->datfile);
  return 1;
}

// Registers a child part's data file with the host stand-in.
class WithChild : public ::testing::Test {
 protected:
  void SetUp() override {
    g_files.clear();
    bxrSetGetDatFileNameByCatIDFunc(host_callback);
  }
  void TearDown() override {
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    g_files.clear();
  }
  void child(int key, const std::string& text) {
    std::string path = dir.file("child" + std::to_string(key) + ".dat");
    ASSERT_TRUE(datatest::pack_sections(path, {{"BXRDATA", text}}));
    g_files[key] = path;
  }
  void child_fixture(int key, const char* name) {
    child(key, datatest::read_text(datatest::fixture(name)));
  }
  krtest::TempDir dir;
};

TEST(QuestionData, SearchQuestionValues) {
  Family f(family({"1=X,0,1,1,,,0,,,,0,0,-1,0,'X'", "2=Y,1,1,1,,,0,,,,0,0,-1,0,'Y'",
                   "3=Z,0,1,1,,,0,,,,0,0,-1,0,'Z'"},
                  {"1=10;20;", "2=10;20;"}, {"r\t10\t10\t"}));
  ASSERT_TRUE(f.loaded);
  struct {
    int var;
    const char* text;
    const char* found;
  } cases[] = {{0, "15", "10"}, {1, "15", "15"}, {0, "", "10"}, {0, nullptr, "10"},
               {1, "20", "20"}, {0, "20", "20"}, {2, "15", nullptr}, {5, "15", nullptr}};
  for (const auto& c : cases) {
    const char* r = bxrSearchQuestionData(&f.db.data, c.var, c.text);
    if (c.found)
      EXPECT_STREQ(r, c.found) << c.var << " " << (c.text ? c.text : "(null)");
    else
      EXPECT_EQ(r, nullptr) << c.var;
  }
}

TEST(QuestionData, OwnLimitsAndOperators) {
  Family f(family({"1=A,0,1,0,,,0,,,,0,0,-1,0,'A'", "2=B,0,1,0,,,0,,,,0,0,-1,0,'B'",
                   "3=C,0,1,0,,,0,,,,0,0,-1,0,'C'"},
                  {"2=>W1/2,<=W1*3;", "3=>=5,<7;"}, {"r\t4\t\t"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  double v = -1;
  ASSERT_EQ(bxrGetQuestionDataMaxLimit(&f.db, 1, &v), 1);
  EXPECT_EQ(v, 12.0);
  EXPECT_EQ(f.db.data.vars[1].question.cachedMax, 12.0);
  ASSERT_EQ(bxrGetQuestionDataMinLimit(&f.db, 1, &v), 1);
  EXPECT_EQ(v, 2.0);
  EXPECT_STREQ(bxrGetQuestionDataMinVarCompOperatorStr(&f.db, 1), ">");
  EXPECT_EQ(bxrGetQuestionDataMaxVarCompOperatorStr(&f.db, 1), nullptr);  // "<=": inclusive
  EXPECT_EQ(bxrQDataMinIsExclusive(&f.db, 1), 1);
  EXPECT_EQ(bxrQDataMaxIsExclusive(&f.db, 1), 0);
  // ">=" before 5 reads as inclusive.
  EXPECT_EQ(bxrGetQuestionDataMinVarCompOperatorStr(&f.db, 2), nullptr);
  EXPECT_EQ(bxrQDataMinIsExclusive(&f.db, 2), 0);
  EXPECT_STREQ(bxrGetQuestionDataMaxVarCompOperatorStr(&f.db, 2), "<");
  // Failures leave the out value alone.
  v = -1;
  EXPECT_EQ(bxrGetQuestionDataMaxLimit(&f.db, 1, nullptr), 0);
  EXPECT_EQ(bxrGetQuestionDataMaxLimit(&f.db, 3, &v), 0);
  EXPECT_EQ(bxrGetQuestionDataMaxLimit(nullptr, 1, &v), 0);
  DrawData* draw = f.db.currentDraw;
  f.db.currentDraw = nullptr;
  EXPECT_EQ(bxrGetQuestionDataMinLimit(&f.db, 1, &v), 0);
  EXPECT_EQ(v, -1);
  EXPECT_STREQ(bxrGetQuestionDataMinVarCompOperatorStr(&f.db, 1), ">");  // no draw data needed
  EXPECT_EQ(bxrGetAttentionNoShowStatus(&f.db, 0, 0), 1);
  f.db.currentDraw = draw;
}

TEST_F(WithChild, LimitsOfAMirroredVariableAreReadInTheChild) {
  child(700, family({"1=t,0,1,0,,,0,,,,0,0,-1,0,'t'", "3=k,0,1,0,,,0,,,,0,0,-1,0,'k'"},
                    {"1=>=1,W3*2;"}, {"A\t0.5\t5"}));
  Family f(family({"1=d,0,1,0,,,0,,,,0,0,-1,0,'d'", "2=T,0,1,0,,,0,,,,1,700,1,0,'T'"}, {},
                  {"M6\t6\t"}, "[REFERDATAID_TAB]\nID,2,\n1,1,\n[REFERDATAID_TAB_END]\n"));
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* c = bxrgetchilddb(&f.db, 700);
  ASSERT_NE(c, nullptr);
  bxrcurrentdata_free(&c->currentDraw->current);
  ASSERT_NE(bxrSetCurrentData(c, &c->currentDraw->current, 0), nullptr);
  double v = 0;
  ASSERT_EQ(bxrGetQuestionDataMaxLimit(&f.db, 1, &v), 1);
  EXPECT_EQ(v, 10.0);
  EXPECT_EQ(c->data.vars[0].question.cachedMax, 10.0);
  EXPECT_EQ(f.db.data.vars[1].question.cachedMax, 0.0);
  ASSERT_EQ(bxrGetQuestionDataMinLimit(&f.db, 1, &v), 1);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(bxrGetQuestionDataMinVarCompOperatorStr(&f.db, 1), nullptr);
  // A child without draw data on the way fails the limit.
  DrawData* draw = c->currentDraw;
  c->currentDraw = nullptr;
  EXPECT_EQ(bxrGetQuestionDataMaxLimit(&f.db, 1, &v), 0);
  c->currentDraw = draw;
  // The no-reset status reaches the mirrored child variable.
  EXPECT_EQ(bxrSetQDataNoResetStatus(&f.db, 1, 1), 1);
  EXPECT_EQ(bxrGetQDataNoResetStatus(&f.db, 1), 1);
  EXPECT_EQ(c->data.vars[0].question.noResetStatus, 1);
  EXPECT_EQ(bxrSetQDataNoResetStatus(&f.db, 9, 1), 0);
}

TEST_F(WithChild, ListAnswerPassesItsRowOnToEveryVariableOfTheChild) {
  child_fixture(700, "child_washer.txt");
  Family f(datatest::read_text(datatest::fixture("parent_bolt.txt")));
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* c = bxrgetchilddb(&f.db, 700);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(f.fill(1), nullptr);
  // Row 1 uses child row A (parts ID 5); the answer B names parts ID 9.
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 1, 1, "B"), 1);
  EXPECT_EQ(f.db.data.vars[1].question.current.number, 9);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(bxrGetPartsDataReferDataID(&f.db, v, 1), 9) << v;
    EXPECT_EQ(bxrGetPartsDataReferDataID(&f.db, v, 0), 9) << v;
    EXPECT_EQ(bxrGetPartsDataReferDataID(&f.db, v, 2), 77) << v;
  }
  EXPECT_EQ(bxrGetPartsDataReferDataID(&f.db, 0, 1), 0);
  EXPECT_EQ(f.value(1), "B");

  // Row 0 already uses B: its child row is made current and refilled.
  ASSERT_NE(f.fill(0), nullptr);
  bxrcurrentdata_free(&c->currentDraw->current);
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 1, 0, "B"), 1);
  EXPECT_EQ(c->data.currentRow, 1);
  ASSERT_NE(c->currentDraw->current.cells, nullptr);
  EXPECT_STREQ(c->currentDraw->current.cells[0].entry.value, "0.8");
}

TEST_F(WithChild, MirroredAnswerIsStoredInTheChild) {
  child_fixture(700, "child_washer.txt");
  Family f(datatest::read_text(datatest::fixture("parent_bolt.txt")));
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* c = bxrgetchilddb(&f.db, 700);
  ASSERT_NE(f.fill(0), nullptr);
  // WF (index 3) mirrors the child's finish F: the answer goes to the
  // child's variable for the child row of parent row 0 (B, parts ID 9).
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 3, 0, "Zinc"), 1);
  EXPECT_STREQ(c->data.vars[1].question.current.value, "Zinc");
  EXPECT_EQ(c->data.currentRow, 1);
  EXPECT_EQ(bxrGetPartsDataReferDataID(&f.db, 3, 0), 9);  // a mirror changes no rows
  EXPECT_EQ(bxrSetCurrentQData(&f.db, 3, 7, "Zinc"), 0);
  EXPECT_EQ(bxrSetCurrentQData(&f.db, 3, 0, nullptr), 0);
  EXPECT_EQ(bxrSetCurrentQData(nullptr, 3, 0, "Zinc"), 0);
}

TEST(QuestionData, EntryLookupsAndCurrentTexts) {
  Family f(family({"1=X,0,1,1,,,0,,,,0,0,-1,0,'X'"},
                  {"1=a|Alpha|'first';b|Beta|!!;c;"}, {"r\tc;c|Cee||'own c';"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "c");
  // The cell took the custom choice c with its description.
  EXPECT_STREQ(bxrGetCurrentModelTitle(&f.db, 0), "Cee");
  EXPECT_STREQ(bxrGetCurrentDescription(&f.db, 0), "own c");
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 0, 0, "b"), 1);
  EXPECT_STREQ(bxrGetCurrentModelTitle(&f.db, 0), "Beta");
  EXPECT_EQ(bxrGetAttentionNoShowStatus(&f.db, 0, 0), 1);  // "!!" of b
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 0, 0, "free"), 1);
  EXPECT_EQ(bxrGetCurrentModelTitle(&f.db, 0), f.cur()->cells[0].entry.value);
  EXPECT_EQ(bxrGetAttentionNoShowStatus(&f.db, 0, 0), 0);

  const QuestionEntry* e = bxrFindEntryForValue(&f.db, 0, 0, "a");
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->modelTitle, "Alpha");
  EXPECT_EQ(bxrFindEntryForValue(&f.db, 0, 0, "q"), nullptr);
  EXPECT_EQ(bxrFindEntryForValue(&f.db, 0, 3, "a"), nullptr);
  EXPECT_STREQ(bxrGetQuestionEntryText(&f.db.data, 0, 0, BXR_ENTRY_DESCRIPTION), "first");
  EXPECT_EQ(bxrGetQuestionEntryText(&f.db.data, 0, 3, BXR_ENTRY_VALUE), nullptr);
  EXPECT_STREQ(bxrGetCustomChoiceText(&f.db.data, 0, 0, 0, BXR_ENTRY_MODEL_TITLE), "Cee");
  EXPECT_EQ(bxrGetCustomChoiceText(&f.db.data, 0, 0, 1, BXR_ENTRY_VALUE), nullptr);
  const QuestionData& q = f.db.data.vars[0].question;
  EXPECT_EQ(bxrIndexInEntries(q.entries, q.entryCount, "c"), 2);
  EXPECT_EQ(bxrIndexInEntries(q.entries, q.entryCount, ""), -1);
  EXPECT_EQ(bxrIndexInEntries(q.entries, 0, "a"), 0);
  EXPECT_EQ(bxrIndexInEntries(q.entries, 0, "b"), -1);
}

}  // namespace

}  // namespace question_test
