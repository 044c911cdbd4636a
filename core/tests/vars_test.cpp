// Variable accessors: their preconditions (draw data, index), titles, show
// indexes, question data edits and refer-link following.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "bxrsettings.h"
#include "values_test_util.h"

namespace vars_test {

namespace {

using valtest::Family;
using valtest::family;

const char* const kVars[] = {"1=A,1,1,0,0.1,,0,pre,,suf,0,0,-1,0,'Alpha'",
                             "2=B,2,0,1,,,0,,W1*2,,0,0,-1,0,'"};

TEST(VarAccess, EveryDrawDataAccessorFailsWithoutDrawData) {
  Family f(family({kVars[0], kVars[1]}, {}, {"r\t1\tx"}));
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* db = &f.db;
  struct Case {
    const char* name;
    std::function<long long()> call;
    long long failure;
  };
  auto ptr = [](const void* p) { return p ? 1LL : 0LL; };
  const Case cases[] = {
      {"GetVarID", [&] { return bxrGetVarID(db, 0); }, 0},
      {"SetVarID", [&] { return bxrSetVarID(db, 0, 5); }, 0},
      {"GetVarType", [&] { return bxrGetVarType(db, 1); }, 0},
      {"SetVarType", [&] { return bxrSetVarType(db, 0, 1); }, 0},
      {"GetVarMode", [&] { return bxrGetVarMode(db, 0); }, 0},
      {"SetVarMode", [&] { return bxrSetVarMode(db, 0, 1); }, 0},
      {"VarIsVisible", [&] { return bxrVarIsVisible(db, 0); }, 0},
      {"SetVarVisible", [&] { return bxrSetVarVisible(db, 0, 1); }, 0},
      {"GetVisibleVarCount", [&] { return bxrGetVisibleVarCount(db); }, 0},
      {"SetOpShowIndex", [&] { return bxrSetOpShowIndex(db, 0, 2); }, 0},
      {"GetVarIndexByOpShowIndex", [&] { return bxrGetVarIndexByOpShowIndex(db, 2); }, -1},
      {"GetVarName", [&] { return ptr(bxrGetVarName(db, 0)); }, 0},
      {"SetVarName", [&] { return bxrSetVarName(db, 0, "Q"); }, 0},
      {"GetVarTitle", [&] { return ptr(bxrGetVarTitle(db, 0)); }, 0},
      {"SetVarTitle", [&] { return bxrSetVarTitle(db, 0, "Q"); }, 0},
      {"GetVarCalcFunc", [&] { return ptr(bxrGetVarCalcFunc(db, 1)); }, 0},
      {"GetVarAttentionMsg", [&] { return ptr(bxrGetVarAttentionMsg(db, 1)); }, 0},
      {"SetVarQMinStr", [&] { return bxrSetVarQMinStr(db, 0, "1"); }, 0},
      {"SetVarQMaxStr", [&] { return bxrSetVarQMaxStr(db, 0, "1"); }, 0},
      {"ClearVarQuestionData", [&] { return bxrClearVarQuestionData(db, 0); }, 0},
      {"AddVarQDataStr", [&] { return bxrAddVarQDataStr(db, 0, "1"); }, 0},
      {"SetVarQUnitDataMode", [&] { return bxrSetVarQUnitDataMode(db, 0, 1); }, 0},
      {"GetVarQUnitDataMode", [&] { return bxrGetVarQUnitDataMode(db, 0); }, 0},
      {"SetVarQUnitDataStr", [&] { return bxrSetVarQUnitDataStr(db, 0, "1"); }, 0},
      {"GetVarQUnitDataStr", [&] { return ptr(bxrGetVarQUnitDataStr(db, 0)); }, 0},
      {"GetVarPrefix", [&] { return ptr(bxrGetVarPrefix(db, 0)); }, 0},
      {"GetVarSuffix", [&] { return ptr(bxrGetVarSuffix(db, 0)); }, 0},
  };
  // With a draw data each succeeds (sets return 1, gets a value) ...
  for (const auto& c : cases) EXPECT_NE(c.call(), c.failure) << c.name;
  // ... and without one each fails and changes nothing.
  DrawData* draw = db->currentDraw;
  db->currentDraw = nullptr;
  VarData before = db->data.vars[0];
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.failure) << c.name;
  EXPECT_EQ(std::memcmp(&before, &db->data.vars[0], sizeof before), 0);
  // The index-only accessors still answer.
  EXPECT_EQ(bxrGetVarReferVarID(db, 0), -1);
  EXPECT_EQ(bxrGetVarCount(db), 2);
  db->currentDraw = draw;
}

TEST(VarAccess, FieldsTitlesAndShowIndexes) {
  Family f(family({kVars[0], kVars[1]}, {}, {"r\t1\tx"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  bxrcurrentdb* db = &f.db;
  EXPECT_EQ(bxrGetVarCount(db), 2);
  EXPECT_EQ(bxrGetVarCount(nullptr), 0);
  EXPECT_EQ(bxrGetVarIndexByID(&db->data, 2), 1);
  EXPECT_EQ(bxrGetVarIndexByID(&db->data, 3), -1);
  EXPECT_EQ(bxrGetVarIndexByID(nullptr, 2), -1);
  EXPECT_EQ(bxrGetVarID(db, 1), 2);
  EXPECT_EQ(bxrGetVarType(db, 1), 1);
  EXPECT_EQ(bxrGetVarMode(db, 1), 2);
  EXPECT_STREQ(bxrGetVarTitle(db, 0), "Alpha");
  EXPECT_STREQ(bxrGetVarTitle(db, 1), "B");  // empty title: the name
  EXPECT_STREQ(bxrGetVarUnitFormat(&db->data, 0), "0.1");
  EXPECT_EQ(bxrGetVarUnitFormat(&db->data, 2), nullptr);
  EXPECT_STREQ(bxrGetVarCalcFunc(db, 1), "W1*2");
  EXPECT_STREQ(bxrGetVarPrefix(db, 0), "pre");
  EXPECT_STREQ(bxrGetVarSuffix(db, 0), "suf");
  EXPECT_EQ(bxrGetVarID(db, 2), 0);
  EXPECT_EQ(bxrGetVarID(db, -1), 0);

  // Visibility: the flag, else the show flag the program set by name.
  EXPECT_EQ(bxrVarIsVisible(db, 1), 0);
  EXPECT_EQ(bxrGetVisibleVarCount(db), 1);
  bxrCurrentData_SetShow(f.cur(), "B");
  EXPECT_EQ(bxrVarIsVisible(db, 1), 1);
  EXPECT_EQ(bxrGetVisibleVarCount(db), 2);

  EXPECT_EQ(bxrSetOpShowIndex(db, 1, -2), 0);
  EXPECT_EQ(bxrSetOpShowIndex(db, 1, 4), 1);
  EXPECT_EQ(bxrGetVarIndexByOpShowIndex(db, 4), 1);
  EXPECT_EQ(bxrSetOpShowIndex(db, 1, -1), 1);
  EXPECT_EQ(db->data.vars[1].opShowIndex, -1);
  EXPECT_EQ(bxrGetVarIndexByOpShowIndex(db, -1), -1);
  EXPECT_EQ(bxrSetOpShowIndex(db, 0, 3), 1);
  EXPECT_EQ(bxrReSetOpShowIndex(db), 1);
  EXPECT_EQ(bxrGetVarIndexByOpShowIndex(db, 3), -1);
  EXPECT_EQ(bxrReSetOpShowIndex(nullptr), 0);

  EXPECT_EQ(bxrGetVarReferVarID(nullptr, 0), -2);
  EXPECT_EQ(bxrGetVarReferStatus(nullptr, 0), 0);
  EXPECT_EQ(bxrGetVarReferPartsID(db, 5), 0);
}

TEST(VarAccess, TextSettersAndQuestionEdits) {
  Family f(family({kVars[0]}, {"1=1,9;2;4;"}, {"r\t1"}));
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* db = &f.db;
  EXPECT_EQ(bxrSetVarTitle(db, 0, "Length"), 1);
  EXPECT_STREQ(bxrGetVarTitle(db, 0), "Length");
  EXPECT_EQ(bxrSetVarTitle(db, 0, nullptr), 0);
  EXPECT_EQ(db->data.vars[0].title, nullptr);
  EXPECT_STREQ(bxrGetVarTitle(db, 0), "A");
  EXPECT_EQ(bxrSetVarQMaxStr(db, 0, "W1*3"), 1);
  EXPECT_STREQ(db->data.vars[0].question.maxExpr, "W1*3");
  EXPECT_EQ(bxrSetVarQUnitDataStr(db, 0, "0.5"), 1);
  EXPECT_STREQ(bxrGetVarQUnitDataStr(db, 0), "0.5");
  EXPECT_EQ(bxrSetVarQUnitDataMode(db, 0, 1), 1);
  EXPECT_EQ(bxrGetVarQUnitDataMode(db, 0), 1);

  EXPECT_EQ(bxrGetQuestionDataCount(db, 0), 2);
  EXPECT_EQ(bxrAddVarQDataStr(db, 0, nullptr), 0);
  EXPECT_EQ(bxrGetQuestionDataCount(db, 0), 2);
  EXPECT_EQ(bxrAddVarQDataStr(db, 0, "8"), 1);
  EXPECT_EQ(bxrGetQuestionDataCount(db, 0), 3);
  EXPECT_STREQ(bxrGetQuestionDataValue(&db->data, 0, 2), "8");
  EXPECT_EQ(db->data.vars[0].question.entries[2].number, 0);
  EXPECT_EQ(db->data.vars[0].question.entries[3].value, nullptr);  // the spare
  EXPECT_EQ(bxrClearVarQuestionData(db, 0), 1);
  EXPECT_EQ(bxrGetQuestionDataCount(db, 0), 0);
  EXPECT_EQ(db->data.vars[0].question.maxExpr, nullptr);
  EXPECT_EQ(bxrAddVarQDataStr(db, 0, "x"), 1);
  EXPECT_EQ(bxrGetQuestionDataCount(db, 0), 1);
}

TEST(VarAccess, ReferringVariableWithoutItsChildKeepsItsOwnTexts) {
  bxrSetGetDatFileNameByCatIDFunc(nullptr);
  Family f(datatest::read_text(datatest::fixture("parent_bolt.txt")));
  ASSERT_TRUE(f.loaded);
  ASSERT_EQ(bxrgetchilddb(&f.db, 700), nullptr);
  EXPECT_STREQ(bxrGetVarCalcFunc(&f.db, 2), "W1*2");
  EXPECT_STREQ(bxrGetVarAttentionMsg(&f.db, 2), "replaced by the child");
  EXPECT_EQ(bxrGetVarReferStatus(&f.db, 2), 1);
  EXPECT_EQ(bxrGetVarReferPartsID(&f.db, 2), 700);
  EXPECT_EQ(bxrGetVarReferVarID(&f.db, 2), 1);
}

}  // namespace

}  // namespace vars_test
