// The subtree setters (sub-folder, access rights, display flag, data file
// move) and the 3D data flags of the ancestors.

#include "catalog_edit_fixture.h"

namespace catedit_setters_test {

using edittest::base_tree;
using edittest::EditTest;

TEST_F(EditTest, AccessRightsAndDisplayOfASubtree) {
  build_model(base_tree());
  ASSERT_EQ(1, BxrCatInfo_SetAllChildCatAccessRightByCatID(1, 0x06, 0));  // assign
  model.set_acr(1, 0x06, 0);
  for (int id : {1, 2, 3, 4, 5}) EXPECT_EQ(0x06u, rec(id).ACR) << id;
  EXPECT_EQ(0x10u, rec(6).ACR) << "outside the subtree";
  ASSERT_EQ(1, BxrCatInfo_SetAllChildCatAccessRightByCatID(3, 0x02, -1));  // clear
  model.set_acr(3, 0x02, -1);
  EXPECT_EQ(0x04u, rec(3).ACR);
  EXPECT_EQ(0x04u, rec(4).ACR);
  EXPECT_EQ(0x06u, rec(5).ACR);
  ASSERT_EQ(1, BxrCatInfo_SetAllChildCatAccessRightByCatID(6, 0x01, 1));  // set
  model.set_acr(6, 0x01, 1);
  EXPECT_EQ(0x11u, rec(7).ACR);
  uint32_t utime = rec(7).UTIME;
  ASSERT_EQ(1, BxrCatInfo_SetAllChildDisplayStatusByCatID(6, 0));
  model.set_display(6, 0);
  EXPECT_EQ(BXRCAT_ATTR_LIVE, rec(6).ATTR);
  EXPECT_EQ(BXRCAT_ATTR_LIVE, rec(7).ATTR);
  EXPECT_GE(rec(7).UTIME, utime);
  ASSERT_EQ(1, BxrCatInfo_SetAllChildDisplayStatusByCatID(6, 5));
  model.set_display(6, 5);
  EXPECT_EQ(cattest::kShown, rec(7).ATTR);
  // Deleted or unknown records are not found through the index.
  ASSERT_EQ(1, BxrCatInfo_DelAllChildByCatID(3));
  model.del(3);
  EXPECT_EQ(0, BxrCatInfo_SetAllChildCatAccessRightByCatID(3, 1, 0));
  EXPECT_EQ(0, BxrCatInfo_SetAllChildDisplayStatusByCatID(42, 1));
  EXPECT_EQ(0, BxrCatInfo_SetAllChildCatAccessRightByCatID(0, 1, 0));
  expect_consistent();
}

TEST_F(EditTest, SubFolderReachesDeletedSubtrees) {
  build_model(base_tree());
  ASSERT_EQ(1, BxrCatInfo_DelAllChildByCatID(3));
  model.del(3);
  ASSERT_EQ(1, BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(3, 20001));
  model.set_sdid(3, 20001);
  EXPECT_EQ(20001, rec(3).SDID);
  EXPECT_EQ(20001, rec(4).SDID);
  EXPECT_EQ(1, rec(5).SDID);
  EXPECT_EQ(0u, rec(4).ATTR & BXRCAT_ATTR_LIVE) << "still deleted";
  EXPECT_EQ(0, BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(42, 1));
  EXPECT_EQ(0, BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(0, 1));
  expect_consistent();
}

namespace {
std::vector<std::pair<std::string, std::string>>* g_moves;
void record_move(const char* from, const char* to) { g_moves->push_back({from, to}); }
}  // namespace

TEST_F(EditTest, MoveDataFileCallsBackForEveryRecord) {
  build_model(base_tree());
  std::vector<std::pair<std::string, std::string>> moves;
  g_moves = &moves;
  ASSERT_EQ(1, BxrCatInfo_MoveDataFileByCatID(3, record_move, 30001));
  model.set_sdid(3, 30001);
  std::string folder = dir_.path() + "\\";
  ASSERT_EQ(2u, moves.size());
  EXPECT_EQ(folder + "00000001\\00000003.dat", moves[0].first);
  EXPECT_EQ(folder + "00030001\\00000003.dat", moves[0].second);
  EXPECT_EQ(folder + "00030001\\00000004.dat", moves[1].second);
  EXPECT_EQ(30001, rec(4).SDID);
  EXPECT_EQ(0, BxrCatInfo_MoveDataFileByCatID(3, nullptr, 1));
  // A record write that fails ends the edit with 0 and takes it back as a
  // whole: the record written before goes back to its folder and its file is
  // moved back through the callback; no file of the failed record moves.
  moves.clear();
  bxrCatFailWrite(BXRCAT_FILE_DB, 1, 0);
  EXPECT_EQ(0, BxrCatInfo_MoveDataFileByCatID(3, record_move, 40001));
  ASSERT_EQ(2u, moves.size());
  EXPECT_EQ(folder + "00030001\\00000003.dat", moves[0].first);
  EXPECT_EQ(folder + "00040001\\00000003.dat", moves[0].second);
  EXPECT_EQ(moves[0].second, moves[1].first);
  EXPECT_EQ(moves[0].first, moves[1].second);
  EXPECT_EQ(30001, rec(3).SDID);
  EXPECT_EQ(30001, rec(4).SDID);
  expect_consistent();
}

TEST_F(EditTest, ThreeDFlagsOfTheAncestors) {
  // 1 top / 2 group / 3 item a, 4 item b; 5 other top
  build_model({{-1, cattest::kShown, "top"},
               {0, cattest::kShown, "group"},
               {1, cattest::kShown, "a"},
               {1, cattest::kShown, "b"},
               {-1, cattest::kShown | BXRCAT_ATTR_3DPARA, "other"}});
  struct Step {
    int item;
    uint32_t bit;
    bool on;                    // the caller sets or clears the item's own bit first
    uint32_t group, top, other;  // expected bits afterwards
  } steps[] = {
      {3, BXRCAT_ATTR_3DPARA, true, BXRCAT_ATTR_3DPARA, BXRCAT_ATTR_3DPARA, BXRCAT_ATTR_3DPARA},
      {4, BXRCAT_ATTR_3DNOPARA, true, 0x0c, 0x0c, BXRCAT_ATTR_3DPARA},
      {3, BXRCAT_ATTR_3DPARA, false, BXRCAT_ATTR_3DNOPARA, BXRCAT_ATTR_3DNOPARA, BXRCAT_ATTR_3DPARA},
      {4, BXRCAT_ATTR_3DNOPARA, false, 0, 0, BXRCAT_ATTR_3DPARA},
  };
  for (const Step& s : steps) {
    CatInfo item = rec(s.item);
    item.ATTR = s.on ? item.ATTR | s.bit : item.ATTR & ~s.bit;
    ASSERT_EQ(1, BxrCatInfo_UpdateNew(&item, 1));
    int r = s.bit == BXRCAT_ATTR_3DPARA ? bxrSetCatInfoExist3DPartsParaDataState(s.item)
                                        : bxrSetCatInfoExist3DPartsNoParaDataState(s.item);
    ASSERT_EQ(1, r);
    model.fields[s.item].attr = item.ATTR & ~1u;
    model.set_3d(s.item, s.bit);
    EXPECT_EQ(s.group, rec(2).ATTR & 0x0c) << s.item;
    EXPECT_EQ(s.top, rec(1).ATTR & 0x0c) << s.item;
    EXPECT_EQ(s.other, rec(5).ATTR & 0x0c) << s.item;
  }
  EXPECT_EQ(0, bxrSetCatInfoExist3DPartsParaDataState(42));
  EXPECT_EQ(0, bxrSetCatInfoExist3DPartsNoParaDataState(0));
  expect_consistent();
}

}  // namespace catedit_setters_test
