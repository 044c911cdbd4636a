// Building drawings: new draw data with their values, the rebuild after a
// change, all views of a row side by side, and the set command drawing a
// referenced child part through the host's data-file callback.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bxrdata_internal.h"
#include "bxrpartsid.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "interp_test_util.h"
#include "programs/bxrexpr.h"

namespace drawing_build_test {

namespace {

using interptest::ProgramFamily;

std::string two_views() {
  return interptest::parts_data({"1=A,0,1,0,,,0,,,,0,0,-1,0,'A'"}, "02",
                                {{"P,,,1,,0,", "R1\t10\t"}});
}

const std::vector<std::pair<std::string, std::string>> kTwoViewPrograms = {
    {"V_P_0", "[V_P_0]\n1,1,1,7,,0,0,0,W1,0\n[V_P_0_END]\n"},
    {"V_P_2", "[V_P_2]\n1,3,1,7,,0,0,0,5\n[V_P_2_END]\n"}};

TEST(InterpBuild, NewDrawDataHasValuesButNoProgram) {
  ProgramFamily f(two_views(), kTwoViewPrograms);
  ASSERT_TRUE(f.loaded);
  ASSERT_EQ(bxrCreateNewDrawData(42, &f.db, 0, 2), 1);
  DrawData* dd = f.db.currentDraw;
  ASSERT_NE(dd, nullptr);
  EXPECT_EQ(dd->id, 42u);
  EXPECT_EQ(dd->view, 2);
  EXPECT_EQ(dd->owner, &f.db);
  EXPECT_EQ(dd->program->count, 0);
  ASSERT_EQ(dd->current.cellCount, 1);
  EXPECT_STREQ(dd->current.cells[0].entry.value, "10");
  // A second creation with the same ID replaces it.
  ASSERT_EQ(bxrCreateNewDrawData(42, &f.db, 0, 0), 1);
  EXPECT_EQ(bxrlist_getListCount(&f.db.drawList), 2);  // 1 from the context, 42
  EXPECT_EQ(bxrCreateNewDrawData(1, nullptr, 0, 0), 0);
}

TEST(InterpBuild, SingleViewAndRebuild) {
  ProgramFamily f(two_views(), kTwoViewPrograms);
  ASSERT_TRUE(f.loaded);
  DrawData* dd = f.draw(0, 0);
  ASSERT_NE(dd, nullptr);
  EXPECT_EQ(f.dump(), "0 t=1 row=0 c=7 lt=1 a=0,0 0: 0.000000 0.000000 10.000000 0.000000\n");
  EXPECT_STREQ(f.db.data.sectionName, "P");
  // Building again replaces program and drawing instead of doubling them.
  bxrBuildRowDrawing(&f.db, nullptr, 1000, 0, 0, nullptr);
  EXPECT_EQ(dd->program->count, 1);
  EXPECT_EQ(dd->elements->count, 1);
  // A changed value shows after the rebuild.
  bxrSetCurrentValue(&f.db, 0, "20");
  EXPECT_EQ(bxrcurrentdatasetex(nullptr, &f.db, 0, 0), 1);
  EXPECT_EQ(f.dump(), "0 t=1 row=0 c=7 lt=1 a=0,0 0: 0.000000 0.000000 20.000000 0.000000\n");
  // A view without a section leaves the program empty.
  EXPECT_EQ(f.draw(0, 1) != nullptr, true);
  EXPECT_EQ(f.db.currentDraw->program->count, 0);
  EXPECT_EQ(bxrcurrentdatasetex(nullptr, &f.db, 0, 1), 2);
  f.db.currentDraw = nullptr;
  EXPECT_EQ(bxrcurrentdatasetex(nullptr, &f.db, 0, 0), 0);
  EXPECT_EQ(bxrReSetCurrentEleData(&f.db), 0);
}

TEST(InterpBuild, AllViewsSideBySide) {
  ProgramFamily f(two_views(), kTwoViewPrograms);
  ASSERT_TRUE(f.loaded);
  bxrTranslate place;
  bxrTranslate_ini(&place);
  ASSERT_EQ(bxrBuildRowDrawing(&f.db, nullptr, 1000, 0, 8, &place), 1);
  DrawData* T = f.db.currentDraw;
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->id, 1000u);
  EXPECT_EQ(T->view, 2);
  // View 0 spans x 0..10 (12 padded); the circle's view starts 12 + 7 right.
  EXPECT_EQ(f.dump(),
            "0 t=1 row=0 c=7 lt=1 a=0,0 g1: 0.000000 0.000000 10.000000 0.000000\n"
            "1 t=3 row=1 c=7 lt=1 a=0,0 g2: 19.000000 0.000000 5.000000\n");
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&f.db, 1), nullptr);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&f.db, 3), nullptr);
  EXPECT_EQ(T->elements->place.x, 0.0);
  ASSERT_EQ(T->current.cellCount, 1);
  EXPECT_STREQ(T->current.cells[0].name, "A");
  // Mirrored: view 0 runs to the left of its origin.
  place.mirror = 1;
  ASSERT_EQ(bxrBuildRowDrawing(&f.db, nullptr, 1000, 0, 8, &place), 1);
  EXPECT_EQ(f.dump(),
            "0 t=1 row=0 c=7 lt=1 a=0,0 g1: 0.000000 0.000000 -10.000000 0.000000\n"
            "1 t=3 row=1 c=7 lt=1 a=0,0 g2: 7.000000 0.000000 5.000000\n");
}

// Each view of a drawing of all views gets the values the row has after the
// views before it ran: a calc function that reads a scratch register sees
// what the program of the view before left in it, also once the row's
// answers no longer change from one fill to the next (the drawing of view 0
// is built first, as the browser does).
TEST(InterpBuild, AllViewsFillEachViewAfterTheViewsBefore) {
  struct Case {
    const char* name;
    const char* var;       // the variable line
    const char* viewZero;  // the program line of view 0
    const char* expected;  // the elements side by side
  } cases[] = {
      {"calc function reads UA, left 5 by view 0", "1=A,0,1,0,,,0,,UA+1,,0,0,-1,0,'A'",
       "1,2,1,7,,0,5,0",
       "0 t=2 row=0 c=7 lt=1 a=0,0 g1: 5.000000 0.000000\n"
       "1 t=1 row=1 c=7 lt=1 a=0,0 g2: 7.000000 0.000000 13.000000 0.000000\n"},
      {"calc function reads UA, left 0 by view 0", "1=A,0,1,0,,,0,,UA+1,,0,0,-1,0,'A'",
       "1,2,1,7,,0,0,0",
       "0 t=2 row=0 c=7 lt=1 a=0,0 g1: 0.000000 0.000000\n"
       "1 t=1 row=1 c=7 lt=1 a=0,0 g2: 0.000000 0.000000 1.000000 0.000000\n"},
      {"no scratch register", "1=A,0,1,0,,,0,,,,0,0,-1,0,'A'", "1,2,1,7,,0,5,0",
       "0 t=2 row=0 c=7 lt=1 a=0,0 g1: 5.000000 0.000000\n"
       "1 t=1 row=1 c=7 lt=1 a=0,0 g2: 7.000000 0.000000 11.000000 0.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFamily f(interptest::parts_data({c.var}, "02", {{"P,,,1,,0,", "R1\t4\t"}}),
                    {{"V_P_0", std::string("[V_P_0]\n") + c.viewZero + "\n[V_P_0_END]\n"},
                     {"V_P_2", "[V_P_2]\n1,1,1,7,,0,0,0,W1,0\n[V_P_2_END]\n"}});
    ASSERT_TRUE(f.loaded);
    bxr::reset_scratch_for_test();
    f.draw(0, 8);
    EXPECT_EQ(f.dump(), c.expected);
  }
}

TEST(InterpBuild, AllViewsRefuseAWorkDrawDataAsTarget) {
  ProgramFamily f(two_views(), kTwoViewPrograms);
  ASSERT_TRUE(f.loaded);
  ASSERT_EQ(bxrCreateNewDrawData(5, &f.db, 0, 0), 1);
  DrawData* five = f.db.currentDraw;
  for (uint64_t target = 1; target <= 8; ++target)
    EXPECT_EQ(bxrBuildRowDrawing(&f.db, nullptr, target, 0, 8, nullptr), 0);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&f.db, 5), five);
  EXPECT_EQ(f.db.currentDraw, five);
}

// ---- Set command ----------------------------------------------------------------

std::string g_child;
int g_calls = 0;
std::string g_sections;

int host(BxrDatFileRequest* r) {
  ++g_calls;
  g_sections += std::string(r->section) + ";";
  if (r->catid != 700) return 0;
  bxr_strncpy(r->datfile, g_child.c_str(), sizeof r->datfile);
  std::snprintf(r->maker, sizeof r->maker, "Child maker");
  std::snprintf(r->product, sizeof r->product, "Child product");
  return 1;
}

class SetCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    bxr::reset_settings_for_test();
    g_calls = 0;
    g_sections.clear();
    g_child = dir.file("child.dat");
    std::string data = interptest::parts_data({"1=t,0,1,0,,,0,,,,0,0,-1,0,'t'"}, "0",
                                              {{"C,,,5,,0,", "A\t2\t"}});
    ASSERT_TRUE(datatest::pack_sections(
        g_child, {{"BXRDATA", data},
                  {"V_C_0", "[V_C_0]\n1,1,1,7,,0,0,0,10,0\n2,3,4,5,,0,10,0,W1\n"
                            "3,5,,7,,0,1,1,,,,,label\n[V_C_0_END]\n"}}));
    bxrSetGetDatFileNameByCatIDFunc(host);
  }
  void TearDown() override {
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    bxr::reset_settings_for_test();
  }
  krtest::TempDir dir;
};

std::string parent_data(const std::string& views = "0") {
  return interptest::parts_data(
      {"1=d,0,1,0,,,0,,,,0,0,-1,0,'d'", "2=W,0,1,0,,,0,,,,1,700,-1,1,'W'"}, views,
      {{"P,,,1,,0,", "R1\t6\tx\t"}}, "[REFERDATAID_TAB]\nID,2,\n1,5,\n[REFERDATAID_TAB_END]\n");
}

TEST_F(SetCommand, DrawsTheChildMirroredTurnedAndMoved) {
  ProgramFamily f(parent_data(),
           {{"V_P_0", "[V_P_0]\n1,2,1,7,,0,0,0\n2,9,1,3,1,0,100,50,90,W2,0\n"
                      "3,2,1,7,,0,1,0\n[V_P_0_END]\n"}},
           100);
  ASSERT_TRUE(f.loaded);
  bxrcurrentdb* child = bxrgetchilddb(&f.db, 700);
  ASSERT_NE(child, nullptr);
  bxrPartsIDAnalysis("CATID=100\tVAR1=9\t");
  DrawData* dd = f.draw(0, 0);
  ASSERT_NE(dd, nullptr);
  // Mirrored left-right, then turned 90 degrees about (100, 50) and moved
  // there; colour and line type of the set command; the child's group; the
  // text is not carried over; rows are the merged elements' own indexes.
  EXPECT_EQ(f.dump(),
            "0 t=2 row=0 c=7 lt=1 a=0,0 0: 0.000000 0.000000\n"
            "1 t=1 row=1 c=3 lt=1 a=0,0 g1: 100.000000 50.000000 100.000000 40.000000\n"
            "2 t=3 row=2 c=3 lt=1 a=0,0 g1: 100.000000 40.000000 2.000000\n"
            "3 t=2 row=2 c=7 lt=1 a=0,0 0: 1.000000 0.000000\n");
  EXPECT_EQ(dd->program->cmds[1].firstEle, 1);
  EXPECT_EQ(dd->program->cmds[1].eleCount, 2);
  EXPECT_NE(g_sections.find("V_C_0;"), std::string::npos);
  // The child keeps its drawing as draw data 0, unplaced, without the work one.
  DrawData* d0 = bxrGetCurrentDrawDataByID(child, 0);
  ASSERT_NE(d0, nullptr);
  EXPECT_EQ(child->currentDraw, d0);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(child, 1), nullptr);
  EXPECT_EQ(d0->elements->count, 3);
  EXPECT_EQ(d0->elements->place.mirror, 0);
  // A value handed in through the parts ID for variable ID 1 does not reach
  // the child's variable of that ID; the parts ID is loaded again after.
  EXPECT_STREQ(d0->current.cells[0].entry.value, "2");
  EXPECT_EQ(bxrPartsIDAnalysis_GetCatID(), 100);
  char handed[8];
  EXPECT_EQ(bxrPartsIDAnalysis_GetVarValueByVarID(1, handed, sizeof handed), 1);
  EXPECT_STREQ(handed, "9");
  char text[64];
  bxrgetMakerNameFromData(child, text, sizeof text);
  EXPECT_STREQ(text, "Child maker");
  bxrPartsIDAnalysis_UnLoad();
}

TEST_F(SetCommand, AllViewsOfTheChildAreDrawnToo) {
  ProgramFamily f(parent_data(),
           {{"V_P_0", "[V_P_0]\n1,9,1,3,0,0,0,0,0,W2,8\n[V_P_0_END]\n"}}, 100);
  ASSERT_TRUE(f.loaded);
  f.draw(0, 0);
  EXPECT_EQ(f.dump(),
            "0 t=1 row=0 c=3 lt=1 a=0,0 g1: 0.000000 0.000000 10.000000 0.000000\n"
            "1 t=3 row=1 c=3 lt=1 a=0,0 g1: 10.000000 0.000000 2.000000\n");
  EXPECT_EQ(bxrGetCurrentDrawDataByID(bxrgetchilddb(&f.db, 700), 1), nullptr);
}

// The child's drawing, built while the parent's drawing of all views reads
// its programs, reads the child's data file without disturbing the parent's:
// the parent's next view still comes from the parent's file.
TEST_F(SetCommand, ParentViewsAfterTheChildComeFromTheParentsFile) {
  ProgramFamily f(parent_data("02"),
           {{"V_P_0", "[V_P_0]\n1,9,1,3,0,0,0,0,0,W2,0\n[V_P_0_END]\n"},
            {"V_P_2", "[V_P_2]\n1,3,1,7,,0,0,0,5\n[V_P_2_END]\n"}}, 100);
  ASSERT_TRUE(f.loaded);
  f.draw(0, 8);
  EXPECT_EQ(f.dump(),
            "0 t=1 row=0 c=3 lt=1 a=0,0 g1: 0.000000 0.000000 10.000000 0.000000\n"
            "1 t=3 row=1 c=3 lt=1 a=0,0 g1: 10.000000 0.000000 2.000000\n"
            "2 t=3 row=2 c=7 lt=1 a=0,0 g2: 21.000000 0.000000 5.000000\n");
}

TEST_F(SetCommand, NestingIsBounded) {
  ProgramFamily f(parent_data(),
           {{"V_P_0", "[V_P_0]\n1,9,1,3,0,0,0,0,0,W2,0\n[V_P_0_END]\n"}}, 100);
  ASSERT_TRUE(f.loaded);
  interptest::Limits one({1 << 20, 1 << 18, 1});
  f.draw(0, 0);
  EXPECT_EQ(f.db.currentDraw->elements->count, 0);
}

}  // namespace

}  // namespace drawing_build_test
