// The run loop of the interpreter: elements and their records, forward
// jumps, settings of program and part variables, condition commands,
// messages, show flags, extended commands and the set command's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrvalues.h"
#include "interp_test_util.h"
#include "kr_port.h"
#include "prg_test_util.h"

namespace interp_run_test {

namespace {

using interptest::ProgramFamily;
using interptest::Prog;

double reg(const char* name) { return bxrCalcTempVars(1, name, 0); }

TEST(InterpRun, OnePointCommand) {
  bxr::reset_scratch_for_test();
  Prog r({"1,2,1,7,,0,3,4"});
  ASSERT_EQ(r.run(), &r.store);
  EXPECT_EQ(r.store.built, 1);
  EXPECT_EQ(r.dump(), "0 t=2 row=0 c=7 lt=1 a=0,0 0: 3.000000 4.000000\n");
  EXPECT_EQ(reg("UA"), 3);
  EXPECT_EQ(reg("UB"), 4);
  EXPECT_EQ(krtest::dump_extents(&r.store), "extents max 3.000000 4.000000 min 0.000000 0.000000\n");
  EXPECT_EQ(r.prg.cmds[0].firstEle, 0);
  EXPECT_EQ(r.prg.cmds[0].eleCount, 1);
}

TEST(InterpRun, RefusalsAndEmptyPrograms) {
  EXPECT_EQ(bxrEleDataSet(nullptr), nullptr);
  Prog r({});
  r.dd.elements = nullptr;
  EXPECT_EQ(r.run(), nullptr);
  r.dd.elements = &r.store;
  r.dd.program = nullptr;
  EXPECT_EQ(r.run(), nullptr);
  r.dd.program = &r.prg;
  EXPECT_EQ(r.run(), &r.store);
  EXPECT_EQ(r.store.built, 0);  // no command: not built
  // A program that was never loaded runs its records but draws nothing.
  Prog u({"1,2,1,7,,0,3,4"});
  u.prg.loaded = 0;
  EXPECT_EQ(u.run(), &u.store);
  EXPECT_EQ(u.store.count, 0);
}

TEST(InterpRun, ForwardJumps) {
  struct Case {
    const char* name;
    int jumper;        // index of the command with the goto
    const char* go;    // its goto text
    int elements;      // elements of the run
    int firstRun;      // first command executed after the jumper
  } cases[] = {
      {"skips 3 and 4", 1, "5", 3, 4},
      {"next command", 1, "3", 5, 2},
      {"zero", 1, "0", 5, 2},
      {"backward", 3, "1", 5, 4},
      {"negative", 1, "-7", 5, 2},
      {"beyond the end", 0, "100", 1, 5},
      {"huge", 0, "2147483647", 1, 5},
      {"most negative", 0, "-2147483648", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string go[5] = {"0", "0", "0", "0", "0"};
    go[c.jumper] = c.go;
    Prog r({"1,2,1,7,," + go[0] + ",1,0", "2,1,1,7,," + go[1] + ",0,0,2,0", "3,2,1,7,," + go[2] + ",3,0",
           "4,2,1,7,," + go[3] + ",4,0", "5,2,1,7,," + go[4] + ",5,0"});
    r.run();
    EXPECT_EQ(r.store.count, c.elements);
    // Skipped commands report the jumper's first element and its count.
    const PrgCmd& j = r.prg.cmds[c.jumper];
    for (int k = c.jumper + 1; k < c.firstRun && k < 5; ++k) {
      EXPECT_EQ(r.prg.cmds[k].firstEle, j.firstEle) << k;
      EXPECT_EQ(r.prg.cmds[k].eleCount, j.eleCount) << k;
    }
    if (c.firstRun < 5) {
      EXPECT_EQ(r.prg.cmds[c.firstRun].eleCount, 1);
    }
  }
}

TEST(InterpRun, ProgramVariablesAndConditions) {
  Prog r({"1,0,,,,0,N=2,M=N*3,T=$text,X=1=2,noequals",
         "2,10,4,5,,,N>1,A=1,B=A+1,C=1,D=C+1",   // true: A then B; goto 4
         "3,2,1,7,,0,100,0",                       // skipped
         "4,10,0,6,,,N>5,E=1,E=2,F=1,F=F+10",     // false: F=F+10 then F=1; goto 6
         "5,2,1,7,,0,200,0",                       // skipped
         "6,2,1,7,,0,M,B"});
  r.run();
  EXPECT_STREQ(r.var("N"), "2");
  EXPECT_STREQ(r.var("M"), "6");
  EXPECT_STREQ(r.var("T"), "text");
  EXPECT_STREQ(r.var("X"), "1");   // the expression ends at the second "="
  EXPECT_STREQ(r.var("B"), "2");
  EXPECT_EQ(r.var("C"), nullptr);
  EXPECT_STREQ(r.var("F"), "1");   // false settings apply second, then first
  EXPECT_EQ(r.var("E"), nullptr);
  EXPECT_EQ(r.dump(), "0 t=2 row=5 c=7 lt=1 a=0,0 0: 6.000000 2.000000\n");
  EXPECT_EQ(r.dd.current.prgVarCount, 7);
  // A setting of a known name replaces its expression and value.
  Prog s({"1,0,,,,0,N=1,N=N+1,N=N*10.5"});
  s.run();
  EXPECT_EQ(s.dd.current.prgVarCount, 1);
  EXPECT_STREQ(s.var("N"), "21");
  EXPECT_STREQ(s.dd.current.prgVars[0].expr, "N*10.5");
}

TEST(InterpRun, MessagesShowFlagsAndExtendedCommands) {
  Prog r({"1,14,1,4,,0,%s mm %n %d%s,W9,second", "2,0,,,,0,", "3,0,,,,0,", "4,0,,,,0,",
         "5,0,,,,0,", "6,0,,,,0,", "7,301,a,b,c,0,d", "8,14,0,2,,0,plain"});
  r.run();
  ASSERT_EQ(r.dd.current.prgMsgCount, 2);
  EXPECT_EQ(bxrCurrentData_MsgBeep(&r.dd.current, 0), 1);
  EXPECT_EQ(bxrCurrentData_MsgColour(&r.dd.current, 0), 4);
  char text[256];
  bxrCurrentData_MsgText(&r.dd.current, 0, text, sizeof text);
  // Only the conversions with arguments expand; %n and %d print as written.
  EXPECT_STREQ(text, "W9 mm %n %dsecond");
  EXPECT_EQ(bxrCurrentData_MsgColour(&r.dd.current, 1), 2);

  bxrlist* list = bxrgetPrgData_pExCmdPrgIndexList(&r.dd);
  ASSERT_EQ(bxrlist_getListCount(list), 1);
  bxrlist_MoveFirst(list);
  EXPECT_EQ(*static_cast<int32_t*>(bxrlist_getListElement(list)), 6);
  EXPECT_EQ(r.store.count, 0);
  // A second run rebuilds the list from empty and appends its messages.
  r.run();
  EXPECT_EQ(bxrlist_getListCount(list), 1);
  EXPECT_EQ(r.dd.current.prgMsgCount, 4);
}

// A family with part variables: A (ID 1), B (ID 2, no unit), S (ID 4, a text),
// D (ID 5, unit 0.1) and the refer variable W (ID 6) of status 0.
std::string family_data() {
  return interptest::parts_data(
      {"1=A,0,1,0,,,0,,,,0,0,-1,0,'A'", "2=B,0,1,0,,,0,,,,0,0,-1,0,'B'",
       "4=S,0,1,0,,,0,,,,0,0,-1,0,'S'", "5=D,0,1,0,0.1,,0,,,,0,0,-1,0,'D'",
       "6=W,0,1,0,,,0,,,,0,0,-1,0,'W'"},
      "0", {{"P,,,1,,0,", "R1\t3\t9.999995\tM8\t1\t0\t"}});
}

TEST(InterpRun, DollarSettingsSetPartVariables) {
  ProgramFamily f(family_data(),
           {{"V_P_0", "[V_P_0]\n1,0,,,,0,$D=20,$S=$m8,$nothing=4\n2,2,1,7,,0,W5,W2\n"
                      "3,10,4,5,,,W4=$m8,K=1\n4,2,1,7,,0,K,0\n[V_P_0_END]\n"}});
  ASSERT_TRUE(f.loaded);
  DrawData* dd = f.draw(0, 0);
  ASSERT_NE(dd, nullptr);
  int d = bxrCurrentData_CellByName(&dd->current, "D");
  ASSERT_GE(d, 0);
  EXPECT_STREQ(dd->current.cells[d].entry.value, "20.0");
  int s = bxrCurrentData_CellByName(&dd->current, "S");
  EXPECT_STREQ(dd->current.cells[s].entry.value, "m8");
  // "$nothing" names no variable: a program variable of that name.
  ASSERT_EQ(dd->current.prgVarCount, 2);
  EXPECT_STREQ(dd->current.prgVars[0].name, "$nothing");
  EXPECT_EQ(f.dump(),
            "0 t=2 row=1 c=7 lt=1 a=0,0 0: 20.000000 9.999995\n"
            "1 t=2 row=3 c=7 lt=1 a=0,0 0: 1.000000 0.000000\n");
}

// A program of many single-element commands (an imported drawing) adds
// into arrays sized once for them; a copy that adds as many again grows
// them on from there, and a store freed and filled anew starts afresh (the
// sanitizer sees any write past the arrays).
TEST(InterpRun, ManyElementsFillArraysSizedOnceAndGrowBeyond) {
  constexpr int kPoints = 1500;
  Prog r({});
  for (int i = 0; i < kPoints; ++i)
    ASSERT_EQ(bxrPrgAddLine(&r.prg, ("0,2,1,7,,0," + std::to_string(i) + ",1").c_str()), 1);
  ASSERT_EQ(bxrPrgAddLine(&r.prg, ("0,8,0,,1,0,0,5,0,1," + std::to_string(kPoints)).c_str()), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(r.run(), &r.store);
    ASSERT_EQ(r.store.count, 2 * kPoints);
    for (int i : {0, kPoints - 1, kPoints, 2 * kPoints - 1}) {
      pointEle e{};
      ASSERT_EQ(bxrgetpointEle(i, &e, &r.store), 1);
      EXPECT_EQ(e.x, i % kPoints);
      EXPECT_EQ(e.y, i < kPoints ? 1 : 6);
      EXPECT_EQ(bxrGeteledata_NextShowIndex(i, &r.store), i + 1);
    }
    EXPECT_EQ(r.prg.cmds[kPoints].firstEle, kPoints);
    EXPECT_EQ(r.prg.cmds[kPoints].eleCount, kPoints);
    bxrEleDataFree(&r.store);
    bxrEleDataIni(&r.store);
  }
}

TEST(InterpRun, SetCommandWithoutReferenceAddsNothingAndDoesNotJump) {
  ProgramFamily f(family_data(),
           {{"V_P_0", "[V_P_0]\n1,9,1,7,0,3,0,0,0,W6,0\n2,2,1,7,,0,1,0\n3,9,1,7,0,3,0,0,0,W99,0\n"
                      "4,2,1,7,,0,2,0\n[V_P_0_END]\n"}});
  ASSERT_TRUE(f.loaded);
  DrawData* dd = f.draw(0, 0);
  ASSERT_NE(dd, nullptr);
  EXPECT_EQ(dd->elements->count, 2);
  EXPECT_EQ(dd->program->cmds[0].eleCount, 0);
  EXPECT_EQ(dd->program->cmds[1].eleCount, 1);
}

// ---- Commands given as numbers ---------------------------------------------------

// The line the setter of a record's type reads, printed by the C library.
std::string record_line(int index, const BxrPrgElementRecord& r) {
  char number[400];
  std::string line = std::to_string(index) + "," + std::to_string(r.type) + "," +
                     std::to_string(r.lineType) + "," + std::to_string(r.colour) + ",";
  if (r.type == BXR_PRG_ELLIPSE || r.type == BXR_PRG_ELLARC) {
    std::snprintf(number, sizeof number, "%f", r.rotation);
    line += number;
  } else {
    line += "0";
  }
  line += ",0";
  const int operands[] = {0, 4, 2, 3, 5, 0, 0, 0, 0, 0, 0, 4, 6};
  for (int k = 0; k < 6; ++k) {
    line += ",";
    if (k >= operands[r.type]) continue;
    std::snprintf(number, sizeof number, "%f", r.operands[k]);
    line += number;
  }
  return line;
}

// A number with every bit of it.
std::string exact(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a ", v);
  return text;
}

// Every element of a store, its record and payload bytes, one line each.
std::string element_bytes(EleData* s) {
  std::string out;
  for (int i = 0; i < s->count; ++i) {
    EleRecord e = s->eles[i];
    const size_t size = bxrElePayloadSize(e.payload);
    const std::string payload(static_cast<const char*>(e.payload), size);
    e.payload = nullptr;
    out += std::string(reinterpret_cast<const char*>(&e), sizeof e) + payload + "\n";
  }
  return out;
}

// The numbers the records carry: every form a reader may hand over, where
// printing with six decimals and reading back changes the value or keeps
// it: signs and signed zero, ties broken to even, values that round into a
// new digit or to zero, tiny and huge values, both sides of 2^53
// millionths and of 10^12, and plain integers.
const double kRecordNumbers[] = {
    0.0,        -0.0,        12.5,       -12.5,       0.1,         -2.0 / 3,    1.0 / 3,
    0.0078125,  -0.0234375,  9.9999995,  -99.9999999, 1e-7,        -1e-7,       5e-7,
    4.9e-324,   2.5e-6,      1e11 + 0.5, 9007199254.740991,        9007199254.740993,
    -9007199254.7409925,     999999999999.9999,       1e12,        -1e12 - 0.25,
    1e15 + 0.25, 1e22,       -1e300,     1.7976931348623157e308,   360.0,       -90.0,
    65536.0,    123456.789,  3.0};

std::vector<BxrPrgElementRecord> number_records(int count) {
  const int types[] = {BXR_PRG_LINE,  BXR_PRG_POINT,   BXR_PRG_CIRCLE,
                       BXR_PRG_ARC,   BXR_PRG_ELLIPSE, BXR_PRG_ELLARC};
  constexpr int kNumbers = static_cast<int>(sizeof kRecordNumbers / sizeof kRecordNumbers[0]);
  std::vector<BxrPrgElementRecord> records;
  for (int i = 0; i < count; ++i) {
    BxrPrgElementRecord r{types[i % 6], i % 7 - 1, i % 300 - 20, 0,
                          kRecordNumbers[(i * 5 + 3) % kNumbers], {}};
    for (int k = 0; k < 6; ++k) {
      // The table in turn, then numbers of many digits and magnitudes.
      const int at = i * 6 + k;
      r.operands[k] = at < 4 * kNumbers ? kRecordNumbers[(at + at / kNumbers) % kNumbers]
                                        : (kr_rand15() - 16384) * 1.37 * std::pow(10.0, at % 13 - 6) +
                                              kr_rand15() / 32768.0;
    }
    records.push_back(r);
  }
  return records;
}

// Commands appended as numbers are the commands of their printed lines, and
// their elements, element ranges and scratch registers are what running
// those lines gives, bit for bit; so also under a spent budget, where the
// run draws nothing more. Enough records for arrays sized at once.
TEST(InterpRun, RecordsMakeWhatTheirPrintedLinesMakeWhenRun) {
  kr_srand(3);
  const std::vector<BxrPrgElementRecord> records = number_records(1500);
  const char* registers[] = {"UA", "UB", "UX", "UY", "UR", "UK1", "UK2"};
  const bxr::RunLimits spent{int64_t{1} << 20, 700, 4};
  for (const bxr::RunLimits* limits : {static_cast<const bxr::RunLimits*>(nullptr), &spent}) {
    SCOPED_TRACE(limits ? "spent budget" : "default budget");
    bxr::set_run_limits(limits);
    Prog lines({}), numbers({});
    for (size_t i = 0; i < records.size(); ++i)
      ASSERT_EQ(bxrPrgAddLine(&lines.prg, record_line(static_cast<int>(i), records[i]).c_str()), 1);
    bxr::reset_scratch_for_test();
    ASSERT_EQ(lines.run(), &lines.store);
    std::string run_registers;
    for (const char* r : registers) run_registers += exact(reg(r));
    bxr::reset_scratch_for_test();
    ASSERT_EQ(bxrPrgAppendElementRecords(&numbers.dd, static_cast<int>(records.size()), records.data()),
              1);
    std::string record_registers;
    for (const char* r : registers) record_registers += exact(reg(r));
    bxr::set_run_limits(nullptr);

    EXPECT_EQ(prgtest::dump(numbers.prg), prgtest::dump(lines.prg));
    EXPECT_EQ(numbers.store.count, limits ? 700 : 1500);
    EXPECT_EQ(numbers.store.built, 1);
    EXPECT_TRUE(element_bytes(&numbers.store) == element_bytes(&lines.store));
    EXPECT_EQ(numbers.dump(), lines.dump());
    EXPECT_EQ(krtest::dump_extents(&numbers.store), krtest::dump_extents(&lines.store));
    EXPECT_EQ(record_registers, run_registers);
  }
}

// Refused calls append nothing; a number that is not finite is refused only
// where the type prints it.
TEST(InterpRun, RecordRefusals) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const BxrPrgElementRecord line{BXR_PRG_LINE, 0, 7, 0, nan, {1, 2, 3, 4, nan, inf}};
  struct Case {
    const char* what;
    BxrPrgElementRecord record;
    int result;
  } cases[] = {
      {"unprinted numbers need not be finite", line, 1},
      {"text is no element record", {BXR_PRG_TEXT, 0, 7, 0, 0, {1, 2, 3, 4, 5, 6}}, 0},
      {"nor a variable command", {BXR_PRG_VAR, 0, 7, 0, 0, {1, 2, 3, 4, 5, 6}}, 0},
      {"an operand not finite", {BXR_PRG_CIRCLE, 0, 7, 0, 0, {1, 2, inf, 0, 0, 0}}, 0},
      {"the last operand of an elliptic arc", {BXR_PRG_ELLARC, 0, 7, 0, 0, {1, 2, 3, 4, 5, -inf}}, 0},
      {"an ellipse's rotation", {BXR_PRG_ELLIPSE, 0, 7, 0, nan, {1, 2, 3, 4, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    Prog r({});
    const BxrPrgElementRecord records[] = {line, c.record};
    EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, 2, records), c.result) << c.what;
    EXPECT_EQ(r.prg.count, 2 * c.result) << c.what;
    EXPECT_EQ(r.store.count, 2 * c.result) << c.what;
  }
  Prog r({});
  EXPECT_EQ(bxrPrgAppendElementRecords(nullptr, 1, &line), 0);
  EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, 1, nullptr), 0);
  EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, -1, &line), 0);
  EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, 0, nullptr), 1);
  EXPECT_EQ(r.store.built, 0);  // nothing appended: not built
  r.prg.loaded = 0;
  EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, 1, &line), 0);
  r.prg.loaded = 1;
  r.dd.elements = nullptr;
  EXPECT_EQ(bxrPrgAppendElementRecords(&r.dd, 1, &line), 0);
  r.dd.elements = &r.store;
  EXPECT_EQ(r.prg.count, 0);
  EXPECT_EQ(r.store.count, 0);
}

}  // namespace

}  // namespace interp_run_test
