// The draw data list of a context, views of a row and program section names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrsettings.h"
#include "data_test_util.h"

namespace data_draw_test {

namespace {

// Rows: 0 uses the default views "0"; 1 has its own views "13"; 2 uses the
// default views. Variables 2 and 3 are of type 2 (they select sections).
const char kFamily[] =
    "[DATA]\n[PROPERTY]\nV=3\nS=3\nL=0\n[PROPERTY_END]\n"
    "[VAR]\n1=D,0,1,0,,,0,,,,0,0,-1,0,'d'\n2=L,0,1,2,,,0,,,,0,0,-1,0,'l'\n"
    "3=T,0,1,2,,,0,,,,0,0,-1,0,'t'\n[VAR_END]\n"
    "[CUSTOM]\n3=L;S;\n[CUSTOM_END]\n"
    "[PARTS_SET]\nm6,,,1,m6_3d,0,\nm8,13,,2,,0,\nm10,,,3,solid,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nM6\t6\t20;20;30;\tS\t\nM8\t8\t25\tS\t\nM10\t10\t30\tS\t\n[PARTS_DATA_END]\n"
    "[DATA_END]\n";

class DrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    bxr::reset_settings_for_test();
    bxrcurrentdbini(11, &db);
  }
  void TearDown() override {
    bxrcurrentdbfree(&db);
    bxr::reset_settings_for_test();
  }
  void load() {
    std::string path = dir.file("f.dat");
    ASSERT_TRUE(datatest::pack_sections(path, {{"BXRDATA", kFamily}}));
    ASSERT_EQ(bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 5), 1);
  }
  krtest::TempDir dir;
  bxrcurrentdb db;
};

TEST_F(DrawList, ContextStartsWithOneCurrentDrawData) {
  ASSERT_NE(db.currentDraw, nullptr);
  EXPECT_EQ(db.currentDraw->id, 11u);
  EXPECT_EQ(db.currentDraw->owner, &db);
  EXPECT_GE(db.currentDraw->stamp, 1);
  EXPECT_LE(db.currentDraw->stamp, 32768);
  EXPECT_EQ(db.currentDraw->reserved, 0);
  EXPECT_EQ(db.currentDraw->view, -1);  // no data: the process-wide view
  EXPECT_EQ(db.data.defaultViews.currentView, -1);
  EXPECT_EQ(bxrGetCurrentDrawDataID(&db), 11u);
  bxrcurrentdbini(0, nullptr);  // ignored
}

TEST_F(DrawList, FindSwitchAndDelete) {
  load();
  DrawData* a = bxrNewDrawData(0x100000000ULL, &db, nullptr, &db.drawList);
  DrawData* b = bxrNewDrawData(22, &db, nullptr, &db.drawList);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->owner, nullptr);  // the caller sets the owner
  EXPECT_EQ(bxrlist_getListCount(&db.drawList), 3);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&db, 22), b);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&db, 0x100000000ULL), a);
  EXPECT_EQ(bxrGetCurrentDrawDataByID(&db, 0), nullptr);
  EXPECT_EQ(bxrSetCurrentDrawDataByID(&db, 22), 1);
  EXPECT_EQ(db.currentDraw, b);
  EXPECT_EQ(bxrGetCurrentDrawDataID(&db), 22u);
  EXPECT_EQ(bxrSetCurrentDrawDataByID(&db, 99), 0);
  EXPECT_EQ(db.currentDraw, nullptr);
  EXPECT_EQ(bxrGetCurrentDrawDataID(&db), 0u);
  EXPECT_EQ(bxrgetPartsIndexFromDrawData(&db), 0);
  EXPECT_EQ(bxrgetDrawViewIDFromDrawData(&db), 0);
  // Deleting one that is not current still leaves no current draw data.
  EXPECT_EQ(bxrSetCurrentDrawDataByID(&db, 22), 1);
  EXPECT_EQ(bxrDelDrawDataByID(&db, 11), 1);
  EXPECT_EQ(db.currentDraw, nullptr);
  EXPECT_EQ(bxrDelDrawDataByID(&db, 11), 0);
  EXPECT_EQ(bxrlist_getListCount(&db.drawList), 2);
  EXPECT_EQ(bxrNewDrawData(1, &db, nullptr, nullptr), nullptr);
  EXPECT_EQ(bxrDelDrawDataByID(nullptr, 22), 0);
}

TEST_F(DrawList, NewDrawDataTakesCurrentRowAndItsView) {
  load();
  bxrCurrentPartsRow(&db.data, 0, 1);
  bxrSysCurrentDrawView(0, 3);
  DrawData* dd = bxrNewDrawData(5, &db, nullptr, &db.drawList);
  ASSERT_NE(dd, nullptr);
  EXPECT_EQ(dd->partsRow, 1);
  EXPECT_EQ(dd->view, 3);
  EXPECT_EQ(bxrSetCurrentDrawDataByID(&db, 5), 1);
  EXPECT_EQ(bxrgetPartsIndexFromDrawData(&db), 1);
  EXPECT_EQ(bxrgetDrawViewIDFromDrawData(&db), 3);
}

TEST_F(DrawList, ViewsOfRows) {
  load();
  // Row 1 read "13" while the process-wide view was -1: current view 1.
  EXPECT_EQ(db.data.rows[1].attr.views.currentView, 1);
  const struct {
    int sys, view;
  } row1[] = {{-1, 1}, {2, 1}, {3, 3}, {1, 1}, {9, 1}};
  for (const auto& c : row1) {
    bxrSysCurrentDrawView(0, c.sys);
    EXPECT_EQ(bxrCurrentDrawView(&db, 1, 1, 0), c.view) << c.sys;
  }
  EXPECT_EQ(bxrSetUserDrawView(&db, 1), 1);
  EXPECT_EQ(bxrSetUserDrawView(&db, 0), 0);
  EXPECT_EQ(bxrSetUserDrawView(&db, 3), 0);
  // Setting view 3 on a row without its own list.
  bxrSysCurrentDrawView(0, -1);
  EXPECT_EQ(bxrCurrentDrawView(&db, 0, 0, 3), 0);
  EXPECT_EQ(db.data.defaultViews.currentView, 3);
  EXPECT_EQ(bxrSysCurrentDrawView(1, 0), 3);
  EXPECT_EQ(bxrCurrentDrawView(&db, 1, 2, 0), 3);
  // On a row with its own list the row's view changes as well.
  EXPECT_EQ(bxrCurrentDrawView(&db, 0, 1, 1), 1);
  EXPECT_EQ(db.data.rows[1].attr.views.currentView, 1);
  EXPECT_EQ(db.data.defaultViews.currentView, 1);
  // An invalid row or context gives the process-wide view.
  bxrSysCurrentDrawView(0, 6);
  EXPECT_EQ(bxrCurrentDrawView(&db, 1, 3, 0), 6);
  EXPECT_EQ(bxrCurrentDrawView(nullptr, 0, 0, 2), 6);
  EXPECT_EQ(bxrSysCurrentDrawView(1, 0), 6);
  EXPECT_EQ(bxrViewFlagOfRow(&db, 1, 3), 1);
  EXPECT_EQ(bxrViewFlagOfRow(&db, 1, 2), 0);
  EXPECT_EQ(bxrViewFlagOfRow(&db, 0, -4), 1);  // clamped to view 0
  EXPECT_EQ(bxrViewFlagOfRow(&db, 5, 0), 0);
}

TEST_F(DrawList, SectionNames) {
  char start[1024], end[1024];
  // No data: no type-2 variables and an empty name.
  EXPECT_EQ(bxrGetSectionNamePair(&db, "", 0, 5, start, end), 1);
  EXPECT_STREQ(start, "[V_5]");
  EXPECT_STREQ(end, "[V_5_END]");
  BxrgSectionExKey(const_cast<char*>("23"), 0);
  EXPECT_EQ(bxrGetSectionNamePair(&db, nullptr, 0, 5, start, end), 1);
  EXPECT_STREQ(start, "[V23_5]");
  EXPECT_STREQ(end, "[V23_5_END]");
  BxrgSectionExKey(const_cast<char*>(""), 0);
  EXPECT_EQ(bxrGetSectionNamePair(&db, "", 0, 5, nullptr, end), 0);
  EXPECT_EQ(bxrGetSectionNamePair(nullptr, "", 0, 5, start, end), 0);

  load();
  EXPECT_STREQ(bxrgetSectionNameByIndex(&db, 0), "m6");
  EXPECT_STREQ(bxrgetSectionNameByIndex(&db, -3), "m6");
  EXPECT_STREQ(bxrgetSectionNameByIndex(&db, 50), "m10");
  EXPECT_STREQ(bxrget3DSectionNameByIndex(&db, 50), "solid");
  // Row 0: variable 2's first custom choice 20, variable 3's first question
  // entry L (the row values S are not used without the no-reset status).
  EXPECT_EQ(bxrGetSectionNamePair(&db, "", 0, 0, start, end), 1);
  EXPECT_STREQ(start, "[V_M6_20L_0]");
  EXPECT_STREQ(end, "[V_M6_20L_0_END]");
  EXPECT_EQ(bxrGetSectionNamePair(&db, "own", 1, 3, start, end), 1);
  EXPECT_STREQ(start, "[V_OWN_25L_3]");
  char buf[1024];
  EXPECT_EQ(bxrGet3DSectionName(&db, "", 0, buf, "x"), 16);
  EXPECT_STREQ(buf, "[V3_M6_3D_20L_X]");
  EXPECT_EQ(bxrGet3DSectionName(&db, "", 1, buf, ""), 9);
  EXPECT_STREQ(buf, "[V3_25L_]");
  // With the no-reset status a value that matches an entry is kept.
  db.data.vars[2].question.noResetStatus = 1;
  EXPECT_EQ(bxrGetSectionNamePair(&db, "", 0, 0, start, end), 1);
  EXPECT_STREQ(start, "[V_M6_20L_0]");  // no current values yet
  // Without a current draw data the values are empty.
  db.currentDraw = nullptr;
  EXPECT_EQ(bxrGetSectionNamePair(&db, "", 0, 0, start, end), 1);
  EXPECT_STREQ(start, "[V_M6_0]");
}

TEST_F(DrawList, LongNamesAreCutToTheBuffer) {
  load();
  std::string name(3000, 'n');
  char start[1024], end[1024], buf[1024];
  EXPECT_EQ(bxrGetSectionNamePair(&db, name.c_str(), 0, 0, start, end), 1);
  EXPECT_EQ(std::strlen(start), 1023u);
  EXPECT_EQ(std::strlen(end), 1023u);
  char small_start[16], small_end[16];
  EXPECT_EQ(bxrBuildSectionNamePair(&db, "", 0, 7, small_start, small_end, sizeof small_start), 1);
  EXPECT_STREQ(small_start, "[V_M6_20L_7]");
  EXPECT_STREQ(small_end, "[V_M6_20L_7_END");
  EXPECT_EQ(bxrGet3DSectionName(&db, name.c_str(), 0, buf, "s"), 1023);
}

}  // namespace

}  // namespace data_draw_test
