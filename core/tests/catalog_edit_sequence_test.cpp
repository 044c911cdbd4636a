// Seeded random edit sequences checked against the model after every step,
// edits whose writes fail part-way, and edits of corrupt or cyclic files.

#include <random>

#include "catalog_edit_fixture.h"

using edittest::base_tree;
using edittest::EditTest;

namespace {

constexpr int kBefore = 1, kAfter = 2, kLast = 3;

}  // namespace

// Random adds, moves, deletes and repairs; some of them with a record write
// that fails. A failed edit leaves the tree as it was (an add still uses up
// its CatID); every other edit gives the model's result and tree.
TEST_F(EditTest, RandomSequencesKeepTheInvariants) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    remove_database();
    build_model(base_tree());
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 120; ++step) {
      int op = pick(10);
      int mode = 1 + pick(3);
      int a = pick(model.next_id + 1);  // 0 and unknown CatIDs now and then
      int b = pick(model.next_id + 1);
      bool inject = pick(5) == 0;
      int fail_after = pick(4);
      if (inject) bxrCatEditFailWriteAfter(fail_after);
      auto before = files();
      edittest::Model undo = model;
      int got = 0, want = 0;
      std::ostringstream what;
      what << "seed " << seed << " step " << step << " ";
      if (op < 4) {
        what << "add " << mode << " " << a;
        got = BxrAddCatInfo_ByCatID(mode, a, "x", 0x02, 0);
        want = model.add(mode, a);
      } else if (op < 7) {
        what << "move " << mode << " " << a << " " << b;
        got = BxrMoveCatInfo_ByCatID(mode, a, b);
        want = model.move(mode, a, b);
      } else if (op < 9) {
        what << "delete " << a;
        got = BxrCatInfo_DelAllChildByCatID(a);
        want = model.del(a);
      } else {
        what << "repair " << a;
        got = BxrCatInfo_RepairDeletedAllChildByCatID(a);
        want = model.repair(a);
      }
      bxrCatEditFailWriteAfter(-1);
      if (inject && want != 0 && got == 0) {
        int next = model.next_id;
        model = undo;
        if (op < 4) {
          model.next_id = next;  // the CatID is used up
        } else {
          EXPECT_EQ(before, files()) << what.str() << ": a failed edit is undone";
        }
      } else {
        ASSERT_EQ(want, got) << what.str();
      }
      edittest::Shape shape;
      std::string err = edittest::check(tdm(), tdi(), &shape);
      ASSERT_EQ("", err) << what.str();
      ASSERT_EQ(edittest::show(model.live_shape()), edittest::show(shape)) << what.str();
    }
  }
}

TEST_F(EditTest, FailedWriteAtEveryStepUndoesTheEdit) {
  struct Case {
    const char* what;
    int (*edit)();
  } cases[] = {
      {"move before", [] { return BxrMoveCatInfo_ByCatID(kBefore, 5, 2); }},
      {"move after", [] { return BxrMoveCatInfo_ByCatID(kAfter, 1, 6); }},
      {"move last child", [] { return BxrMoveCatInfo_ByCatID(kLast, 3, 7); }},
      {"delete", [] { return BxrCatInfo_DelAllChildByCatID(1); }},
      {"access rights", [] { return BxrCatInfo_SetAllChildCatAccessRightByCatID(1, 8, 1); }},
      {"display", [] { return BxrCatInfo_SetAllChildDisplayStatusByCatID(1, 0); }},
      {"sub-folder", [] { return BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(1, 9); }},
  };
  for (const auto& c : cases) {
    for (int n = 0;; ++n) {
      remove_database();
      build_model(base_tree());
      auto before = files();
      bxrCatEditFailWriteAfter(n);
      int r = c.edit();
      bxrCatEditFailWriteAfter(-1);
      if (r == 1) break;  // n passed the edit's number of writes
      EXPECT_EQ(before, files()) << c.what << " failing write " << n;
      ASSERT_LT(n, 20) << c.what;
    }
  }
  // A failed add leaves no live record behind and names no position.
  for (int n = 0; n < 3; ++n) {
    remove_database();
    build_model(base_tree());
    bxrCatEditFailWriteAfter(n);
    EXPECT_EQ(0, BxrAddCatInfo_ByCatID(kBefore, 2, "lost", 0, 0)) << n;
    bxrCatEditFailWriteAfter(-1);
    CatInfo info;
    EXPECT_EQ(nullptr, bxrGetCatInfoByCatID(9, &info));
    model.next_id = 10;
    expect_consistent("failed add");
    EXPECT_EQ(10, BxrAddCatInfo_ByCatID(kBefore, 2, "next", 0, 0));
  }
  // Repair, with its relink and subtree.
  for (int n = 0;; ++n) {
    remove_database();
    build_model(base_tree());
    ASSERT_EQ(1, BxrCatInfo_DelAllChildByCatID(3));
    auto before = files();
    bxrCatEditFailWriteAfter(n);
    int r = BxrCatInfo_RepairDeletedAllChildByCatID(3);
    bxrCatEditFailWriteAfter(-1);
    if (r == 1) break;
    EXPECT_EQ(before, files()) << "repair failing write " << n;
    ASSERT_LT(n, 20);
  }
}

// Corrupt files: each edit ends (no endless chain or walk), reports 0 and
// leaves the files as they were.
TEST_F(EditTest, CorruptFilesAreRefusedUnchanged) {
  using cattest::pos_of;
  struct Case {
    const char* what;
    int index, offset;  // record index and field offset to overwrite
    uint32_t value;
    int (*edit)();
  } cases[] = {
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
  for (const auto& c : cases) {
    remove_database();
    build_model(base_tree());
    poke(c.index, c.offset, c.value);
    auto tdm_before = krtest::read_file(tdm());
    auto tdi_before = krtest::read_file(tdi());
    EXPECT_EQ(0, c.edit()) << c.what;
    auto tdm_after = krtest::read_file(tdm());
    // An add may leave its appended record behind, no longer live.
    if (tdm_after.size() > tdm_before.size()) {
      ASSERT_EQ(tdm_before.size() + 248, tdm_after.size()) << c.what;
      EXPECT_EQ(0u, kr_get_le32(&tdm_after[tdm_before.size() + 20]) & 1) << c.what;
      tdm_after.resize(tdm_before.size());
      auto slots = edittest::load_index(tdi());
      ASSERT_EQ(10u, slots.size());
      EXPECT_EQ(0, slots[9].second) << c.what;
    } else {
      EXPECT_EQ(tdi_before, krtest::read_file(tdi())) << c.what;
    }
    EXPECT_EQ(tdm_before, tdm_after) << c.what;
  }
}
