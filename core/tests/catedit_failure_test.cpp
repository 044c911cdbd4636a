// Catalog edits whose writes fail: every write of either file failed in
// turn, at once or cut short; file-size limits and read-only files on the
// build machine; data-file moves cut short (taken back with their files);
// corrupt files. A failed edit reports 0 and leaves both files byte for byte
// as they were; an edit that succeeds leaves the model's tree. Both independent checks read the files
// after every attempt.

#include "catalog_edit_fixture.h"
#include "catalog_edit_ops.h"
#include "catalog_faults.h"

namespace catedit_failure_test {

using edittest::base_tree;
using edittest::kAfter;
using edittest::kBefore;
using edittest::kLast;
using edittest::EditTest;
using edittest::Op;
using edittest::OpKind;

namespace {

struct Case {
  const char* what;
  std::vector<Op> setup;  // steps that must succeed first
  Op edit;
  bool empty = false;     // starts from a new database instead of the base tree
};

// One case of every edit, with the setup some of them need.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"add before the root", {}, {OpKind::Add, kBefore, 1, 7, 0x02, "New"}},
      {"add after a middle child", {}, {OpKind::Add, kAfter, 2, 0, 0x02, "New"}},
      {"add as last child", {}, {OpKind::Add, kLast, 3, 0, 0x42, "New"}},
      {"first add of a new database", {}, {OpKind::Add, kLast, 1, 1, 0x02, "First"}, true},
      {"add to the top level without CatID 1", {{OpKind::Delete, 0, 1}},
       {OpKind::Add, kLast, 1, 0, 0x02, "Top"}},
      {"move before the root", {}, {OpKind::Move, kBefore, 8, 1}},
      {"move after a sibling", {}, {OpKind::Move, kAfter, 1, 6}},
      {"move to last child", {}, {OpKind::Move, kLast, 3, 7}},
      {"delete a subtree", {}, {OpKind::Delete, 0, 1}},
      {"delete the only child", {}, {OpKind::Delete, 0, 7}},
      {"repair a subtree", {{OpKind::Delete, 0, 3}}, {OpKind::Repair, 0, 3}},
      {"repair into an emptied top level",
       {{OpKind::Delete, 0, 1}, {OpKind::Delete, 0, 6}, {OpKind::Delete, 0, 8}},
       {OpKind::Repair, 0, 6}},
      {"sub-folder of a deleted subtree", {{OpKind::Delete, 0, 3}},
       {OpKind::SubFolder, 0, 3, 20001}},
      {"access rights of a subtree", {}, {OpKind::Access, 1, 1, 0, 0x08}},
      {"display of a subtree", {}, {OpKind::Display, 0, 1, 0}},
      {"title and attributes", {}, {OpKind::Write, 0, 4, 0, 0x4b, "Renamed"}},
      {"3D parametric flags", {{OpKind::Write, 0, 4, 0, 0x07, "Alpha two a"}},
       {OpKind::Para3D, 0, 4}},
      {"3D ready-made flags", {{OpKind::Write, 0, 7, 0, 0x0b, "Beta one"}},
       {OpKind::NoPara3D, 0, 7}},
  };
  return all;
}

class EditFailureTest : public EditTest {
 protected:
  // A fresh catalog with the case's setup done; the model follows.
  void prepare(const Case& c) {
    remove_database();
    if (c.empty) {
      ASSERT_EQ(1, BxrCreateNewCatInfoFile("new", 932));
      model = edittest::Model();
    } else {
      build_model(base_tree());
    }
    for (const Op& op : c.setup) {
      ASSERT_NE(0, edittest::run(op)) << describe(op);
      ASSERT_NE(0, edittest::expect(model, op)) << describe(op);
    }
  }

  // The outcome of one attempt: a failure left the files as they were, a
  // success left the model's tree; the files are sound either way.
  void expect_outcome(const Case& c, int want, int got, bool failed_write,
                      const std::vector<unsigned char>& before, const std::string& how) {
    std::string what = std::string(c.what) + ", " + how;
    if (got == 0) {
      EXPECT_EQ(before, files()) << what << ": a failed edit changed the files";
      edittest::Shape shape;
      EXPECT_EQ("", violations(&shape)) << what;
    } else {
      EXPECT_FALSE(failed_write) << what << ": reported done although a write failed";
      EXPECT_EQ(want, got) << what;
      expect_consistent(what);
    }
  }
};

// The write hook fails the n-th write of the catalog file or of the index,
// for n = 0, 1, ... until the edit gets through; the failed write either
// writes nothing or only its first bytes.
TEST_F(EditFailureTest, EveryFailedWriteLeavesBothFilesAsTheyWere) {
  for (const Case& c : cases()) {
    for (int mask : {BXRCAT_FILE_DB, BXRCAT_FILE_INDEX}) {
      for (int keep : {0, 3, 100}) {
        for (int n = 0;; ++n) {
          ASSERT_LT(n, 40) << c.what;
          prepare(c);
          edittest::Model expected = model;
          int want = edittest::expect(expected, c.edit);
          auto before = files();
          bxrCatFailWrite(mask, n, keep);
          int got = edittest::run(c.edit);
          bool fired = bxrCatFailWriteFired();
          bxrCatFailWrite(0, -1, 0);
          std::ostringstream how;
          how << (mask == BXRCAT_FILE_DB ? "catalog" : "index") << " write " << n << " fails"
              << (keep ? " short" : "");
          if (got != 0) model = expected;
          expect_outcome(c, want, got, fired, before, how.str());
          if (!fired) {
            EXPECT_EQ(want, got) << c.what;
            break;
          }
          EXPECT_EQ(0, got) << how.str();
        }
      }
    }
  }
}

// A failed addition hands out no CatID: the next one gets it.
TEST_F(EditFailureTest, FailedAddUsesUpNoCatID) {
  build_model(base_tree());
  for (int mask : {BXRCAT_FILE_DB, BXRCAT_FILE_INDEX}) {
    bxrCatFailWrite(mask, 1, 0);
    EXPECT_EQ(0, BxrAddCatInfo_ByCatID(kLast, 2, "lost", 0, 0));
    EXPECT_TRUE(bxrCatFailWriteFired());
    bxrCatFailWrite(0, -1, 0);
  }
  EXPECT_EQ(9, BxrAddCatInfo_ByCatID(kLast, 2, "kept", 0, 0));
  model.add(kLast, 2, "kept");
  expect_consistent();
}

#ifndef _WIN32
// A file-size limit of the process at the index's size, at the catalog's
// size, inside the last record, inside the header and at other offsets:
// writes past it fail (a write across it lands in part).
TEST_F(EditFailureTest, FileSizeLimits) {
  for (const Case& c : cases()) {
    prepare(c);
    int64_t tdm_size = static_cast<int64_t>(krtest::read_file(tdm()).size());
    int64_t tdi_size = static_cast<int64_t>(krtest::read_file(tdi()).size());
    for (int64_t limit : {tdi_size, tdm_size, tdm_size - 100, tdm_size - 3 * 248 + 7,
                          int64_t{100}, int64_t{4}, tdi_size - 6}) {
      if (limit <= 0) continue;
      prepare(c);
      edittest::Model expected = model;
      int want = edittest::expect(expected, c.edit);
      auto before = files();
      int got;
      {
        edittest::FileSizeLimit l(limit);
        ASSERT_TRUE(l.ok());
        got = edittest::run(c.edit);
      }
      if (got != 0) model = expected;
      expect_outcome(c, want, got, false, before, "size limit " + std::to_string(limit));
    }
  }
}

// A read-only catalog file refuses every edit; a read-only index refuses
// the edits that change index slots (add, delete, repair) and no other.
TEST_F(EditFailureTest, ReadOnlyFiles) {
  for (const Case& c : cases()) {
    for (bool index : {false, true}) {
      prepare(c);
      edittest::Model expected = model;
      int want = edittest::expect(expected, c.edit);
      auto before = files();
      int got;
      {
        edittest::ReadOnlyFile ro(index ? tdi() : tdm());
        if (!ro.effective()) GTEST_SKIP() << "files stay writable here";
        got = edittest::run(c.edit);
      }
      bool uses_index = c.edit.kind == OpKind::Add || c.edit.kind == OpKind::Delete ||
                        c.edit.kind == OpKind::Repair;
      std::string how = index ? "read-only index" : "read-only catalog";
      if (!index || uses_index) {
        EXPECT_EQ(0, got) << c.what << ", " << how;
      } else {
        EXPECT_EQ(want, got) << c.what << ", " << how;
      }
      if (got != 0) model = expected;
      expect_outcome(c, want, got, false, before, how);
    }
  }
}
#endif

// A data-file move whose n-th record write fails reports 0 and is taken
// back as a whole: both files are as they were, byte for byte and as the
// Python reader decodes them, and the files already moved are moved back,
// so every record names the place where its file lies.
TEST_F(EditFailureTest, DataFileMoveCutShortIsTakenBack) {
  Op move{OpKind::MoveData, 0, 1, 30001};
  const std::vector<int> subtree = {1, 2, 3, 4, 5};
  for (int keep : {0, 100}) {
    for (int n = 0;; ++n) {
      ASSERT_LT(n, 10);
      remove_database();
      build_model(base_tree());
      edittest::DataFiles data;
      edittest::DataFiles::current() = &data;
      for (int id = 1; id <= 8; ++id) data.create(id);
      auto before = files();
      std::string decoded = edittest::PyCatalogReader::get().digest(tdm(), tdi());
      bxrCatFailWrite(BXRCAT_FILE_DB, n, keep);
      int got = edittest::run(move);
      bool fired = bxrCatFailWriteFired();
      bxrCatFailWrite(0, -1, 0);
      edittest::DataFiles::current() = nullptr;
      std::string what = "write " + std::to_string(n) + (keep ? " short" : "");
      EXPECT_EQ(fired ? 0 : 1, got) << what;
      if (fired) {
        EXPECT_EQ(before, files()) << what;
        EXPECT_EQ(decoded, edittest::PyCatalogReader::get().digest(tdm(), tdi())) << what;
      }
      for (int id : subtree) {
        EXPECT_EQ("", data.misplaced(id)) << "record " << id << ", " << what;
        EXPECT_EQ(fired ? 1 : 30001, rec(id).SDID) << "record " << id << ", " << what;
        if (!fired) model.fields[id].sdid = 30001;
      }
      expect_consistent("data move, " + what);
      if (!fired) break;
    }
  }
}

// Corrupt files: each edit ends (no endless chain or walk), reports 0 and
// leaves both files as they were.
TEST_F(EditFailureTest, CorruptFilesAreRefusedUnchanged) {
  using cattest::pos_of;
  struct Corrupt {
    const char* what;
    int index, offset;  // record index and field offset to overwrite
    uint32_t value;
    int (*edit)();
  } corrupt[] = {
      {"cyclic sibling chain, add last child", 4, 12, static_cast<uint32_t>(pos_of(1)),
       [] { return BxrAddCatInfo_ByCatID(kLast, 1, "x", 0, 0); }},
      {"child chain back to its parent, delete", 3, 4, static_cast<uint32_t>(pos_of(2)),
       [] { return BxrCatInfo_DelAllChildByCatID(3); }},
      {"child chain to an ancestor, display", 3, 4, static_cast<uint32_t>(pos_of(0)),
       [] { return BxrCatInfo_SetAllChildDisplayStatusByCatID(1, 0); }},
      {"record its own parent, move below it", 7, 8, static_cast<uint32_t>(pos_of(7)),
       [] { return BxrMoveCatInfo_ByCatID(kLast, 2, 8); }},
      {"next sibling past the end, delete", 1, 12, 248 * 100,
       [] { return BxrCatInfo_DelAllChildByCatID(2); }},
      {"previous sibling not pointing back, move", 2, 16, static_cast<uint32_t>(pos_of(4)),
       [] { return BxrMoveCatInfo_ByCatID(kLast, 3, 8); }},
      {"link into the middle of a record, after", 1, 12, 300,
       [] { return BxrAddCatInfo_ByCatID(kAfter, 2, "x", 0, 0); }},
      {"record not at its own position, before", 1, 0, 0,
       [] { return BxrAddCatInfo_ByCatID(kBefore, 3, "x", 0, 0); }},
  };
  for (const auto& c : corrupt) {
    remove_database();
    build_model(base_tree());
    poke(c.index, c.offset, c.value);
    auto before = files();
    EXPECT_EQ(0, c.edit()) << c.what;
    EXPECT_EQ(before, files()) << c.what;
  }
}

}  // namespace

}  // namespace catedit_failure_test
