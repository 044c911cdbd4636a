// Referenced child parts: loading through the host's callback, merging the
// child's variables and rows, and following refer links.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "bxrdata_internal.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "data_test_util.h"

namespace data_child_test {

namespace {

// Catalog ID -> data file, as the host would answer.
std::map<int, std::string> g_files;
// Counts every callback invocation, including those that find no file, so tests can check how
// often loading asked the host; SetUp resets it to 0.
int g_calls = 0;

// Answers the loader's catalog-ID request from g_files: an unknown ID returns 0 and leaves the
// request unfilled; a known one returns 1 with the data file path plus maker and product names
// built from the ID, e.g. 700 gives "Maker 700" and "Product 700".
int host_callback(BxrDatFileRequest* r) {
  ++g_calls;
  auto it = g_files.find(r->catid);
  if (it == g_files.end()) return 0;
  // The loader is expected to always ask for the "BXRDATA" section of the child file.
  EXPECT_STREQ(r->section, "BXRDATA");
  bxr_strncpy(r->datfile, it->second.c_str(), sizeof r->datfile);
  std::snprintf(r->maker, sizeof r->maker, "Maker %d", r->catid);
  std::snprintf(r->product, sizeof r->product, "Product %d", r->catid);
  return 1;
}

class ChildParts : public ::testing::Test {
 protected:
  // Settings are reset before the context is built so process-wide state such as the draw view
  // cannot carry over from an earlier test.
  void SetUp() override {
    bxr::reset_settings_for_test();
    g_files.clear();
    g_calls = 0;
    bxrcurrentdbini(1, &db);
  }
  // The callback is unregistered after freeing the context, so a later test that registers none
  // really loads without one.
  void TearDown() override {
    bxrcurrentdbfree(&db);
    bxrSetGetDatFileNameByCatIDFunc(nullptr);
    bxr::reset_settings_for_test();
  }

  // Packs a fixture into a data file of its own.
  std::string pack(const std::string& fixture) {
    std::string path = dir.file(fixture + ".dat");
    EXPECT_TRUE(datatest::pack_sections(
        path, {{"BXRDATA", datatest::read_text(datatest::fixture(fixture + ".txt"))}}));
    return path;
  }

  // The child file must be registered under 700 and the callback set before the parent is read,
  // because child parts are loaded while the parent is being read; the parent gets key 100.
  int load_parent() {
    g_files[700] = pack("child_washer");
    bxrSetGetDatFileNameByCatIDFunc(host_callback);
    return bxrgetdatafromfile(&db, pack("parent_bolt").c_str(), "BXRDATA", 100);
  }

  krtest::TempDir dir;
  bxrcurrentdb db;
};

TEST_F(ChildParts, RowListVariableBecomesChoicesOfChildRows) {
  ASSERT_EQ(load_parent(), 1);
  EXPECT_EQ(db.key, 100);
  // The child is found by its catalog ID and keeps no children of its own.
  bxrcurrentdb* child = bxrgetchilddb(&db, 700);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->key, 700);
  EXPECT_EQ(bxrlist_getListCount(&child->childList), 0);
  char buf[32];
  bxrgetMakerNameFromData(child, buf, sizeof buf);
  EXPECT_STREQ(buf, "Maker 700");
  bxrgetHinnMeiFromData(child, buf, sizeof buf);
  EXPECT_STREQ(buf, "Product 700");

  // Index 1 holds the row-list variable: after merging it is a choice list (type 1, mode 2) with
  // its calculation cleared, whose entries are "none" (number 0) followed by the child's rows with
  // their numbers 5, 9 and 12.
  const VarData& w = db.data.vars[1];
  EXPECT_EQ(w.type, 1);
  EXPECT_EQ(w.mode, 2);
  EXPECT_STREQ(w.calcFunc, "");
  ASSERT_EQ(w.question.entryCount, 4);
  const char* values[] = {"none", "A", "B", "C"};
  const int numbers[] = {0, 5, 9, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(w.question.entries[i].value, values[i]);
    EXPECT_EQ(w.question.entries[i].number, numbers[i]);
  }
  // Row 0 names child row 9 (B), row 1 child row 5 (A); row 2 names no row.
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 1, 0), "B");
  // The cell keeps both the chosen child row's number and the same value as its refer data ID.
  EXPECT_EQ(db.data.rows[0].cells[1].value.number, 9);
  EXPECT_EQ(db.data.rows[0].cells[1].referDataID, 9);
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 1, 1), "A");
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 1, 2), "own");
}

// The variable at index 2 takes over the child variable's definition. Without a child the same
// variable has calculation "W1*2" and minimum operator ">", so the empty strings here show that
// the parent's own definition was replaced.
TEST_F(ChildParts, ReferringVariableTakesTheChildVariable) {
  ASSERT_EQ(load_parent(), 1);
  const VarData& wt = db.data.vars[2];
  EXPECT_EQ(wt.type, 0);
  EXPECT_STREQ(wt.calcFunc, "");
  EXPECT_STREQ(wt.attentionMsg, "");
  EXPECT_STREQ(wt.question.maxExpr, "");
  EXPECT_STREQ(wt.question.maxOperator, "");
  EXPECT_STREQ(wt.question.minOperator, "");
  EXPECT_EQ(wt.question.entryCount, 0);
  // Each row's value is the child's value for the child row named by that row's refer data ID,
  // e.g. row 1 refers to child row 5.
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 2, 0), "0.8");
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 2, 1), "0.5");
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 2, 2), "3");
  EXPECT_EQ(db.data.rows[1].cells[2].referDataID, 5);

  const VarData& wf = db.data.vars[3];
  EXPECT_EQ(wf.type, 1);
  ASSERT_EQ(wf.question.entryCount, 2);
  EXPECT_STREQ(wf.question.entries[1].modelTitle, "ZN");
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 3, 0), "Zinc");
  // Row 1 of variable 3 also offers the child's choices, two of them, with "Zinc" second.
  EXPECT_EQ(bxrGetCustomQuestionDataCount(&db, 3, 1), 2);
  EXPECT_STREQ(bxrGetCustomQuestionDataValue(&db, 3, 1, 1), "Zinc");
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 3, 2), "z");

  bxrcurrentdb* child = nullptr;
  int cv = 0, cr = 0;
  // Row 0 of variable 3 resolves to the child context, child variable index 1 and child row index
  // 1.
  EXPECT_EQ(bxrResolveReferLink(&db, 3, 0, &child, &cv, &cr), 1);
  EXPECT_EQ(child, bxrgetchilddb(&db, 700));
  EXPECT_EQ(cv, 1);
  EXPECT_EQ(cr, 1);
  // The call still returns 1 when the refer ID matches no child row, so callers must check the -1
  // outputs, not only the return value.
  EXPECT_EQ(bxrResolveReferLink(&db, 1, 2, &child, &cv, &cr), 1);
  EXPECT_EQ(cv, -1);
  EXPECT_EQ(cr, -1);  // refer data ID 77 names no child row
  // Variable 0 has no refer link: the call returns 0 and sets the child pointer to null.
  EXPECT_EQ(bxrResolveReferLink(&db, 0, 0, &child, &cv, &cr), 0);
  EXPECT_EQ(child, nullptr);
  // Merging again gives the same result.
  std::string before = datatest::dump(db.data);
  // A second merge over already merged data returns 1 and changes nothing in the dump.
  EXPECT_EQ(bxrMergeChildVariables(&db), 1);
  EXPECT_EQ(datatest::dump(db.data), before);
}

TEST_F(ChildParts, FindReferData) {
  ASSERT_EQ(load_parent(), 1);
  // Preset text lets the miss cases prove that a failed lookup writes nothing into the buffer.
  char buf[1024] = "untouched";
  // Mode 1 by parts name; variable ID -1 gives the row's name.
  EXPECT_EQ(bxrData_FindReferData(&db, 1, 700, -1, 1, 1, 0, "B", buf), 9);
  EXPECT_STREQ(buf, "B");
  // Mode 2 finds the child row by its ID 5. Variable ID 2 then gives that row's cell text.
  EXPECT_EQ(bxrData_FindReferData(&db, 1, 700, 2, 0, 2, 5, nullptr, buf), 5);
  EXPECT_STREQ(buf, "Plain");  // the cell's raw text before its choices
  // Mode 3 with ID 12 finds child row 12 and returns variable 1's cell "1.6". Variable 99 does not
  // exist, so the next call falls back to the row's name "C".
  EXPECT_EQ(bxrData_FindReferData(&db, 1, 700, 1, 0, 3, 12, nullptr, buf), 12);
  EXPECT_STREQ(buf, "1.6");
  EXPECT_EQ(bxrData_FindReferData(&db, 1, 700, 99, 0, 3, 12, nullptr, buf), 12);
  EXPECT_STREQ(buf, "C");
  std::strcpy(buf, "untouched");
  const struct {
    int parts, mode, id;
    const char* name;
  } misses[] = {{700, 1, 0, "nobody"}, {700, 2, 4, nullptr}, {700, 4, 9, "B"},
                {701, 2, 9, nullptr}, {0, 2, 9, nullptr}, {700, 1, 0, nullptr}};
  for (const auto& m : misses) {
    EXPECT_EQ(bxrData_FindReferData(&db, 1, m.parts, -1, 0, m.mode, m.id, m.name, buf), 0);
    EXPECT_STREQ(buf, "untouched");
  }
  // A null buffer still gives the found row ID, while a null context gives 0.
  EXPECT_EQ(bxrData_FindReferData(&db, 1, 700, -1, 0, 2, 9, nullptr, nullptr), 9);
  EXPECT_EQ(bxrData_FindReferData(nullptr, 1, 700, -1, 0, 2, 9, nullptr, buf), 0);
}

TEST_F(ChildParts, ChildListOperations) {
  ASSERT_EQ(load_parent(), 1);
  EXPECT_EQ(g_calls, 3);  // three variables refer to 700: loaded once each
  EXPECT_EQ(bxrlist_getListCount(&db.childList), 1);
  EXPECT_EQ(bxrgetchilddb(&db, 0), nullptr);
  // ID 0 finds no child, yet bxrChildDB maps it to the parent context itself.
  EXPECT_EQ(bxrChildDB(&db, 0), &db);
  // Adding a child ID that is already present returns null, and so does a file that does not
  // exist; the list keeps its single entry either way.
  EXPECT_EQ(bxraddchilddataformfile(&db, g_files[700].c_str(), "BXRDATA", 700), nullptr);
  EXPECT_EQ(bxraddchilddataformfile(&db, dir.file("none.dat").c_str(), "BXRDATA", 701), nullptr);
  EXPECT_EQ(bxrlist_getListCount(&db.childList), 1);
  // Deleting returns 0 for an ID not in the list and 1 when a child was removed.
  EXPECT_EQ(bxrdelchilddb(&db, 701), 0);
  EXPECT_EQ(bxrdelchilddb(&db, 700), 1);
  EXPECT_EQ(bxrgetchilddb(&db, 700), nullptr);
  // Reloading the parent loads the child again through the callback.
  EXPECT_EQ(bxrgetdatafromfile(&db, pack("parent_bolt").c_str(), "BXRDATA", 100), 1);
  EXPECT_NE(bxrgetchilddb(&db, 700), nullptr);
  EXPECT_EQ(bxrlist_getListCount(&db.childList), 1);
}

TEST_F(ChildParts, WithoutCallbackOrFileTheChildIsAbsent) {
  // No callback registered: the parent loads, its variables keep their own
  // definitions.
  EXPECT_EQ(bxrgetdatafromfile(&db, pack("parent_bolt").c_str(), "BXRDATA", 100), 1);
  EXPECT_EQ(bxrlist_getListCount(&db.childList), 0);
  EXPECT_STREQ(db.data.vars[2].calcFunc, "W1*2");
  EXPECT_STREQ(db.data.vars[2].question.minOperator, ">");
  // With no child loaded, merging returns 0.
  EXPECT_EQ(bxrMergeChildVariables(&db), 0);
  // A callback that knows no file for the ID.
  bxrSetGetDatFileNameByCatIDFunc(host_callback);
  EXPECT_EQ(bxrgetdatafromfile(&db, pack("parent_bolt").c_str(), "BXRDATA", 100), 1);
  // The callback is still asked once for each of the three referring variables even though it
  // answers nothing for 700, so no child is added.
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(bxrlist_getListCount(&db.childList), 0);
}

TEST_F(ChildParts, PartsReferringToEachOtherDoNotRecurse) {
  // Each file refers to the other. The first is read directly as the parent, so the callback is
  // only asked for 802, and 802's link back to 801 must not load anything more.
  g_files[801] = pack("loop_a");
  g_files[802] = pack("loop_b");
  bxrSetGetDatFileNameByCatIDFunc(host_callback);
  ASSERT_EQ(bxrgetdatafromfile(&db, g_files[801].c_str(), "BXRDATA", 801), 1);
  bxrcurrentdb* b = bxrgetchilddb(&db, 802);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bxrlist_getListCount(&b->childList), 0);
  EXPECT_EQ(g_calls, 1);
  // The parent's value "B1" comes from the loaded child 802.
  EXPECT_STREQ(bxrGetOriginalDataValue(&db.data, 0, 0), "B1");
}

}  // namespace

}  // namespace data_child_test
