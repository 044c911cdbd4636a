// Drawing program texts of the save exports: command lines by type (other
// types as empty lines that still count), element lines with "%f" (texts
// left out), the empty parts data, and what the core's program reader and
// interpreter make of them.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "editor_test_util.h"
#include "kr_test_util.h"
#include "prg_text.h"
#include "bxrbase/interp.h"
#include "bxrbase/program_records.h"

namespace {

// A data context whose first draw data holds the program of a text.
class Drawing {
 public:
  explicit Drawing(const std::string& program_text) {
    bxrcurrentdbini(1, &db_);
    const std::string file = edtest::in_container(dir_.file("prg.dat"), program_text, "P");
    bxrprgread(db_.currentDraw->program, file.c_str(), "[P]", "[P_END]");
  }
  ~Drawing() { bxrcurrentdbfree(&db_); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  DrawData* draw() { return db_.currentDraw; }
  EleData* run() { return bxrEleDataSet(db_.currentDraw); }

 private:
  krtest::TempDir dir_;
  bxrcurrentdb db_;
};

// The text with its markers renamed to those of section P.
std::string as_program_p(std::string text, const std::string& name) {
  const std::string open = "[" + name + "]", close = "[" + name + "_END]";
  text.replace(text.find(open), open.size(), "[P]");
  text.replace(text.find(close), close.size(), "[P_END]");
  return text;
}

const char kProgram[] =
    "[P]\r\n"
    "3,1,2,5,,,0,0,W12,0,,,//outline\r\n"
    "2,2,1,3,,,1,2,,,,\r\n"
    "5,3,1,3,,,0,0,5,,,\r\n"
    "4,4,1,4,,,0,0,5,0,90,\r\n"
    "5,5,0,3,1,,0,0,0,0,TXT,\r\n"
    "6,11,1,3,30,,0,0,10,5,,\r\n"
    "7,12,1,3,30,,0,0,10,5,0,180\r\n"
    "8,0,,,,,a=1,,,,,\r\n"
    "9,301,1,2,3,,4,5,6,7,8,9\r\n"
    "[P_END]\r\n";

TEST(PrgText, CommandLinesByTypeWithOtherTypesAsEmptyLines) {
  Drawing d(kProgram);
  ASSERT_EQ(d.draw()->program->count, 9);
  std::string text;
  ASSERT_EQ(kredit::WritePrgCmdSection("V_A_0", d.draw()->program, &text),
            kredit::SectionText::Written);
  EXPECT_EQ(text,
            "[V_A_0]\r\n"
            "1,1,2,5,,,0,0,W12,0,,\r\n"
            "2,2,1,3,,,1,2,,,,\r\n"
            "3,3,1,3,,,0,0,5,,,\r\n"
            "4,4,1,4,,,0,0,5,0,90,\r\n"
            "\r\n"
            "6,11,1,3,30,,0,0,10,5,,\r\n"
            "7,12,1,3,30,,0,0,10,5,0,180\r\n"
            "\r\n"
            "\r\n"
            "[V_A_0_END]\r\n");

  // Read back: one command per line, the empty lines as commands without
  // settings, so the positions of the drawn commands stay.
  Drawing back(as_program_p(text, "V_A_0"));
  const bxrprg* p = back.draw()->program;
  ASSERT_EQ(p->count, 9);
  const int types[] = {1, 2, 3, 4, 0, 11, 12, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p->cmds[i].type, types[i]) << i;
  const auto* line = static_cast<const PrgLineBlock*>(p->cmds[0].block);
  EXPECT_STREQ(line->x2, "W12");
  EXPECT_STREQ(p->cmds[0].lineType, "2");
  EXPECT_STREQ(p->cmds[0].colour, "5");
  const auto* ell = static_cast<const PrgEllArcBlock*>(p->cmds[6].block);
  EXPECT_STREQ(ell->angle, "30");
  EXPECT_STREQ(ell->end, "180");
}

TEST(PrgText, NothingForAProgramWithoutCommands) {
  Drawing d("");
  std::string text = "x";
  EXPECT_EQ(kredit::WritePrgCmdSection("S", d.draw()->program, &text), kredit::SectionText::Empty);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(kredit::WritePrgCmdSection("S", nullptr, &text), kredit::SectionText::Empty);
}

TEST(PrgText, ElementLinesWithSixDecimalsAndTextsLeftOut) {
  // The elements of a program run by the core, a text among them.
  Drawing source(
      "[P]\r\n"
      "1,1,2,5,,,0,0,10,20.5,,\r\n"
      "2,5,0,5,1,,0,0,0,0,TXT,\r\n"
      "3,2,0,1,,,-1.25,3,,,,\r\n"
      "4,3,2,5,,,1,2,0.1234567,,,\r\n"
      "5,4,2,5,,,0,0,5,-90,90,\r\n"
      "6,11,2,5,30,,1,2,10,5,,\r\n"
      "7,12,2,5,30,,1,2,10,5,0,180\r\n"
      "[P_END]\r\n");
  EleData& store = *source.run();
  ASSERT_EQ(store.count, 7);
  ASSERT_EQ(store.eles[1].type, BXR_ELE_TEXT);
  std::string text;
  ASSERT_EQ(kredit::WriteEleSection("[V_X_0]", "[V_X_0_END]", &store, &text),
            kredit::SectionText::Written);
  EXPECT_EQ(text,
            "[V_X_0]\r\n"
            "1,1,2,5,,,0.000000,0.000000,10.000000,20.500000,,\r\n"
            "3,2,0,1,,,-1.250000,3.000000,,,,\r\n"
            "4,3,2,5,,,1.000000,2.000000,0.123457,,,\r\n"
            "5,4,2,5,,,0.000000,0.000000,5.000000,270.000000,90.000000,\r\n"
            "6,11,2,5,30.000000,,1.000000,2.000000,10.000000,5.000000,,\r\n"
            "7,12,2,5,30.000000,,1.000000,2.000000,10.000000,5.000000,0.000000,180.000000\r\n"
            "[V_X_0_END]\r\n");

  // The core runs the written lines to the same elements.
  Drawing d(as_program_p(text, "V_X_0"));
  EleData* run = d.run();
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->count, 6);
  lineEle l{};
  ASSERT_EQ(bxrgetlineEle(0, &l, run), 1);
  EXPECT_DOUBLE_EQ(l.y2, 20.5);
  EXPECT_EQ(run->eles[0].colour, 5);
  EXPECT_EQ(run->eles[0].lineType, 2);
  arcEle arc{};
  ASSERT_EQ(bxrgetarcEle(3, &arc, run), 1);
  EXPECT_DOUBLE_EQ(arc.start, 270);
  ellarcEle ea{};
  ASSERT_EQ(bxrgetellarcEle(5, &ea, run), 1);
  EXPECT_DOUBLE_EQ(ea.angle, 30);
  EXPECT_DOUBLE_EQ(ea.end, 180);

  EleData empty;
  bxrEleDataIni(&empty);
  EXPECT_EQ(kredit::WriteEleSection("[A]", "[A_END]", &empty, &text), kredit::SectionText::Empty);
  bxrEleDataFree(&empty);
}

TEST(PrgText, TheEmptyPartsDataHasEighteenLinesTheCoreReadsAsLoaded) {
  const std::string text = kredit::EmptyDataText();
  EXPECT_EQ(text,
            "[DATA]\r\n[PROPERTY]\r\nV=0\r\nS=0\r\nL=0\r\nI=\r\n[PROPERTY_END]\r\n[VAR]\r\n"
            "[VAR_END]\r\n[ATTENTIONMSG]\r\n[ATTENTIONMSG_END]\r\n[CUSTOM]\r\n[CUSTOM_END]\r\n"
            "[PARTS_SET]\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n");
  krtest::TempDir dir;
  edtest::ReadBack back(edtest::in_container(dir.file("e.dat"), text, "BXRDATA"));
  EXPECT_EQ(back->loaded, 1);
  EXPECT_EQ(back->varCount, 0);
  EXPECT_EQ(back->rowCount, 0);
}

}  // namespace
