// Filling a current data: row clamping, the choice of each variable's value
// from custom values, question values, limits, steps, answers, parts IDs
// and expressions, and the number formatting of the stored value texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values_test_util.h"

namespace current_select_test {

namespace {

using valtest::Family;
using valtest::family;

struct RowCase {
  int row;
  const char* expected;
};

// One variable X (ID 1) over rows whose cells are given; each row's value
// is checked against the table.
void check_rows(const std::string& varLine, const std::vector<std::string>& questions,
                const std::vector<std::string>& rows, const std::vector<RowCase>& cases) {
  Family f(family({varLine}, questions, rows));
  ASSERT_TRUE(f.loaded);
  for (const auto& c : cases) {
    ASSERT_NE(f.fill(c.row), nullptr) << varLine << " row " << c.row;
    EXPECT_EQ(f.value(0), c.expected) << varLine << " row " << c.row << " (" << rows[c.row] << ")";
  }
}

TEST(ValueSelection, NearestCustomValueWithoutFreeInput) {
  // Custom values 10, 20, 30; on equal distance the earlier entry wins.
  check_rows("1=X,0,1,0,,,0,,,,0,0,-1,0,'X'", {},
             {"r\t26;10;20;30;", "r\t25;10;20;30;", "r\t15;10;20;30;", "r\t20.000001;10;20;30;",
              "r\t99999999;10;20;30;"},
                          // Nothing nearer than 2e7: the first entry.
             {{0, "30"}, {1, "20"}, {2, "10"}, {3, "20"}, {4, "10"}});
}

TEST(ValueSelection, CustomValuesWithFreeInputAndRange) {
  // Free input between 12 and 28: out of range takes the first or last
  // custom value, in range the typed value stays.
  check_rows("1=X,1,1,0,,,0,,,,0,0,-1,0,'X'", {"1=12,28;"},
             {"r\t5;10;20;30;", "r\t40;10;20;30;", "r\t17.5;10;20;30;", "r\t;10;20;30;"},
             {{0, "10"}, {1, "30"}, {2, "17.5"}, {3, "10"}});
}

TEST(ValueSelection, QuestionValuesWithoutStepOrRange) {
  // No range (maximum equals minimum): 26 takes the next greater value; 35
  // has none and falls through to the default value, the first one.
  check_rows("1=X,0,1,0,,,0,,,,0,0,-1,0,'X'", {"1=,;10;20;30;"},
             {"r\t26", "r\t35", "r\t20", "r\t", "r\t9.999995"},
             {{0, "30"}, {1, "10"}, {2, "20"}, {3, "10"}, {4, "10"}});
}

TEST(ValueSelection, QuestionValuesClampedToTheRange) {
  check_rows("1=X,0,1,0,,,0,,,,0,0,-1,0,'X'", {"1=15,25;10;20;30;"},
             {"r\t5", "r\t26", "r\t18"}, {{0, "20"}, {1, "30"}, {2, "20"}});
}

TEST(ValueSelection, StepsAndExclusiveLimits) {
  // Exclusive minimum 0, maximum 10, step 0.5, no free input and an empty
  // base: the minimum plus one step.
  check_rows("1=X,0,1,0,0.5,,1,,,,0,0,-1,0,'X'", {"1=>0,10;0.5;"},
             {"r\t", "r\t3.25", "r\t12", "r\t-4"}, {{0, "0.5"}, {1, "3.2"}, {2, "10.0"}, {3, "0.5"}});
  // Exclusive maximum: one step below it.
  check_rows("1=X,0,1,0,0.5,,1,,,,0,0,-1,0,'X'", {"1=0,<10;0.5;"}, {"r\t12", "r\t"},
             {{0, "9.5"}, {1, "0.0"}});
}

TEST(ValueSelection, FreeInputWithinLimits) {
  check_rows("1=X,1,1,0,0.1,,0,,,,0,0,-1,0,'X'", {"1=2,8;"},
             {"r\t3.14159", "r\t9", "r\t1", "r\t"},
             // The typed value stays (then takes the unit format); out of
             // range it is clamped and printed with the unit format.
             {{0, "3.1"}, {1, "8.0"}, {2, "2.0"}, {3, "2.0"}});
}

TEST(ValueSelection, ChoiceVariables) {
  // Custom choices first, then the question choices, then the default.
  check_rows("1=X,0,1,1,,,0,,,,0,0,-1,0,'X'", {"1=a;b;c;"},
             {"r\tb", "r\tz", "r\tq;p;q;", "r\tz;p;q;", "r\t"},
             {{0, "b"}, {1, "a"}, {2, "q"}, {3, "p"}, {4, "a"}});
  // With free input an unknown value stays.
  check_rows("1=X,1,1,1,,,0,,,,0,0,-1,0,'X'", {"1=a;b;c;"}, {"r\tz", "r\tz;p;q;"},
             {{0, "z"}, {1, "z"}});
}

TEST(ValueSelection, ExpressionsAndUnitFormat) {
  Family f(family({"1=A,0,1,0,,,0,,,,0,0,-1,0,'A'", "2=B,0,1,0,0.01,,0,,W1*5,,0,0,-1,0,'B'",
                   "3=C,0,1,0,,,0,,W1*5,,0,0,-1,0,'C'", "4=D,0,1,0,1,,0,,W5+1,,0,0,-1,0,'D'",
                   "5=E,0,1,0,,,0,,,,0,0,-1,0,'E'"},
                  {}, {"r\t5\t\t\t\t7;10;20;"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "5");
  EXPECT_EQ(f.value(1), "25.00");
  EXPECT_EQ(f.value(2), "25.0000000000000000");
  // D sees the first-pass value of E, which comes after it.
  EXPECT_EQ(f.value(3), "8");
  EXPECT_EQ(f.value(4), "10");
  EXPECT_STREQ(f.cur()->cells[1].calcFunc, "W1*5");
  EXPECT_EQ(f.cur()->cellCount, 5);
  // The answers of expression variables stay as they were.
  EXPECT_EQ(f.db.data.vars[1].question.current.value, nullptr);
  EXPECT_STREQ(f.db.data.vars[0].question.current.value, "5");
}

TEST(ValueSelection, RowIndexIsClamped) {
  Family f(family({"1=X,0,1,0,,,0,,,,0,0,-1,0,'X'"}, {}, {"r\t1", "r\t2", "r\t3"}));
  ASSERT_TRUE(f.loaded);
  const RowCase cases[] = {{99, "3"}, {3, "3"}, {-3, "1"}, {1, "2"}};
  for (const auto& c : cases) {
    ASSERT_NE(f.fill(c.row), nullptr);
    EXPECT_EQ(f.value(0), c.expected) << c.row;
  }
}

TEST(ValueSelection, NothingToFillLeavesTheRecord) {
  bxrcurrentdb empty = {};
  bxrcurrentdbini(1, &empty);
  bxrcurrentdata* cur = &empty.currentDraw->current;
  EXPECT_EQ(bxrSetCurrentData(&empty, cur, 0), nullptr);  // no parts rows
  EXPECT_EQ(cur->cells, nullptr);
  EXPECT_EQ(bxrSetCurrentData(nullptr, cur, 0), nullptr);
  EXPECT_EQ(bxrSetCurrentData(&empty, nullptr, 0), nullptr);
  bxrcurrentdbfree(&empty);

  Family f(family({"1=X,0,1,0,,,0,,,,0,0,-1,0,'X'"}, {}, {"r\t1"}));
  ASSERT_TRUE(f.loaded);
  OriginalData* cells = f.db.data.rows[0].cells;
  f.db.data.rows[0].cells = nullptr;  // a row without value cells
  bxrcurrentdata_free(f.cur());
  EXPECT_EQ(bxrSetCurrentData(&f.db, f.cur(), 0), nullptr);
  EXPECT_EQ(f.cur()->cells, nullptr);
  EXPECT_EQ(f.cur()->cellCount, 0);
  f.db.data.rows[0].cells = cells;
}

TEST(ValueSelection, PartsIdValueWinsWhileTheAnswerIsEmpty) {
  Family f(family({"1=X,1,1,0,,,0,,,,0,0,-1,0,'X'", "2=Y,0,1,0,,,0,,,,0,0,-1,0,'Y'"}, {},
                  {"r\t5\t6"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_EQ(bxrPartsIDAnalysis("CATID=100\tVAR1=17\t"), 1);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "17");
  EXPECT_EQ(f.value(1), "6");
  EXPECT_EQ(f.db.data.vars[0].question.noResetStatus, 1);
  EXPECT_EQ(f.db.data.vars[1].question.noResetStatus, 0);
  // Once the user answered, the answer wins over the handed-in value.
  f.db.data.vars[0].question.current.value = bxrStrReset(f.db.data.vars[0].question.current.value, "9");
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "9");
  // Without the parts ID the kept answer still holds (no-reset status).
  bxrPartsIDAnalysis_UnLoad();
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "9");
}

TEST(ValueSelection, AnswerOfAFreeInputVariableIsKeptAcrossRows) {
  Family f(family({"1=X,1,1,0,,,0,,,,0,0,-1,0,'X'"}, {"1=0,100;"}, {"r\t5", "r\t6"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "5");
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 0, 0, "42"), 1);
  EXPECT_EQ(f.value(0), "42");
  // Without the no-reset status the row's value comes back.
  ASSERT_NE(f.fill(1), nullptr);
  EXPECT_EQ(f.value(0), "6");
  ASSERT_EQ(bxrSetCurrentQData(&f.db, 0, 1, "42"), 1);
  ASSERT_EQ(bxrSetQDataNoResetStatus(&f.db, 0, 1), 1);
  ASSERT_NE(f.fill(0), nullptr);
  EXPECT_EQ(f.value(0), "42");
}

}  // namespace

namespace {

// A value stored again takes the entry it matches now: its number, flag and
// texts, also when the cell holds the same value text already; a value
// without a match takes the bare value and empty texts.
TEST(ValueSelection, StoredValueTakesTheEntryItMatchesNow) {
  Family f(family({"1=X,0,1,1,,,0,,,,0,0,-1,0,'X'"}, {"1=A|TA'dA';B|TB;"}, {"r\tA"}));
  ASSERT_TRUE(f.loaded);
  ASSERT_NE(f.fill(0), nullptr);
  const QuestionEntry& cell = f.cur()->cells[0].entry;
  QuestionEntry& b = f.db.data.vars[0].question.entries[1];
  struct Step {
    const char* value;
    int number, noShow;
    const char* title;  // and the entry's own number and flag before the store
    int entryNumber, entryNoShow;
  } steps[] = {
      {"B", 0, 0, "TB", 0, 0}, {"B", 7, 0, "TB", 7, 0}, {"B", 9, 1, "TB", 9, 1},
      {"Z", 0, 0, "", 9, 1},   {"Z", 0, 0, "", 9, 1},   {"B", 9, 1, "TB", 9, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.value) + " " + std::to_string(s.entryNumber));
    b.number = s.entryNumber;
    b.noShow = s.entryNoShow;
    ASSERT_NE(bxrSetCurrentValue(&f.db, 0, s.value), nullptr);
    EXPECT_STREQ(cell.value, s.value);
    EXPECT_STREQ(cell.rawText, s.value[0] == 'B' ? "B|TB" : s.value);
    EXPECT_STREQ(cell.modelTitle, s.title);
    EXPECT_EQ(cell.number, s.number);
    EXPECT_EQ(cell.noShow, s.noShow);
  }
}

}  // namespace

}  // namespace current_select_test
