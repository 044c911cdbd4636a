// The packed sample catalog: browsing its tree, finding items by title, and
// reading the data file that the catalog names for an item.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr_test_util.h"
#include "sample_catalog_fixture.h"

namespace {

// The catalog IDs of the packed sample. The standard-parts folder (2) holds the bolts folder (3),
// and the bolts folder holds the hexagon bolt item (4); TreeBrowses checks this chain.
constexpr int kBolts = 3, kHexBolt = 4, kStandard = 2;

using SampleCatalog = sampletest::PackedCatalog;

// One entry reported by the search callback: its catalog ID and the depth at which it was found.
struct Visit {
  int id;
  int depth;
};

// Search callback for BxrSearchReadCatInfo. user must point to a std::vector<Visit>; each reported
// entry is appended with its depth, and the callback returns 1 every time.
int collect(void* user, CatInfo* info, int depth) {
  static_cast<std::vector<Visit>*>(user)->push_back({info->ID, depth});
  return 1;
}

// Lists the direct children of catid. It takes the first child, then each next sibling, until a
// call answers 0, so an item without children gives an empty list. For example,
// children(kStandard) gives {3, 5, 6, 7, 8}.
std::vector<int> children(int catid) {
  std::vector<int> ids;
  for (int c = bxrCatInfo_ChildIsExistByCatID(catid, 0, 0); c != 0;
       c = bxrCatInfo_NextIsExistByCatID(c, 0, 0)) {
    ids.push_back(c);
  }
  return ids;
}

}  // namespace

TEST_F(SampleCatalog, TreeBrowses) {
  ASSERT_EQ(1, bxrCatInfoIsExist());
  EXPECT_EQ(0, bxrIsUserCatInfo());
  EXPECT_EQ(932, bxrGetCodePageByDataBaseLangID());
  EXPECT_EQ(1, bxrGetRootCatInfoCatID());
  EXPECT_EQ(1, bxrCatInfo_GetSiblingCountByCatID(0, 0, 0));
  EXPECT_EQ(std::vector<int>{kStandard}, children(1));
  EXPECT_EQ((std::vector<int>{kBolts, 5, 6, 7, 8}), children(kStandard));
  EXPECT_EQ(std::vector<int>{kHexBolt}, children(kBolts));
  // Indexed by catalog ID. Slot 0 is unused, so titles[id] lines up with IDs 1 to 8.
  const char* titles[] = {"", "Mechanical parts", "JIS/ISO standard parts", "Bolts",
                          "Hexagon head screws ISO 4017 (JIS B 1180)", "Nuts", "Washers",
                          "Bearings", "Pins"};
  for (int id = 1; id <= 8; ++id) {
    CatInfo info;
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(id, &info)) << id;
    EXPECT_STREQ(titles[id], info.TITLE);
    EXPECT_EQ(id == 1 ? 1 : 10001, info.SDID) << id;
    EXPECT_EQ(0u, info.ACR);
    EXPECT_EQ(id == kStandard, (info.ATTR & BXRCAT_ATTR_MAKER) != 0) << id;
  }
  // The level list of the item: each level down to it, the path marked.
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  // The count is the sum of the levels down to the hex bolt: the root level (1 entry), the root's
  // children (1), the standard folder's children (5) and the bolts folder's children (1), which
  // makes 1 + 1 + 5 + 1 = 8.
  ASSERT_EQ(8, bxrGetCatInfoListByCatID(0, kHexBolt, &list));
  std::vector<int> marked;
  for (int i = 0; i < list.count; ++i) {
    if (list.info[i].TSEL) marked.push_back(list.info[i].ID);
  }
  EXPECT_EQ((std::vector<int>{1, kStandard, kBolts, kHexBolt}), marked);
  BxrCatInfoList_Free(&list);
}

TEST_F(SampleCatalog, SearchByTitle) {
  std::vector<Visit> seen;
  // Depth counts from the root at 0: standard is 1, bolts is 2, so the hex bolt is found at 3.
  ASSERT_EQ(1, BxrSearchReadCatInfo(0, 0, "ISO 4017", 0, 0, 0, collect, &seen));
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(kHexBolt, seen[0].id);
  EXPECT_EQ(3, seen[0].depth);
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  // The return value is the ID of the matched entry, here the Bolts folder.
  EXPECT_EQ(kBolts, krGetCatInfoListByCatTitleForSpecifiedMaker(0, 0, "bolts", 0, 0, 0, &list,
                                                                nullptr));
  BxrCatInfoList_Free(&list);
}

TEST_F(SampleCatalog, DataFileOfTheBoltReads) {
  CatInfo info;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(kHexBolt, &info));
  char path[1024];
  ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
  // Here the file name is expected with a backslash folder mark.
  EXPECT_NE(nullptr, std::strstr(path, "00010001\\00000004.dat")) << path;
  EXPECT_EQ(1, bxrCheckDataExist(&info));
  EXPECT_EQ(1, bxrCatInfo_ChildIsExist(kBolts));
  CatInfo nuts;
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(5, &nuts));
  EXPECT_EQ(0, bxrCheckDataExist(&nuts)) << "only the bolt has a data file";

  // The packed file's header carries the item's catalog ID and title, and both must match the
  // catalog record.
  EXPECT_EQ(kHexBolt, bxrGetComPressFileID(path));
  char title[256] = {};
  bxrGetComPressFileTitle(path, title, sizeof title);
  EXPECT_STREQ(info.TITLE, title);
  for (const char* section : {"BXRDATA", "V_HEXBOLT_0", "V_HEXBOLT_1"}) {
    EXPECT_GT(bxrsearchsection(path, section), 0) << section;
  }
  bxrdata d;
  bxrdata_ini(&d);
  ASSERT_EQ(&d, bxrdataread(&d, path, "BXRDATA"));
  EXPECT_EQ(8, d.varCount);
  EXPECT_EQ(10, d.rowCount);
  EXPECT_STREQ("M3", bxrgetPartsName(&d, 0));
  EXPECT_STREQ("M24", bxrgetPartsName(&d, 9));
  bxrdata_free(&d);
}
