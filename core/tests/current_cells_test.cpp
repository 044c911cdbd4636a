// Value cells, program variables and program messages of a current data:
// value lookups by name, program variable values, show flags and message
// texts formatted from data-file formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage_fixture.h"
#include "programs/bxrexpr.h"
#include "values_test_util.h"

namespace current_cells_test {

namespace {

using valtest::CurrentData;

TEST(CurrentCells, GetVarValueByName) {
  CurrentData d{{{3, "D", "12.5"}, {4, "E", ""}}, {{"LEN", "40"}, {"D", "99"}}};
  char buf[8];
  struct {
    const char* name;
    const char* value;
    int length;
  } cases[] = {{"D", "12.5", 4}, {"LEN", "40", 2}, {"E", "", 0}, {"X", "", 0}, {"d", "", 0}};
  for (const auto& c : cases) {
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(bxrGetVarValue(&d.cur, c.name, buf, sizeof buf), c.length) << c.name;
    EXPECT_STREQ(buf, c.value) << c.name;
  }
  EXPECT_EQ(bxrGetVarValue(&d.cur, "D", buf, 3), 2);
  EXPECT_STREQ(buf, "12");
  EXPECT_EQ(bxrGetVarValue(&d.cur, nullptr, buf, 8), 0);
  EXPECT_EQ(bxrGetVarValue(&d.cur, "D", nullptr, 8), 0);
  EXPECT_EQ(bxrGetVarValue(&d.cur, "D", buf, 0), 0);
  EXPECT_EQ(bxrGetVarValue(nullptr, "D", buf, 8), 0);
}

TEST(CurrentCells, CopyNeverSplitsADoubleByteCharacter) {
  CodePage cp(932);
  CurrentData d{{{1, "N", "A\x95\x5C"}}};  // A表
  char buf[3];
  EXPECT_EQ(bxrGetVarValue(&d.cur, "N", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "A");
}

TEST(CurrentCells, ProgramVariableValues) {
  CurrentData d{{{3, "D", "7"}},
                {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}, {"E", nullptr}, {"F", nullptr}}};
  const struct {
    const char* expr;
    const char* value;
  } cases[] = {
      {"$ABC", "ABC"},
      {"  $ A", " A"},
      {"W3/2", "3.5000000000000000"},
      {"W3*2", "14"},
      {"-W3*1E30", "-7000000000000000420667350581248.0000000000000000"},
  };
  for (int i = 0; i < 5; ++i) {
    d.cur.prgVars[i].expr = bxrsetstr(nullptr, cases[i].expr);
    ASSERT_EQ(bxrCurrentData_EvalPrgVar(&d.cur, i), 1);
    EXPECT_STREQ(bxrCurrentData_PrgVarValue(&d.cur, i), cases[i].value) << cases[i].expr;
  }
  EXPECT_EQ(bxrCurrentData_EvalPrgVar(&d.cur, 5), 0);
  EXPECT_EQ(bxrCurrentData_PrgVarValue(&d.cur, -1), nullptr);
  // Later expressions see program variables by name.
  EXPECT_EQ(bxrgetcalc_value("E+1", &d.cur), 15.0);
}

TEST(CurrentCells, ShowFlagsAndLookups) {
  CurrentData d{{{3, "D", "7"}, {5, "H", "1"}}};
  EXPECT_EQ(bxrCurrentData_CellByName(&d.cur, "H"), 1);
  EXPECT_EQ(bxrCurrentData_CellByName(&d.cur, "Q"), -1);
  EXPECT_EQ(bxrCurrentData_CellByName(nullptr, "H"), -1);
  EXPECT_EQ(bxrCurrentData_CellByID(&d.cur, 3), 0);
  EXPECT_EQ(bxrCurrentData_CellByID(&d.cur, 4), -1);
  EXPECT_EQ(bxrCurrentData_SetShow(&d.cur, "H"), 1);
  EXPECT_EQ(bxrCurrentData_SetShow(&d.cur, "Q"), 0);
  EXPECT_EQ(bxrCurrentData_GetShow(&d.cur, "H"), 1);
  EXPECT_EQ(bxrCurrentData_GetShow(&d.cur, "D"), 0);
  EXPECT_EQ(bxrCurrentData_ClearShow(&d.cur), 1);
  EXPECT_EQ(bxrCurrentData_GetShow(&d.cur, "H"), 0);
  bxrcurrentdata empty = {};
  EXPECT_EQ(bxrCurrentData_ClearShow(&empty), 0);
}

class Messages : public ::testing::Test {
 protected:
  void add(const char* format, const char* a0, const char* a1 = nullptr, int colour = 3, int beep = 1) {
    auto* grown = static_cast<ProgramMessage*>(
        std::realloc(d.cur.prgMsgs, (d.cur.prgMsgCount + 1) * sizeof(ProgramMessage)));
    ASSERT_NE(grown, nullptr);
    d.cur.prgMsgs = grown;
    ProgramMessage& m = d.cur.prgMsgs[d.cur.prgMsgCount++];
    std::memset(&m, 0, sizeof m);
    m.format = const_cast<char*>(format);
    m.args[0] = const_cast<char*>(a0);
    m.args[1] = const_cast<char*>(a1);
    m.colour = colour;
    m.beep = beep;
  }
  CurrentData d{{{3, "D", "12.5"}, {4, "E", ""}}, {{"LEN", "40"}}};
};

TEST_F(Messages, ArgumentsNameValuesAndFormatsStaySafe) {
  add("D=%s L=%s", "D", "LEN");
  add("%s mm", "E");                  // empty value: the argument itself
  add("%n%n%n", "D");                 // printed as it stands
  add("%s %s %s %s %s %d", "D", "x"); // a fifth conversion and a number
  add("%-6s|%.2s", "D", "LEN");
  add(nullptr, "D");
  const struct {
    const char* text;
  } cases[] = {{"D=12.5 L=40"}, {"E mm"}, {"%n%n%n"}, {"12.5 x   %s %d"}, {"12.5  |40"}, {""}};
  for (int i = 0; i < 6; ++i) {
    char buf[64];
    int n = bxrCurrentData_MsgText(&d.cur, i, buf, sizeof buf);
    EXPECT_STREQ(buf, cases[i].text) << i;
    EXPECT_EQ(n, static_cast<int>(std::strlen(cases[i].text))) << i;
    EXPECT_STREQ(d.cur.prgMsgs[i].text, cases[i].text) << i;
  }
  // The cells are untouched by the formatting.
  char value[16];
  bxrGetVarValue(&d.cur, "D", value, sizeof value);
  EXPECT_STREQ(value, "12.5");
  EXPECT_EQ(bxrCurrentData_MsgColour(&d.cur, 0), 3);
  EXPECT_EQ(bxrCurrentData_MsgBeep(&d.cur, 0), 1);
  EXPECT_EQ(bxrCurrentData_MsgColour(&d.cur, 6), 0);
  EXPECT_EQ(bxrCurrentData_MsgBeep(&d.cur, -1), 0);
}

TEST_F(Messages, TextIsBoundedByItsFieldAndTheBuffer) {
  std::string longArg(3000, 'a');
  add("%s%s", longArg.c_str(), longArg.c_str());
  char small[5];
  EXPECT_EQ(bxrCurrentData_MsgText(&d.cur, 0, small, sizeof small), 4);
  EXPECT_STREQ(small, "aaaa");
  EXPECT_EQ(std::strlen(d.cur.prgMsgs[0].text), 1023u);
  char buf[8];
  EXPECT_EQ(bxrCurrentData_MsgText(&d.cur, 1, buf, sizeof buf), 0);
  EXPECT_EQ(bxrCurrentData_MsgText(&d.cur, 0, nullptr, 8), 0);
  EXPECT_EQ(bxrCurrentData_MsgText(&d.cur, 0, buf, 0), 0);
  EXPECT_EQ(bxrCurrentData_MsgText(nullptr, 0, buf, 8), 0);
}

TEST(CurrentCells, FreeOfAZeroedRecordKeepsItZeroed) {
  bxrcurrentdata cur;
  std::memset(&cur, 0, sizeof cur);
  bxrcurrentdata_free(&cur);
  bxrcurrentdata zero = {};
  EXPECT_EQ(std::memcmp(&cur, &zero, sizeof cur), 0);
  EXPECT_EQ(bxrcurrentdata_ini(nullptr), nullptr);
}

}  // namespace

}  // namespace current_cells_test
