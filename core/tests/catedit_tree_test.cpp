// Adding, moving, deleting and repairing catalog records: results and the
// tree they leave, checked against the model and the file invariants.

#include "catalog_edit_fixture.h"

namespace catedit_tree_test {

using edittest::base_tree;
using edittest::kAfter;
using edittest::kBefore;
using edittest::kLast;
using edittest::EditTest;
using edittest::Model;

TEST_F(EditTest, AddPlacesByMode) {
  struct Case {
    const char* what;
    int mode, ref;
    int result;  // 0 refused, else the new CatID (always 9 here)
  } cases[] = {
      {"before the first top-level record", kBefore, 1, 9},
      {"before a middle child", kBefore, 3, 9},
      {"before the first child", kBefore, 2, 9},
      {"after the last child", kAfter, 5, 9},
      {"after a middle child", kAfter, 2, 9},
      {"after the last top-level record", kAfter, 8, 9},
      {"last child of a parent", kLast, 3, 9},
      {"last child of a leaf", kLast, 7, 9},
      {"any other mode is last child", 0, 1, 9},
      {"mode 3 with CatID 1 present is its child", kLast, 1, 9},
      {"reference 0", kLast, 0, 0},
      {"reference not in the index", kLast, 42, 0},
      {"unknown reference, mode before", kBefore, 99, 0},
  };
  for (const auto& c : cases) {
    remove_database();
    build_model(base_tree());
    EXPECT_EQ(c.result, BxrAddCatInfo_ByCatID(c.mode, c.ref, "New", 0x02, 7)) << c.what;
    if (c.result) {
      EXPECT_EQ(c.result, model.add(c.mode, c.ref, "New", 0x02, 7)) << c.what;
    }
    expect_consistent(c.what);
  }
}

TEST_F(EditTest, AddEdgeCases) {
  build_model(base_tree());
  // Before the root: the header names the new record as root.
  int id = BxrAddCatInfo_ByCatID(kBefore, 1, "First", 0, 0);
  ASSERT_EQ(9, id);
  CatInfo first = rec(id);
  EXPECT_EQ(first.BID, root());
  EXPECT_EQ(0, first.PREID);
  EXPECT_EQ(cattest::pos_of(0), first.NID);
  // After the last child: NID 0, the old last child points to it.
  id = BxrAddCatInfo_ByCatID(kAfter, 5, "Last", 0, 0);
  ASSERT_EQ(10, id);  // consecutive CatIDs
  EXPECT_EQ(0, rec(id).NID);
  EXPECT_EQ(rec(id).BID, rec(5).NID);
  // Access rights come from the new parent: a child of Beta (0x10) gets
  // 0x10, a top-level sibling of Beta gets 0.
  EXPECT_EQ(0x10u, rec(BxrAddCatInfo_ByCatID(kLast, 6, "Beta child", 0, 0)).ACR);
  EXPECT_EQ(0x10u, rec(BxrAddCatInfo_ByCatID(kAfter, 7, "Beta sibling", 0, 0)).ACR);
  EXPECT_EQ(0u, rec(BxrAddCatInfo_ByCatID(kAfter, 6, "Top", 0, 0)).ACR);
  // Attributes gain the live bit; the sub-folder and times are set.
  CatInfo r = rec(BxrAddCatInfo_ByCatID(kLast, 2, "Attr", 0x40, 123));
  EXPECT_EQ(0x41u, r.ATTR);
  EXPECT_EQ(123, r.SDID);
  EXPECT_NE(0u, r.CTIME);
  EXPECT_EQ(r.CTIME, r.UTIME);
  // A blank title is refused and hands out no CatID.
  EXPECT_EQ(0, BxrAddCatInfo_ByCatID(kLast, 1, "   ", 0, 0));
  EXPECT_EQ(0, BxrAddCatInfo_ByCatID(kLast, 1, nullptr, 0, 0));
  EXPECT_EQ(15, BxrAddCatInfo_ByCatID(kLast, 1, "Next", 0, 0));
}

TEST_F(EditTest, NewDatabaseAndMissingFirstRecord) {
  ASSERT_EQ(1, BxrCreateNewCatInfoFile("new", 932));
  // The first record lands at 248, which the header already names as root.
  EXPECT_EQ(1, BxrAddCatInfo_ByCatID(kLast, 1, "Root", 0, 1));
  EXPECT_EQ(248, root());
  EXPECT_EQ(1, bxrGetRootCatInfoCatID());
  EXPECT_EQ(2, BxrAddCatInfo_ByCatID(kLast, 1, "Child", 0, 0));
  EXPECT_EQ(248, rec(2).PID);
  model.add(kLast, 1, "Root", 0, 1);
  model.add(kLast, 1, "Child");
  expect_consistent("new database");
  // With CatID 1 deleted, mode 3 and reference 1 append to the top level.
  EXPECT_EQ(1, BxrCatInfo_DelAllChildByCatID(1));
  model.del(1);
  EXPECT_EQ(0, root());
  EXPECT_EQ(3, BxrAddCatInfo_ByCatID(kLast, 1, "Top again", 0, 0));
  model.add(kLast, 1, "Top again");
  EXPECT_EQ(4, BxrAddCatInfo_ByCatID(kLast, 1, "Top too", 0, 0));
  model.add(kLast, 1, "Top too");
  EXPECT_EQ(0, rec(4).PID);
  expect_consistent("after the first record was deleted");
}

TEST_F(EditTest, CodePage932Titles) {
  build_model(base_tree());
  // 六角ボルト (hexagon bolt) and 表示 (display), whose second bytes include
  // 0x5C and 0x7C.
  const char kHexBolt[] = "\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67";
  const char kDisplay[] = "\x95\x5c\x8e\xa6";
  int a = BxrAddCatInfo_ByCatID(kLast, 1, kHexBolt, 0x02, 0);
  int b = BxrAddCatInfo_ByCatID(kLast, 1, (std::string("  ") + kDisplay + "  ").c_str(), 0x02, 0);
  EXPECT_STREQ(kHexBolt, rec(a).TITLE);
  EXPECT_STREQ(kDisplay, rec(b).TITLE);  // blanks gone after the read
  // 178 single bytes and a double-byte character: the character would pass
  // the 179 bytes and is left out whole.
  std::string longtitle(178, 'a');
  longtitle += "\x98\x5a";
  CatInfo r = rec(BxrAddCatInfo_ByCatID(kLast, 1, longtitle.c_str(), 0x02, 0));
  EXPECT_EQ(std::string(178, 'a'), r.TITLE);
  // 177 single bytes and the character fit exactly.
  longtitle = std::string(177, 'a') + "\x98\x5a";
  EXPECT_EQ(longtitle, rec(BxrAddCatInfo_ByCatID(kLast, 1, longtitle.c_str(), 0x02, 0)).TITLE);
  // The added record is found by its title.
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  EXPECT_EQ(a, krGetCatInfoListByCatTitleForSpecifiedMaker(0, 0, kHexBolt, 1, 0, 0, &list,
                                                            nullptr));
  BxrCatInfoList_Free(&list);
}

TEST_F(EditTest, MoveCases) {
  struct Case {
    const char* what;
    int mode, a, b;
    int result;
  } cases[] = {
      {"before the root", kBefore, 8, 1, 1},
      {"the root after another", kAfter, 1, 6, 1},
      {"into another parent as last child", kLast, 3, 6, 1},
      {"a subtree under a leaf", kLast, 3, 8, 1},
      {"before its own next sibling", kBefore, 2, 3, 1},
      {"after its own previous sibling", kAfter, 3, 2, 1},
      {"last child of its own parent", kLast, 2, 1, 1},
      {"first child before the middle one", kAfter, 2, 5, 1},
      {"top-level under a child", kLast, 8, 4, 1},
      {"relative to itself", kLast, 3, 3, 0},
      {"into its own subtree", kLast, 1, 4, 0},
      {"beside a record of its own subtree", kAfter, 1, 2, 0},
      {"CatID 0", kLast, 0, 1, 0},
      {"unknown target", kLast, 2, 42, 0},
      {"unknown record", kLast, 42, 2, 0},
  };
  for (const auto& c : cases) {
    remove_database();
    build_model(base_tree());
    auto before = files();
    int r = BxrMoveCatInfo_ByCatID(c.mode, c.a, c.b);
    EXPECT_EQ(c.result, r) << c.what;
    EXPECT_EQ(c.result, model.move(c.mode, c.a, c.b)) << c.what;
    if (!r) {
      EXPECT_EQ(before, files()) << c.what << ": a refused move writes nothing";
    }
    expect_consistent(c.what);
    if (r) {
      EXPECT_EQ(c.a, rec(c.a).ID) << "the CatID and position stay";
    }
  }
}

TEST_F(EditTest, DeleteAndRepair) {
  build_model(base_tree());
  // Deleting the only child sets the parent's first child to 0; the records
  // stay in the file, found by position but not by CatID.
  EXPECT_EQ(1, BxrCatInfo_DelAllChildByCatID(7));
  model.del(7);
  EXPECT_EQ(0, rec(6).FCID);
  CatInfo info;
  EXPECT_EQ(nullptr, bxrGetCatInfoByCatID(7, &info));
  EXPECT_EQ(7, bxrGetCatIDByBaseID(cattest::pos_of(6)));
  expect_consistent("only child deleted");
  // A subtree: every record below loses its slot and its live bit.
  EXPECT_EQ(1, BxrCatInfo_DelAllChildByCatID(3));
  model.del(3);
  EXPECT_EQ(nullptr, bxrGetCatInfoByCatID(4, &info));
  EXPECT_EQ(0u, rec(4).ATTR & BXRCAT_ATTR_LIVE);
  EXPECT_EQ(cattest::pos_of(1), rec(3).PREID) << "the deleted record keeps its links";
  expect_consistent("subtree deleted");
  // Deleting again, or CatID 0, is refused.
  EXPECT_EQ(0, BxrCatInfo_DelAllChildByCatID(3));
  EXPECT_EQ(0, BxrCatInfo_DelAllChildByCatID(0));
  // Repairing puts it back between its previous sibling and the one that now
  // follows it, with its subtree.
  EXPECT_EQ(1, BxrCatInfo_RepairDeletedAllChildByCatID(3));
  EXPECT_EQ(1, model.repair(3));
  EXPECT_EQ(cattest::pos_of(2), rec(2).NID);
  EXPECT_EQ(cattest::pos_of(2), rec(5).PREID);
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(4, &info));
  expect_consistent("subtree repaired");
  // A live record, a record below a deleted one, CatID 0 and an unknown
  // CatID are not repaired.
  EXPECT_EQ(0, BxrCatInfo_RepairDeletedAllChildByCatID(3));
  EXPECT_EQ(0, BxrCatInfo_RepairDeletedAllChildByCatID(0));
  EXPECT_EQ(0, BxrCatInfo_RepairDeletedAllChildByCatID(42));
  EXPECT_EQ(1, BxrCatInfo_DelAllChildByCatID(1));
  model.del(1);
  EXPECT_EQ(0, BxrCatInfo_RepairDeletedAllChildByCatID(4));
  EXPECT_EQ(6, bxrGetRootCatInfoCatID());
  expect_consistent("top-level subtree deleted");
  // A CatID is never reused after a delete.
  EXPECT_EQ(9, BxrAddCatInfo_ByCatID(kLast, 6, "New", 0, 0));
  model.add(kLast, 6, "New");
  expect_consistent("added after deletes");
}

TEST_F(EditTest, RepairWhenTheRecordedNeighboursAreGone) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, std::vector<int>>> steps;  // 'd' delete, 'm' move(mode,a,b)
    int repair, result;
  } cases[] = {
      {"previous sibling deleted: last child of the parent", {{'d', {3}}, {'d', {2}}}, 3, 1},
      {"previous sibling moved away: last child of the parent", {{'d', {3}}, {'m', {kLast, 2, 8}}}, 3, 1},
      {"previous sibling moved within the chain", {{'d', {3}}, {'m', {kAfter, 2, 5}}}, 3, 1},
      {"first child whose parent lives", {{'d', {2}}, {'m', {kBefore, 5, 3}}}, 2, 1},
      {"parent deleted: refused", {{'d', {4}}, {'d', {3}}}, 4, 0},
      {"parent deleted and repaired", {{'d', {4}}, {'d', {3}}, {'r', {3}}}, 4, 1},
      {"top-level record with its previous gone", {{'d', {6}}, {'d', {1}}}, 6, 1},
      {"top level emptied: the last one deleted goes back under the header",
       {{'d', {1}}, {'d', {6}}, {'d', {8}}}, 8, 1},
      {"top level emptied: the first one deleted goes back under the header",
       {{'d', {1}}, {'d', {6}}, {'d', {8}}}, 1, 1},
  };
  for (const auto& c : cases) {
    remove_database();
    build_model(base_tree());
    for (const auto& [op, args] : c.steps) {
      if (op == 'd') {
        ASSERT_EQ(1, BxrCatInfo_DelAllChildByCatID(args[0])) << c.what;
        model.del(args[0]);
      } else if (op == 'r') {
        ASSERT_EQ(1, BxrCatInfo_RepairDeletedAllChildByCatID(args[0])) << c.what;
        model.repair(args[0]);
      } else {
        ASSERT_EQ(1, BxrMoveCatInfo_ByCatID(args[0], args[1], args[2])) << c.what;
        model.move(args[0], args[1], args[2]);
      }
    }
    auto before = files();
    EXPECT_EQ(c.result, BxrCatInfo_RepairDeletedAllChildByCatID(c.repair)) << c.what;
    EXPECT_EQ(c.result, model.repair(c.repair)) << c.what;
    if (!c.result) {
      EXPECT_EQ(before, files()) << c.what;
    }
    expect_consistent(c.what);
  }
}

}  // namespace catedit_tree_test
