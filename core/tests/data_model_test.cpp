// Life cycle, accessors and validity checks of the parts data records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "data_test_util.h"

namespace data_model_test {

namespace {

// Scans every byte, so the free routines pass only if they clear the whole record, not just
// release its pointers.
bool all_zero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

// Three parts settings lines but only two data lines, so row 2 has parts ID 8 and no cells from
// the file. Rows 0 and 1 share parts ID 7, and row 0 is invisible. Row R1's first cell "1;2;3;"
// gives value "1" with custom choices "2" and "3". Variable 2 gets question entries "x" and "y".
// The refer table header maps its column to variable ID 2, giving refer ID 3 to rows with parts ID
// 7.
const char kTwoRows[] =
    "[DATA]\n[PROPERTY]\nV=2\nS=3\n[PROPERTY_END]\n"
    "[VAR]\n1=A,0,1,0,,,0,,,,0,0,-1,0,'a'\n2=B,0,1,1,,,0,,,,1,9,-1,1,'b'\n[VAR_END]\n"
    "[CUSTOM]\n2=x;y;\n[CUSTOM_END]\n"
    "[PARTS_SET]\n,,,7,,1,\n,,,7,,0,\n,,,8,,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nR1\t1;2;3;\tx\t\nR2\t4\ty\t\n[PARTS_DATA_END]\n"
    "[REFERDATAID_TAB]\nID,2,\n7,3,\n[REFERDATAID_TAB_END]\n[DATA_END]\n";

class Model : public ::testing::Test {
 protected:
  void SetUp() override {
    bxr::reset_settings_for_test();
    bxrcurrentdbini(1, &db);
  }
  void TearDown() override {
    bxrcurrentdbfree(&db);
    bxr::reset_settings_for_test();
  }
  // Each call reads the file into the same context under key 3, replacing what was loaded before.
  void load(const char* text) {
    std::string path = dir.file("m.dat");
    ASSERT_TRUE(datatest::pack_sections(path, {{"BXRDATA", text}}));
    ASSERT_EQ(bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 3), 1);
  }
  krtest::TempDir dir;
  bxrcurrentdb db;
};

TEST_F(Model, NewIDsSaturate) {
  bxrdata d;
  bxrdata_ini(&d);
  // A fresh record hands out 1. After that each ID is the highest so far plus one, stopping at
  // 2147483647 instead of overflowing.
  EXPECT_EQ(bxrGetDataNewID(&d), 1);
  d.highestPartsID = 2147483646;
  EXPECT_EQ(bxrGetDataNewID(&d), 2147483647);
  EXPECT_EQ(bxrGetDataNewID(&d), 2147483647);
  EXPECT_EQ(bxrGetDataNewID(nullptr), 0);
  bxrdata_free(&d);
  // Freeing leaves the record entirely zero; initializing a null record returns null.
  EXPECT_TRUE(all_zero(&d, sizeof d));
  EXPECT_EQ(bxrdata_ini(nullptr), nullptr);
}

TEST_F(Model, RowLookupsAndAccessors) {
  // Loaded, no rows.
  load("[DATA]\n[PROPERTY]\nV=1\nS=0\n[PROPERTY_END]\n[DATA_END]\n");
  // With no rows the lookup returns 0, the same value as a match at index 0 or a null record. -1
  // comes only from loaded rows without a match.
  EXPECT_EQ(bxrGetPartsIndexByPartsID(&db.data, 5), 0);
  load(kTwoRows);
  bxrdata* d = &db.data;
  // Several rows can share a parts ID, and the lookup returns the lowest index.
  EXPECT_EQ(bxrGetPartsIndexByPartsID(d, 7), 0);  // the first of two rows with ID 7
  EXPECT_EQ(bxrGetPartsIndexByPartsID(d, 8), 2);
  EXPECT_EQ(bxrGetPartsIndexByPartsID(d, 5), -1);
  EXPECT_EQ(bxrGetPartsIndexByPartsID(nullptr, 5), 0);
  EXPECT_EQ(bxrPartsIsInvisible(d, 0), 1);
  EXPECT_EQ(bxrGetPartsID(d, 2), 8);
  EXPECT_STREQ(bxrgetPartsName(d, 1), "R2");
  EXPECT_STREQ(bxrGetOriginalDataValue(d, 0, 0), "1");
  EXPECT_EQ(bxrGetOriginalData(d, 1, 1), &d->rows[1].cells[1]);
  EXPECT_EQ(bxrGetCustomQuestionDataCount(&db, 0, 0), 2);
  EXPECT_STREQ(bxrGetCustomQuestionDataValue(&db, 0, 0, 1), "3");
  EXPECT_EQ(bxrGetPartsDataReferDataID(&db, 1, 0), 3);
  EXPECT_EQ(bxrGetQuestionDataCount(&db, 1), 2);
  EXPECT_STREQ(bxrGetQuestionDataValue(d, 1, 1), "y");
  // Nothing has been selected yet, so there is no current question data.
  EXPECT_EQ(bxrGetCurrentQData(d, 1), nullptr);

  // Out of range: the failure value of each accessor.
  for (int bad : {-1, 3, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_STREQ(bxrgetPartsName(d, bad), "");
    EXPECT_EQ(bxrPartsIsInvisible(d, bad), 0);
    EXPECT_EQ(bxrGetPartsID(d, bad), 0);
    EXPECT_EQ(bxrGetOriginalData(d, 0, bad), nullptr);
    EXPECT_EQ(bxrGetOriginalDataValue(d, 0, bad), nullptr);
    EXPECT_EQ(bxrGetOriginalDataValue(d, bad, 0), nullptr);
    EXPECT_EQ(bxrGetPartsDataReferDataID(&db, 1, bad), 0);
    EXPECT_EQ(bxrGetCustomQuestionDataCount(&db, 0, bad), 0);
    EXPECT_EQ(bxrGetCustomQuestionDataValue(&db, 0, 0, bad), nullptr);
    EXPECT_EQ(bxrGetQuestionDataCount(&db, bad), 0);
    EXPECT_EQ(bxrGetQuestionDataValue(d, 1, bad), nullptr);
    EXPECT_EQ(bxrGetCurrentQData(d, bad), nullptr);
  }
  EXPECT_STREQ(bxrgetPartsName(nullptr, 0), "");
  // Clearing the loaded flag makes accessors fail even though the arrays are still there. The flag
  // is restored so the rest of the test and TearDown see a loaded record.
  d->loaded = 0;
  EXPECT_STREQ(bxrgetPartsName(d, 0), "");
  EXPECT_EQ(bxrGetOriginalDataValue(d, 0, 0), nullptr);
  d->loaded = 1;
}

TEST_F(Model, Checks) {
  load(kTwoRows);
  bxrdata* d = &db.data;
  const struct {
    int index, var, row;
  } cases[] = {{-1, 0, 0}, {0, 1, 1}, {1, 1, 1}, {2, 0, 1}, {3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(bxrCheckDataVarList(d, c.index), c.var) << c.index;
    EXPECT_EQ(bxrCheckDataDataList(d, c.index), c.row) << c.index;
  }
  EXPECT_EQ(bxrCheckDataLoaded(d), 1);
  // A positive count whose array is missing.
  VarData* vars = d->vars;
  // A positive count whose array is null is refused. The pointer is saved and put back so the
  // later free still releases the array.
  d->vars = nullptr;
  EXPECT_EQ(bxrCheckDataVarList(d, 0), 0);
  EXPECT_EQ(bxrCheckDataLoaded(d), 0);
  d->vars = vars;
  PartsRow* rows = d->rows;
  d->rows = nullptr;
  EXPECT_EQ(bxrCheckDataDataList(d, 0), 0);
  d->rows = rows;
  d->loaded = 0;
  EXPECT_EQ(bxrCheckDataVarList(d, 0), 0);
  EXPECT_EQ(bxrCheckDataLoaded(d), 0);
  d->loaded = 1;
  EXPECT_EQ(bxrCheckDataVarList(nullptr, 0), 0);

  bxrcurrentdata cur;
  bxrcurrentdata_ini(&cur);
  // A freshly initialized current data has no cells, so even index 0 fails.
  EXPECT_EQ(bxrCheckCurrentData(&cur, 0), 0);
  EXPECT_EQ(bxrCheckCurrentData(nullptr, 0), 0);

  // A current draw data with and without an element store.
  EXPECT_EQ(BxrpDrawDataCheck(&db), 1);
  EXPECT_EQ(bxrCheckCurrentEleData(&db), 1);
  EleData* store = db.currentDraw->elements;
  db.currentDraw->elements = nullptr;
  EXPECT_EQ(bxrCheckCurrentEleData(&db), 0);
  db.currentDraw->elements = store;
  EXPECT_EQ(BxrpDrawDataCheck(nullptr), 0);
  DrawData* dd = db.currentDraw;
  db.currentDraw = nullptr;
  EXPECT_EQ(BxrpDrawDataCheck(&db), 0);
  db.currentDraw = dd;
}

TEST_F(Model, NamesAndPath) {
  load(kTwoRows);
  char buf[1024];
  // A null name leaves the stored maker name null and returns null.
  EXPECT_EQ(bxrsetMakerNameFromData(&db, nullptr), nullptr);
  EXPECT_EQ(db.data.makerName, nullptr);
  EXPECT_STREQ(bxrsetMakerNameFromData(&db, "Kestrel Fasteners"), "Kestrel Fasteners");
  // With an 8-byte buffer only 7 characters fit, "Kestrel", and the return value is the number
  // copied.
  EXPECT_EQ(bxrgetMakerNameFromData(&db, buf, 8), 7);
  EXPECT_STREQ(buf, "Kestrel");
  EXPECT_EQ(bxrsetHinnMeiFromData(nullptr, "x"), nullptr);
  EXPECT_STREQ(bxrsetHinnMeiFromData(&db, "Hex bolt"), "Hex bolt");
  EXPECT_EQ(bxrgetHinnMeiFromData(&db, buf, sizeof buf), 8);
  EXPECT_EQ(bxrgetHinnMeiFromData(nullptr, buf, sizeof buf), 0);
  std::string path = dir.file("m.dat");
  // Returns the length of the data file path the context was loaded from; without a buffer it
  // returns 0.
  EXPECT_EQ(bxrGetPrgFileName(&db, buf, nullptr), static_cast<int>(path.size()));
  EXPECT_EQ(path, buf);
  EXPECT_EQ(bxrGetPrgFileName(&db, nullptr, nullptr), 0);
}

// A context with two draw data, current values and a child frees to all
// zero and leaves nothing allocated (LeakSanitizer checks the rest).
TEST_F(Model, FreeingAContextReleasesEverything) {
  load(kTwoRows);
  DrawData* second = bxrNewDrawData(2, &db, nullptr, &db.drawList);
  ASSERT_NE(second, nullptr);
  // bxrNewDrawData leaves the owner unset, so the test sets it as a caller would.
  second->owner = &db;
  // Current values as the value operations fill them.
  bxrcurrentdata& cur = second->current;
  cur.cellCount = db.data.varCount;
  // One spare cell is allocated behind the last, in the same way as the reader's arrays.
  cur.cells = static_cast<CurrentDataCell*>(std::calloc(cur.cellCount + 1, sizeof(CurrentDataCell)));
  for (int i = 0; i < cur.cellCount; ++i) {
    bxrParseQuestionEntry(&cur.cells[i].entry, "5|five|'d'", 0);
    // The names point into the variables, so freeing the current data must not release them a
    // second time.
    cur.cells[i].name = db.data.vars[i].name;  // borrowed
  }
  cur.prgVarCount = 1;
  cur.prgVars = static_cast<ProgramVar*>(std::calloc(1, sizeof(ProgramVar)));
  cur.prgVars[0].name = bxrsetstr(nullptr, "X");
  cur.prgVars[0].expr = bxrsetstr(nullptr, "W1*2");
  cur.prgVars[0].value = bxrsetstr(nullptr, "2");
  cur.prgMsgCount = 1;
  cur.prgMsgs = static_cast<ProgramMessage*>(std::calloc(1, sizeof(ProgramMessage)));
  std::string child_path = dir.file("c.dat");
  ASSERT_TRUE(datatest::pack_sections(child_path, {{"BXRDATA", kTwoRows}}));
  // The child, loaded under ID 9 with its own draw data and maker name, makes freeing the parent
  // also release a nested context.
  bxrcurrentdb* child = bxraddchilddataformfile(&db, child_path.c_str(), "BXRDATA", 9);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(bxrNewDrawData(3, child, nullptr, &child->drawList), nullptr);
  bxrsetMakerNameFromData(child, "m");
  db.data.info3D = static_cast<DataInfo3D*>(std::calloc(1, sizeof(DataInfo3D)));
  db.data.info3DCount = 1;

  // The free must also release the values, program variables, messages, child and 3D info set up
  // above.
  bxrcurrentdbfree(&db);
  EXPECT_TRUE(all_zero(&db, sizeof db));
  // A second free of the zeroed context does nothing.
  bxrcurrentdbfree(&db);  // again: nothing happens
  EXPECT_TRUE(all_zero(&db, sizeof db));
  bxrcurrentdbfree(nullptr);
  bxrcurrentdbini(1, &db);  // and it can be used again
  EXPECT_NE(db.currentDraw, nullptr);
}

TEST_F(Model, RecordFreesZero) {
  VarData v{};
  v.name = bxrsetstr(nullptr, "n");
  v.question.entryCount = 1;
  // Arrays get a spare entry behind the last, which is why writing entries[1] of a one-entry array
  // stays in bounds.
  v.question.entries = bxrQuestionEntry_NewArray(1);
  bxrParseQuestionEntry(&v.question.entries[0], "a|b'c'", 1);
  bxrParseQuestionEntry(&v.question.entries[1], "spare", 0);  // the editor's spare
  v.question.maxOperator = bxrsetstr(nullptr, "<");
  bxrVarData_Free(&v);
  EXPECT_TRUE(all_zero(&v, sizeof v));
  bxrVarData_Free(nullptr);
  PartsDataAttr a{};
  a.sectionName = bxrsetstr(nullptr, "s");
  a.thirdField = bxrsetstr(nullptr, "t");
  a.views.currentView = 4;
  bxrPartsDataAttr_Free(&a);
  EXPECT_TRUE(all_zero(&a, sizeof a));
  bxrcurrentdata cur{};
  // A count with no cell array frees without touching any cells and still leaves the record zero.
  cur.cellCount = 3;
  bxrcurrentdata_free(&cur);
  EXPECT_TRUE(all_zero(&cur, sizeof cur));
  // A negative count gives no array.
  EXPECT_EQ(bxrQuestionEntry_NewArray(-1), nullptr);
}

}  // namespace

}  // namespace data_model_test
