// Evaluating commands into numbers, the command queries, conditions and the
// in-place edits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "programs/bxrexpr.h"
#include "prg_test_util.h"
#include "values_test_util.h"

namespace prg_eval_test {

namespace {

using prgtest::Program;
using prgtest::Store;

// A draw data over a program, a store and a current data with the cells
// given (variable ID, name, value).
class Drawing {
 public:
  // Each program line must be accepted by bxrPrgAddLine. The command is then marked loaded,
  // because the Get...ByPrg readers refuse an unloaded program and return 0. The draw data points
  // at this object's own program and store, so a Drawing can be neither copied nor moved.
  Drawing(std::vector<valtest::Cell> cells, std::vector<const char*> lines,
          std::vector<std::pair<const char*, const char*>> prgVars = {})
      : values_(std::move(cells), std::move(prgVars)) {
    for (const char* l : lines) EXPECT_EQ(bxrPrgAddLine(&prg.p, l), 1);
    prg->loaded = 1;
    dd.program = &prg.p;
    dd.elements = &store.s;
    dd.current = values_.cur;  // shared; owned by values_
    dd.stamp = 99;
  }
  // The destructor runs before the members are destroyed. It zeroes dd's copy of the current data
  // so that dd holds no pointers into storage that values_ owns and is about to release.
  ~Drawing() { std::memset(&dd.current, 0, sizeof dd.current); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // There is no bounds check here, so i must be below prg->count.
  PrgCmd& cmd(int i) { return prg->cmds[i]; }

  Program prg;
  Store store;
  DrawData dd{};

 private:
  valtest::CurrentData values_;
};

// Reads back the value an evaluator left in a named register such as UA or UK1. These registers
// can be named in later operands of the same command or of a later one.
double reg(const char* name) { return bxrCalcTempVars(1, name, 0); }

TEST(PrgEval, LineFillsAttributesRegistersAndGoto) {
  // Here W1 is 6 and W2 is 20. The operands give x1 = -W1 = -6, y1 = W2/2 = 10 and x2 = W1*2 = 12.
  // y2 = UA+1 = -5, because UA already holds x1 by the time y2 is read.
  Drawing d({{1, "D", "6"}, {2, "L", "20"}}, {"1,1,2,5,,4,-W1,W2/2,W1*2,UA+1"});
  lineEle l{};
  EleAttr a{9, 9, 9, 9, 9};
  // The return value is the goto field, field 6, here 4. The attributes preset to 9 come back from
  // the line-type and colour fields, and attr1 and commAttrCode are cleared to 0.
  EXPECT_EQ(bxrGetLineDataByPrg(&d.dd, 0, &l, &a), 4);
  EXPECT_EQ(l.x1, -6);
  EXPECT_EQ(l.y1, 10);
  EXPECT_EQ(l.x2, 12);
  EXPECT_EQ(l.y2, -5);  // UA was just set to x1
  EXPECT_EQ(a.colour, 5);
  EXPECT_EQ(a.lineType, 2);
  EXPECT_EQ(a.attr1, 0);
  EXPECT_EQ(a.commAttrCode, 0);
  EXPECT_EQ(reg("UA"), -6);
  EXPECT_EQ(reg("UB"), 10);
  EXPECT_EQ(reg("UX"), 12);
  EXPECT_EQ(reg("UY"), -5);
}

TEST(PrgEval, RefusalsClearTheOutRecord) {
  // This is a point command, type 2, with x = 3, y = 4 and an empty goto field. Every refusal
  // below returns 0, and a refusal that has an out record zeroes it.
  Drawing d({}, {"1,2,,,,,3,4"});
  pointEle p{7, 7};
  EleAttr a{};
  EXPECT_EQ(bxrGetDotDataByPrg(&d.dd, 1, &p, &a), 0);  // bad index
  EXPECT_EQ(p.x, 0);
  p = {7, 7};
  EXPECT_EQ(bxrGetDotDataByPrg(nullptr, 0, &p, &a), 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(bxrGetDotDataByPrg(&d.dd, 0, &p, nullptr), 0);
  EXPECT_EQ(bxrGetDotDataByPrg(&d.dd, 0, nullptr, &a), 0);
  d.prg->loaded = 0;
  EXPECT_EQ(bxrGetDotDataByPrg(&d.dd, 0, &p, &a), 0);
  d.prg->loaded = 1;
  // When the goto field is empty, the function returns 0 even though it filled the point, so 0
  // alone does not mean refused.
  EXPECT_EQ(bxrGetDotDataByPrg(&d.dd, 0, &p, &a), 0);  // goto empty
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(bxrGetVarDataByPrg(), 1);
}

TEST(PrgEval, RectangleCornerStyleAndSize) {
  // W5 is 1.5, so the size is W5*2 = 3 and lands in register UCM. x2 = UCM*10 = 30 only works
  // because the size is evaluated before the corners.
  Drawing d({{5, "C", "1.5"}}, {"1,7,1,2,4.7,,0,0,UCM*10,20,W5*2"});
  bxrRectData r{};
  EleAttr a{};
  bxrGetRectDataByPrg(&d.dd, 0, &r, &a);
  EXPECT_EQ(r.type, 7);
  // The corner style comes from field 5, 4.7, and is stored as 4.
  EXPECT_EQ(r.corner, 4);
  EXPECT_EQ(r.size, 3);
  EXPECT_EQ(reg("UCM"), 3);
  EXPECT_EQ(r.x2, 30);  // the size is evaluated before the corners
  EXPECT_EQ(r.y2, 20);
}

TEST(PrgEval, ArcEndMayNameTheJustEvaluatedStart) {
  // In the arc, the radius 3 goes to UR and the start 30 goes to UK1, so the end UK1+90 is 120,
  // which is also stored in UK2. The elliptic arc then reads rx = UR*2 = 6 from the arc. Its end,
  // UK1+10 = 55, uses its own start of 45.
  Drawing d({}, {"1,4,,,,,1,2,3,30,UK1+90", "1,12,,,15,,1,2,UR*2,4,45,UK1+10"});
  arcEle a{};
  EleAttr at{};
  bxrGetArcDataByPrg(&d.dd, 0, &a, &at);
  EXPECT_EQ(a.start, 30);
  EXPECT_EQ(a.end, 120);
  EXPECT_EQ(reg("UR"), 3);
  EXPECT_EQ(reg("UK2"), 120);
  ellarcEle e{};
  bxrGetEllArcDataByPrg(&d.dd, 1, &e, &at);
  EXPECT_EQ(e.rx, 6);        // UR from the arc before
  EXPECT_EQ(e.angle, 15);    // field 5
  EXPECT_EQ(e.ry, 4);
  EXPECT_EQ(e.start, 45);
  EXPECT_EQ(e.end, 55);
}

TEST(PrgEval, TextValuesAndText) {
  // Field 3 becomes valueD (4), field 5 becomes valueC (3), field 9 becomes valueB (2) and field
  // 10 becomes valueA (1). x is W1 = 8 from field 7, and field 11 is the text.
  Drawing d({{1, "D", "8"}}, {"1,5,4,3,3,,W1,2,2,1,M8 x 1.25,,"});
  textEle t{};
  EleAttr a{};
  bxrGetTextDataByPrg(&d.dd, 0, &t, &a);
  EXPECT_EQ(t.x, 8);
  EXPECT_EQ(t.valueA, 1);
  EXPECT_EQ(t.valueB, 2);
  EXPECT_EQ(t.valueC, 3);
  EXPECT_EQ(t.valueD, 4);
  EXPECT_STREQ(t.text, "M8 x 1.25");
  EXPECT_EQ(a.colour, 3);
  EXPECT_EQ(a.lineType, 0);  // a text command has no line-type text
}

// A condition gives -1 for true and 0 for false. The cases show that numbers are compared within a
// tolerance, that a $-prefixed operand is compared as text with case kept, and that only OR splits
// a condition into parts.
TEST(PrgEval, ConditionsOfTheInterpreter) {
  struct Case {
    const char* value;  // of variable 2
    const char* condition;
    int result;
  } cases[] = {
      {"9.999995", "W2>=10", -1},  // equal within the tolerance
      {"9.999995", "W2<>10", -1},  // different at all
      {"9.999995", "W2=10", -1},
      {"9.999995", "W2>10", 0},
      {"9.99", "W2<10", -1},
      {"10", "W2<=10", -1},
      {"M8", "W2=$M8", -1},
      {"m8", "W2=$M8", 0},
      {"m8", "W2<>$M8", -1},
      {"5", "W2>3ORW2<1", -1},
      {"5", "W2>3ANDW2<1", 0},
      {"5", "W2>3 AND W2<1", -1},  // blanks belong to the operands: " W2" reads as 0
      {"5", "W2<3ORW2>3ANDW2>9", -1},  // only OR joins: 5 > "3ANDW2>9", which reads as 3
      {"5", "W2<>3=1", 0},                 // all three marks: false
      {"5", "W2", 0},                      // no mark: false
  };
  // Each case builds its own current data, with variable 2 set to the case's value.
  for (const Case& k : cases) {
    valtest::CurrentData cd({{2, "L", k.value}});
    EXPECT_EQ(bxrConditionCmd(&cd.cur, k.condition), k.result) << k.condition << " " << k.value;
  }
  // A null current data or a null condition gives false. An empty current data still evaluates the
  // constant condition 1=1 as true.
  EXPECT_EQ(bxrConditionCmd(nullptr, "1=1"), 0);
  valtest::CurrentData cd({});
  EXPECT_EQ(bxrConditionCmd(&cd.cur, nullptr), 0);
  EXPECT_EQ(bxrConditionCmd(&cd.cur, "1=1"), -1);
}

TEST(PrgEval, GotoAddressOfConditionsAppliesNoSettings) {
  Drawing d({{2, "L", "5"}},
            {"1,10,7,9,,,W2>10,N=1,,N=2,", "2,1,,,,12,0,0,1,1", "3,10,7,9,,,W2<10,N=1,,N=2,",
             "4,10,7,9,,,,,,,"},
            {{"N", "0"}});
  // For a type-10 command, field 3 is the address taken when the condition holds and field 4 is
  // the one taken when it fails. W2 is 5, so W2>10 fails and gives 9, while W2<10 holds and gives
  // 7. The N=1 setting is not applied.
  EXPECT_EQ(bxrgetPrgData_GoToAddress(0, &d.dd), 9);
  EXPECT_EQ(bxrgetPrgData_GoToAddress(2, &d.dd), 7);
  EXPECT_STREQ(d.dd.current.prgVars[0].value, "0");
  // For a command that is not a condition, the result is its goto field, 12. An index past the
  // four commands gives 0.
  EXPECT_EQ(bxrgetPrgData_GoToAddress(1, &d.dd), 12);
  EXPECT_EQ(bxrgetPrgData_GoToAddress(3, &d.dd), 9);  // an empty condition is false
  EXPECT_EQ(bxrgetPrgData_GoToAddress(4, &d.dd), 0);
  EXPECT_EQ(bxrgetPrgData_GoToAddress(0, nullptr), 0);
}

TEST(PrgEval, CommandQueries) {
  // firstEle and eleCount are set by hand here. The queries return them unchanged, and they return
  // -1 for any index outside 0..count-1.
  Drawing d({}, {"1,1,,,,,0,0,1,1", "2,301,a,b,c"});
  d.cmd(0).firstEle = 3;
  d.cmd(0).eleCount = 2;
  EXPECT_EQ(bxrgetPrgData_EleIndex(0, &d.prg.p), 3);
  EXPECT_EQ(bxrgetPrgData_EleCount(0, &d.prg.p), 2);
  EXPECT_EQ(bxrgetPrgData_EleIndex(2, &d.prg.p), -1);
  EXPECT_EQ(bxrgetPrgData_EleCount(-1, &d.prg.p), -1);
  EXPECT_EQ(bxrgetPrgData_pExCmdPrgIndexList(&d.dd), &d.prg->exCmdList);
  EXPECT_EQ(bxrgetPrgData_pExCmdPrgIndexList(nullptr), nullptr);
  PrgCmd copy{};
  // On success the function returns the out pointer. It returns nullptr for a bad index or a null
  // out record.
  EXPECT_EQ(bxrGetPrgCmdData(&d.dd, 1, &copy), &copy);
  EXPECT_EQ(copy.type, 301);
  EXPECT_EQ(copy.block, d.cmd(1).block);  // shared with the program
  EXPECT_EQ(bxrGetPrgCmdData(&d.dd, 2, &copy), nullptr);
  EXPECT_EQ(bxrGetPrgCmdData(&d.dd, 0, nullptr), nullptr);
}

TEST(PrgEdit, GeometricEditRewritesTheCommandsFirstElement) {
  Drawing d({{1, "D", "6"}}, {"1,1,1,7,,,0,0,1,1", "2,3,1,7,,,0,0,5", "3,4,1,7,,,0,0,5,0,90"});
  EleAttr a{7, 1, 0, 0, 0};
  // Each element is added under the index of the command it belongs to: the line under command 0
  // and the arc under command 2.
  ASSERT_EQ(bxraddline(0, BXR_ELE_LINE, a, lineEle{0, 0, 1, 1}, &d.store.s), 1);
  ASSERT_EQ(bxraddarc(2, BXR_ELE_ARC, a, arcEle{0, 0, 5, 0, 90}, &d.store.s), 1);
  d.cmd(0).firstEle = 0;
  d.cmd(0).eleCount = 1;
  d.cmd(1).firstEle = 0;  // skipped by a jump: it inherited the line's element
  d.cmd(2).firstEle = 1;
  d.cmd(2).eleCount = 1;

  // The block keeps the operand texts as given, while the element takes their values: x1 = W1 = 6
  // and y2 = W1*2 = 12.
  EXPECT_EQ(bxrEditPrgLine(&d.dd, 0, "W1", "2", "3", "W1*2"), 1);
  lineEle l{};
  ASSERT_EQ(bxrgetlineEle(0, &l, &d.store.s), 1);
  EXPECT_EQ(l.x1, 6);
  EXPECT_EQ(l.y2, 12);
  EXPECT_STREQ(static_cast<PrgLineBlock*>(d.cmd(0).block)->x1, "W1");
  EXPECT_EQ(d.store->maxY, 5);  // extents stay until the next rebuild

  // The circle's texts change; the line it points at stays a line.
  EXPECT_EQ(bxrEditPrgCircle(&d.dd, 1, "1", "1", "9"), 1);
  // Only the block's radius text changes. Element 0, which command 1 points at, is not redrawn as
  // a circle.
  EXPECT_STREQ(static_cast<PrgCircleBlock*>(d.cmd(1).block)->r, "9");
  ASSERT_EQ(bxrgetlineEle(0, &l, &d.store.s), 1);
  EXPECT_EQ(l.x1, 6);

  // Arc angles are stored as evaluated, not normalised.
  EXPECT_EQ(bxrEditPrgArc(&d.dd, 2, "0", "0", "5", "-90", "400"), 1);
  // The stored angles are -90 and 400, not normalised into one turn.
  arcEle arc{};
  ASSERT_EQ(bxrgetarcEle(1, &arc, &d.store.s), 1);
  EXPECT_EQ(arc.start, -90);
  EXPECT_EQ(arc.end, 400);

  // An edit of another kind, or of a bad index, changes nothing.
  EXPECT_EQ(bxrEditPrgPoint(&d.dd, 0, "1", "1"), 0);
  // There are only three commands, so index 3 is refused.
  EXPECT_EQ(bxrEditPrgLine(&d.dd, 3, "1", "1", "1", "1"), 0);
  EXPECT_EQ(bxrEditPrgLine(nullptr, 0, "1", "1", "1", "1"), 0);

  // A null text stops the edit there: earlier operands are replaced.
  EXPECT_EQ(bxrEditPrgLine(&d.dd, 0, "7", nullptr, "8", "9"), 0);
  // Operands before the null are replaced, the null one is left empty, and the ones after it keep
  // their old texts, here x2 = "3".
  auto* b = static_cast<PrgLineBlock*>(d.cmd(0).block);
  EXPECT_STREQ(b->x1, "7");
  EXPECT_STREQ(b->y1, "");
  EXPECT_STREQ(b->x2, "3");
}

TEST(PrgEdit, ArcEditMakesAMissingBlock) {
  Drawing d({}, {"1,4,,,,,0,0,1,0,90"});
  // bxrPrgCmdFree releases the block and resets the type to 0, so the type is set back to arc
  // before the edit.
  bxrPrgCmdFree(0, &d.prg.p);
  d.cmd(0).type = BXR_PRG_ARC;
  EXPECT_EQ(bxrEditPrgArc(&d.dd, 0, "1", "2", "3", "4", "5"), 1);
  ASSERT_NE(d.cmd(0).block, nullptr);
  EXPECT_STREQ(static_cast<PrgArcBlock*>(d.cmd(0).block)->end, "5");
  // The command is now an arc, so a circle edit of it is refused.
  EXPECT_EQ(bxrEditPrgCircle(&d.dd, 0, "1", "2", "3"), 0);
}

TEST(PrgEdit, TextEdit) {
  Drawing d({}, {"1,5,,3,,,0,0,,,old,,"});
  textEle t{};
  std::strcpy(t.text, "old");
  ASSERT_EQ(bxraddtext(0, BXR_ELE_TEXT, EleAttr{}, &t, &d.store.s), 1);
  d.cmd(0).eleCount = 1;
  std::string longText(1500, 'x');
  // The texts are given in the order x, y, valueB, valueA, valueD, valueC, text. The 1500-byte
  // text is cut to 1023 bytes, both in the block and in the element.
  EXPECT_EQ(bxrEditPrgText(&d.dd, 0, "1", "2", "B", "A", "4", "3", longText.c_str()), 1);
  auto* b = static_cast<PrgTextBlock*>(d.cmd(0).block);
  EXPECT_STREQ(b->valueA, "A");
  EXPECT_STREQ(b->valueB, "B");
  EXPECT_STREQ(b->valueC, "3");
  EXPECT_STREQ(b->valueD, "4");
  EXPECT_EQ(std::strlen(b->text), 1023u);
  ASSERT_EQ(bxrgettextEle(0, &t, &d.store.s), 1);
  EXPECT_EQ(t.x, 1);
  EXPECT_EQ(t.valueC, 3);
  EXPECT_EQ(std::strlen(t.text), 1023u);
  EXPECT_EQ(bxrEditPrgText(&d.dd, 0, "1", "2", "B", "A", "4", "3", nullptr), 0);
}

TEST(PrgEdit, ColourAndLineTypeOfAllTheCommandsElements) {
  Drawing d({}, {"1,1,,,,,0,0,1,1", "2,6,1,7,0,,0,0,10,10,0"});
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(bxraddline(i < 2 ? 0 : 1, 1, EleAttr{7, 1, 0, 0, 0}, lineEle{}, &d.store.s), 1);
  d.cmd(1).firstEle = 2;
  d.cmd(1).eleCount = 8;
  // The colour text of command 1 becomes "3". Only the eight elements from firstEle 2 change
  // colour; elements 0 and 1 keep 7.
  EXPECT_EQ(bxrEditPrgAttrColor(&d.dd, 1, 3), 1);
  EXPECT_STREQ(d.cmd(1).colour, "3");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bxrgeteledata_color(i, &d.store.s), i < 2 ? 7 : 3) << i;
  // The line type is stored as the text "-2" and applied to the command's elements, up to the last
  // one, 9.
  EXPECT_EQ(bxrEditPrgAttrLType(&d.dd, 1, -2), 1);
  EXPECT_STREQ(d.cmd(1).lineType, "-2");
  EXPECT_EQ(bxrgeteledata_linetype(9, &d.store.s), -2);
  EXPECT_EQ(bxrEditPrgAttrColor(&d.dd, 2, 3), 0);

  // The rectangle edit edits nothing and reports a valid command.
  std::string before = prgtest::dump_cmd(d.cmd(1));
  EXPECT_EQ(bxrEditPrgRect(&d.dd, 1), 1);
  EXPECT_EQ(prgtest::dump_cmd(d.cmd(1)), before);
  EXPECT_EQ(bxrEditPrgRect(&d.dd, 2), 0);
  EXPECT_EQ(bxrEditPrgLoop(&d.dd, 0), 1);
  EXPECT_EQ(bxrEditPrgCmd(&d.dd, 0), 0);
}

}  // namespace

}  // namespace prg_eval_test
