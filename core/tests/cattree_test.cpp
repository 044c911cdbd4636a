// Tree navigation, level lists and the search walks.

#include <algorithm>
#include <functional>

#include "catalog_fixture.h"

namespace cattree_test {

using cattest::CatalogTest;
using cattest::collect;
using cattest::kMaker;
using cattest::kShown;
using cattest::Node;
using cattest::pos_of;
using cattest::Visit;

namespace {

constexpr uint32_t kHidden = BXRCAT_ATTR_LIVE;  // live, not displayed

// A catalog of two classes with makers, sub-groups and items:
//   1 Bolts                       6 Pins
//     2 Maker A (maker)             7 Maker C (maker)
//       3 Hex bolt M123               8 Parallel pin
//       4 Flange bolt (hidden)      9 Maker D (maker, ACR 4)
//       5 Group                     10 Hidden class child (not live)
//         11 Stud (3D para)
//     12 Maker B (maker)
//       13 Socket bolt
const std::vector<Node> kTree = {
    {-1, kShown, "Bolts", 0, 1},                                   // 1
    {0, kMaker, "Maker A", 0, 10001},                              // 2
    {1, kShown, "Hex bolt M123", 0, 10001},                        // 3
    {1, kHidden, "Flange bolt", 0, 10001},                         // 4
    {1, kShown, "Group", 0, 10001},                                // 5
    {-1, kShown, "Pins", 0, 2},                                    // 6
    {5, kMaker, "Maker C", 0, 10002},                              // 7
    {6, kShown | BXRCAT_ATTR_3DNOPARA, "Parallel pin", 0, 10002},  // 8
    {5, kMaker, "Maker D", 4, 20002},                              // 9
    {5, BXRCAT_ATTR_DISPLAY, "Dead", 0, 0},                        // 10
    {4, kShown | BXRCAT_ATTR_3DPARA, "Stud", 0, 10001},            // 11
    {0, kMaker, "Maker B", 0, 20001},                              // 12
    {11, kShown, "Socket bolt", 0, 20001},                         // 13
};

std::vector<std::pair<int, int>> ids_and_marks(const BxrCatInfoList& list) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < list.count; ++i) v.push_back({list.info[i].ID, list.info[i].TSEL});
  return v;
}

}  // namespace

TEST(CatTree, ShowStatus) {
  struct Case {
    uint32_t attr, acr;
    int apptype, rights, shown;
  } cases[] = {
      {0x03, 0, 0, 0, 1},  {0x03, 0, 0, 0xff, 1}, {0x03, 4, 0, 0, 0},    {0x03, 4, 0, 4, 1},
      {0x03, 4, 0, 0x0c, 1}, {0x03, 4, 0, 8, 0},  {0x03, 4, 1, 0, 1},    {0x01, 0, 0, 0, 0},
      {0x01, 0, 1, 0, 1},  {0x02, 0, 0, 0, 0},    {0x02, 0, 1, 0, 0},    {0x00, 0, 1, 0xff, 0},
      {0x43, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    CatInfo info;
    std::memset(&info, 0, sizeof info);
    info.ATTR = c.attr;
    info.ACR = c.acr;
    EXPECT_EQ(c.shown, bxrGetCatInfoShowStatus(&info, c.apptype, c.rights))
        << std::hex << c.attr << " " << c.acr << " " << c.apptype << " " << c.rights;
  }
  EXPECT_EQ(0, bxrGetCatInfoShowStatus(nullptr, 1, 0));
}

TEST_F(CatalogTest, NeighboursAndCounts) {
  build(kTree);
  struct Case {
    const char* what;
    int (*fn)(int, int, int);
    int catid, apptype, rights, result;
  } cases[] = {
      {"next skips hidden", bxrCatInfo_NextIsExistByCatID, 3, 0, 0, 5},
      {"next at the end", bxrCatInfo_NextIsExistByCatID, 5, 0, 0, 0},
      {"next sees hidden in editing", bxrCatInfo_NextIsExistByCatID, 3, 1, 0, 4},
      {"next needs the right", bxrCatInfo_NextIsExistByCatID, 7, 0, 0, 0},
      {"next with the right", bxrCatInfo_NextIsExistByCatID, 7, 0, 4, 9},
      {"next of top level", bxrCatInfo_NextIsExistByCatID, 1, 0, 0, 6},
      {"next of 0", bxrCatInfo_NextIsExistByCatID, 0, 0, 0, 0},
      {"next not in index", bxrCatInfo_NextIsExistByCatID, 99, 0, 0, 0},
      {"previous skips hidden", bxrCatInfo_PreviousIsExistByCatID, 5, 0, 0, 3},
      {"previous at the start", bxrCatInfo_PreviousIsExistByCatID, 3, 0, 0, 0},
      {"child shown", bxrCatInfo_ChildIsExistByCatID, 1, 0, 0, 2},
      {"child of leaf", bxrCatInfo_ChildIsExistByCatID, 3, 0, 0, 0},
      {"child of 0", bxrCatInfo_ChildIsExistByCatID, 0, 0, 0, 0},
      {"child count", bxrCatInfo_GetChildCountByCatID, 2, 0, 0, 2},
      {"child count editing", bxrCatInfo_GetChildCountByCatID, 2, 1, 0, 3},
      {"child count rights", bxrCatInfo_GetChildCountByCatID, 6, 0, 4, 2},
      {"child count without", bxrCatInfo_GetChildCountByCatID, 6, 0, 0, 1},
      {"child count leaf", bxrCatInfo_GetChildCountByCatID, 3, 0, 0, 0},
      {"child count 0", bxrCatInfo_GetChildCountByCatID, 0, 0, 0, 0},
      {"siblings top level", bxrCatInfo_GetSiblingCountByCatID, 0, 0, 0, 2},
      {"siblings unknown id", bxrCatInfo_GetSiblingCountByCatID, 99, 0, 0, 2},
      {"siblings from the middle", bxrCatInfo_GetSiblingCountByCatID, 5, 0, 0, 2},
      {"siblings editing", bxrCatInfo_GetSiblingCountByCatID, 5, 1, 0, 3},
      {"siblings with dead", bxrCatInfo_GetSiblingCountByCatID, 7, 1, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.fn(c.catid, c.apptype, c.rights)) << c.what;
  }
}

TEST_F(CatalogTest, ChildIsExistSkipsAHiddenFirstChild) {
  build({{-1, kShown, "top"}, {0, kHidden, "hidden"}, {0, kHidden, "hidden"}, {0, kShown, "x"}});
  EXPECT_EQ(4, bxrCatInfo_ChildIsExistByCatID(1, 0, 0));
  EXPECT_EQ(2, bxrCatInfo_ChildIsExistByCatID(1, 1, 0));
}

TEST_F(CatalogTest, ParentList) {
  build(kTree);
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  EXPECT_EQ(4, bxrGetParentCatInfoListByCatID(0, 11, &list));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{11, 0}, {5, 0}, {2, 0}, {1, 0}}),
            ids_and_marks(list));
  // Not initialised first: a second call appends.
  EXPECT_EQ(6, bxrGetParentCatInfoListByCatID(0, 12, &list));
  EXPECT_EQ(0, bxrGetParentCatInfoListByCatID(0, 99, &list));
  EXPECT_EQ(6, list.count);
  BxrCatInfoList_Free(&list);
  // A stop position ends the path at that record.
  EXPECT_EQ(2, bxrGetParentCatInfoListByCatID(pos_of(4), 11, &list));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{11, 0}, {5, 0}}), ids_and_marks(list));
  BxrCatInfoList_Free(&list);
  EXPECT_EQ(0, bxrGetParentCatInfoListByCatID(0, 11, nullptr));
}

TEST_F(CatalogTest, LevelLists) {
  build(kTree);
  using Marks = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    int stop, catid;
    const char* mif;  // file name in the test folder, or null
    Marks expected;
  };
  const Case cases[] = {
      {"third-level record with children", 0, 5, nullptr,
       {{1, 1}, {6, 0}, {2, 1}, {12, 0}, {3, 0}, {4, 0}, {5, 1}, {11, 1}}},
      {"leaf", 0, 8, nullptr, {{1, 0}, {6, 1}, {7, 1}, {9, 0}, {10, 0}, {8, 1}}},
      {"expanding a node lists its children", pos_of(2), 2, nullptr,
       {{3, 1}, {4, 0}, {5, 0}}},
      {"expanding a top-level node", pos_of(1), 1, nullptr, {{2, 1}, {12, 0}}},
      {"catid 0: first live record down to a leaf", 0, 0, nullptr,
       {{1, 1}, {6, 0}, {2, 1}, {12, 0}, {3, 1}, {4, 0}, {5, 0}}},
      {"unknown catid: first live record", 0, 99, nullptr,
       {{1, 1}, {6, 0}, {2, 1}, {12, 0}}},
      {"maker filter keeps one maker", 0, 13, "12.mif",
       {{1, 1}, {12, 1}, {13, 1}}},
      {"hidden maker falls back to the first shown maker", 0, 3, "12.mif",
       {{1, 1}, {12, 1}, {13, 1}}},
      {"filtered class without an allowed maker is left out", 0, 8, "7.mif",
       {{6, 1}, {7, 1}, {8, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BxrCatInfoList list;
    std::string mif = c.mif ? dir_.file(c.mif) : std::string();
    int n = krGetCatInfoListByCatIDForSpecifiedMaker(c.stop, c.catid, &list,
                                                     c.mif ? mif.c_str() : nullptr);
    EXPECT_EQ(static_cast<int>(c.expected.size()), n);
    EXPECT_EQ(c.expected, ids_and_marks(list));
    EXPECT_EQ(bxrGetCatFileMTime(), list.cfmtime);
    BxrCatInfoList_Free(&list);
  }
  BxrCatInfoList list;
  EXPECT_EQ(8, bxrGetCatInfoListByCatID(0, 5, &list));
  BxrCatInfoList_Free(&list);
  EXPECT_EQ(0, bxrGetCatInfoListByCatID(0, 5, nullptr));
}

TEST_F(CatalogTest, LevelListFilterOnAClassWithHiddenMakers) {
  build(kTree);
  ASSERT_TRUE(krtest::write_file(dir_.file("hide.mif"),
                                 std::string("HIDEMAKERSTATUS=1 MAKERIDLIST=7,9")));
  BxrCatInfoList list;
  std::string mif = dir_.file("hide.mif");
  // Pins keeps no allowed maker child, so only Bolts stays on the top level.
  krGetCatInfoListByCatIDForSpecifiedMaker(0, 2, &list, mif.c_str());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {12, 0}, {3, 1}, {4, 0}, {5, 0}}),
            ids_and_marks(list));
  BxrCatInfoList_Free(&list);
}

// A filter file is read once while it keeps its stamp (a level list tests it
// for every record); a new write time, or a change within seconds of the last
// write, is read again, as is a file removed.
TEST_F(CatalogTest, FilterFileIsReadOncePerStamp) {
  const std::string mif = dir_.file("keep.mif");
  auto allowed = [&] {
    return std::to_string(bxrMakerAllowed(2, mif.c_str())) +
           std::to_string(bxrMakerAllowed(3, mif.c_str()));
  };
  struct Case {
    const char* name;
    std::chrono::seconds ago;  // last write of the file before the first read
    std::function<void()> change;
    const char* allowed;  // whether makers 2 and 3 are allowed afterwards
  } cases[] = {
      {"another program, same stamp: the kept filter answers", std::chrono::hours(1),
       [&] { cattest::overwrite(mif, 12, "3"); }, "10"},
      {"another program, new write time", std::chrono::hours(1),
       [&] {
         cattest::overwrite(mif, 12, "3");
         cattest::written_ago(mif, std::chrono::hours(2));
       },
       "01"},
      {"another program, same time within seconds of the last write", std::chrono::seconds(1),
       [&] { cattest::overwrite(mif, 12, "3"); }, "01"},
      {"removed: no filter", std::chrono::hours(1), [&] { kr_remove(mif.c_str()); }, "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(krtest::write_file(mif, std::string("MAKERIDLIST=2")));
    cattest::written_ago(mif, c.ago);
    EXPECT_EQ("10", allowed());
    EXPECT_EQ("10", allowed());
    c.change();
    EXPECT_EQ(c.allowed, allowed());
  }
}

TEST_F(CatalogTest, LevelListFilterOnClasses) {
  build({{-1, kShown, "Empty class"}, {-1, kShown, "Class"}, {1, kMaker, "Maker"}});
  ASSERT_TRUE(krtest::write_file(dir_.file("other.mif"), std::string("MAKERIDLIST=99")));
  struct Case {
    const char* mif;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      // A class without children passes; a class passes by an allowed maker.
      {"3.mif", {{1, 0}, {2, 1}, {3, 1}}},
      // Its only maker hidden, the class is left out; the target falls back.
      {"other.mif", {{1, 1}}},
  };
  for (const auto& c : cases) {
    BxrCatInfoList list;
    std::string mif = dir_.file(c.mif);
    krGetCatInfoListByCatIDForSpecifiedMaker(0, 3, &list, mif.c_str());
    EXPECT_EQ(c.expected, ids_and_marks(list)) << c.mif;
    BxrCatInfoList_Free(&list);
  }
}

TEST_F(CatalogTest, SearchWalk) {
  build(kTree);
  struct Case {
    const char* what;
    int online, start;
    const char* text;
    int apptype, rights, product;
    std::vector<Visit> expected;
  };
  const Case cases[] = {
      {"whole tree", 0, 0, nullptr, 0, 0, 0,
       {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {11, 3}, {12, 1}, {13, 2}, {6, 0}, {7, 1}, {8, 2}}},
      {"rights open maker D", 0, 0, nullptr, 0, 4, 0,
       {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {11, 3}, {12, 1}, {13, 2}, {6, 0}, {7, 1}, {8, 2},
        {9, 1}}},
      {"substring", 0, 0, "bolt", 0, 0, 0, {{3, 2}, {13, 2}}},
      {"substring is case sensitive", 0, 0, "Bolt", 0, 0, 0, {{1, 0}}},
      {"number finds the CatID and titles", 0, 0, "123", 0, 0, 0, {{3, 2}}},
      {"number finds a CatID", 0, 0, "8", 0, 0, 0, {{8, 2}}},
      {"hidden records are not searched", 0, 0, "Flange", 0, 0, 0, {}},
      {"editing edition sees hidden", 0, 0, "Flange", 1, 0, 0, {{4, 2}}},
      {"single record from a CatID", 0, 5, nullptr, 0, 0, 0, {{5, 2}, {11, 3}}},
      {"single record of a hidden start", 0, 4, nullptr, 0, 0, 0, {}},
      {"parametric 3D only", 0, 0, nullptr, 0, 0, 0x1000, {{11, 3}}},
      {"ready-made 3D only online", 1, 0, nullptr, 0, 0, 0x8000, {{8, 2}}},
      {"ready-made 3D offline", 0, 0, nullptr, 0, 0, 0x8000, {}},
      {"both 3D kinds online", 1, 0, nullptr, 0, 0, 0x9000, {{11, 3}, {8, 2}}},
      {"both 3D kinds offline", 0, 0, nullptr, 0, 0, 0x9000, {{11, 3}}},
      {"0x2000 shows all", 0, 6, nullptr, 0, 0, 0x3000, {{6, 0}, {7, 1}, {8, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<Visit> seen;
    EXPECT_EQ(1, BxrSearchReadCatInfo(c.online, c.start, c.text, c.apptype, c.rights, c.product,
                                      collect, &seen))
        << c.what;
    EXPECT_EQ(c.expected, seen) << c.what;
  }
}

TEST_F(CatalogTest, SearchWalkStopsWhenTheVisitorSaysSo) {
  build(kTree);
  int calls = 0;
  auto stop_at_second = [](void* user, CatInfo*, int) -> int {
    return ++*static_cast<int*>(user) < 2 ? 1 : 0;
  };
  EXPECT_EQ(0, BxrSearchReadCatInfo(0, 0, nullptr, 0, 0, 0, stop_at_second, &calls));
  EXPECT_EQ(2, calls);
  EXPECT_EQ(0, BxrSearchReadCatInfo(0, 0, nullptr, 0, 0, 0, nullptr, nullptr));
  bxrSetDataBaseCatfileName("missing.tdm");
  std::vector<Visit> seen;
  EXPECT_EQ(0, BxrSearchReadCatInfo(0, 0, nullptr, 0, 0, 0, collect, &seen));
}

namespace {

// A catalog of 700 records, "Item n" with every seventh one a " hit", over
// two reads of the search's size. Either its records lie in tree order (a
// walk of the tree reads the file from front to back) or their parents are
// scattered, so that the walk goes back and forth in the file.
std::vector<Node> many_nodes(bool tree_order) {
  constexpr int kCount = 700;
  static_assert(kCount > BXRCAT_SEARCH_READ_RECORDS);
  std::vector<Node> nodes;
  std::vector<int> last_at_depth;
  for (int i = 0; i < kCount; ++i) {
    const uint32_t hash = static_cast<uint32_t>(i) * 2654435761u;
    int parent = -1;
    if (tree_order) {
      // The parent is the latest record one level up, at a depth of at most
      // one more than the previous record's.
      const size_t depth = std::min<size_t>(last_at_depth.size(), (hash >> 7) % 4);
      if (depth > 0) parent = last_at_depth[depth - 1];
      last_at_depth.resize(depth + 1);
      last_at_depth[depth] = i;
    } else if (i >= 3) {
      parent = static_cast<int>(hash % static_cast<uint32_t>(i));
    }
    std::string title = "Item " + std::to_string(i + 1) + (i % 7 == 3 ? " hit" : "");
    nodes.push_back({parent, kShown, title});
  }
  return nodes;
}

// The walk that a search should make, from the node list alone: children in
// list order, the records whose titles hold the text (all without one).
std::vector<Visit> expected_walk(const std::vector<Node>& nodes, const char* text) {
  const size_t top = nodes.size();
  std::vector<std::vector<int>> kids(top + 1);  // [top] = top level
  for (size_t i = 0; i < nodes.size(); ++i) {
    kids[nodes[i].parent < 0 ? top : static_cast<size_t>(nodes[i].parent)].push_back(
        static_cast<int>(i));
  }
  std::vector<Visit> out;
  std::vector<std::pair<int, int>> todo;  // index, depth
  for (auto it = kids[top].rbegin(); it != kids[top].rend(); ++it) todo.push_back({*it, 0});
  while (!todo.empty()) {
    auto [i, depth] = todo.back();
    todo.pop_back();
    const Node& node = nodes[static_cast<size_t>(i)];
    if (!text || node.title.find(text) != std::string::npos) out.push_back({i + 1, depth});
    const std::vector<int>& below = kids[static_cast<size_t>(i)];
    for (auto it = below.rbegin(); it != below.rend(); ++it) todo.push_back({*it, depth + 1});
  }
  return out;
}

}  // namespace

// The walk visits the records the links give in pre-order with their
// depths, whichever order the file holds them in, and sees a record that its
// own visitor changed while the walk was under way: one that lies in the
// part of the file the walk has read already.
TEST_F(CatalogTest, SearchWalkOverManyReadsAndEditsOnTheWay) {
  for (bool tree_order : {true, false}) {
    SCOPED_TRACE(tree_order ? "records in tree order" : "parents scattered");
    remove_database();
    std::vector<Node> nodes = many_nodes(tree_order);
    build(nodes);
    for (const char* text : {static_cast<const char*>(nullptr), "hit"}) {
      std::vector<Visit> seen;
      EXPECT_EQ(1, BxrSearchReadCatInfo(0, 0, text, 0, 0, 0, collect, &seen));
      EXPECT_EQ(expected_walk(nodes, text), seen) << (text ? text : "all");
    }
    // The visitor of the first match renames the record of the first read's
    // part of the file that the walk reaches last, so that it matches too.
    int target = 0;
    for (const Visit& v : expected_walk(nodes, nullptr)) {
      const std::string& title = nodes[static_cast<size_t>(v.id - 1)].title;
      if (v.id <= 200 && title.find("hit") == std::string::npos) target = v.id;
    }
    struct Renamer {
      int target;
      std::vector<Visit> seen;
    } r{target, {}};
    auto rename_last = [](void* user, CatInfo* info, int depth) -> int {
      auto* r = static_cast<Renamer*>(user);
      if (r->seen.empty()) {
        CatInfo t;
        if (!bxrGetCatInfoByCatID(r->target, &t)) return 0;
        std::strcpy(t.TITLE, "renamed hit");
        if (!BxrCatInfo_UpdateNew(&t, 1)) return 0;
      }
      r->seen.push_back({info->ID, depth});
      return 1;
    };
    EXPECT_EQ(1, BxrSearchReadCatInfo(0, 0, "hit", 0, 0, 0, rename_last, &r));
    nodes[static_cast<size_t>(r.target - 1)].title = "renamed hit";
    EXPECT_EQ(expected_walk(nodes, "hit"), r.seen);
  }
}

// A visitor may search the catalog again: the search it starts does not
// disturb the one under way, whose records it reads over.
TEST_F(CatalogTest, SearchFromAVisitor) {
  for (bool tree_order : {true, false}) {
    SCOPED_TRACE(tree_order ? "records in tree order" : "parents scattered");
    remove_database();
    const std::vector<Node> nodes = many_nodes(tree_order);
    build(nodes);
    struct Nested {
      std::vector<Visit> seen;
      std::vector<size_t> inner;  // what each search from the visitor found
    } n;
    auto search_again = [](void* user, CatInfo* info, int depth) -> int {
      auto* n = static_cast<Nested*>(user);
      // Every tenth match, which is often enough and keeps the test short.
      if (n->seen.size() % 10 == 0) {
        std::vector<Visit> inner;
        BxrSearchReadCatInfo(0, 0, "Item 6", 0, 0, 0, collect, &inner);
        n->inner.push_back(inner.size());
      }
      n->seen.push_back({info->ID, depth});
      return 1;
    };
    EXPECT_EQ(1, BxrSearchReadCatInfo(0, 0, "hit", 0, 0, 0, search_again, &n));
    const std::vector<Visit> expected = expected_walk(nodes, "hit");
    EXPECT_EQ(expected, n.seen);
    const size_t inner = expected_walk(nodes, "Item 6").size();
    EXPECT_EQ(std::vector<size_t>((expected.size() + 9) / 10, inner), n.inner);
  }
}

TEST_F(CatalogTest, SearchWalkWithMakerFilter) {
  build(kTree);
  ASSERT_TRUE(krtest::write_file(dir_.file("c.mif"),
                                 std::string("MAKERIDLIST=12 CLASSIDLIST=1")));
  struct Case {
    const char* what;
    int start;
    const char* mif;
    std::vector<Visit> expected;
  };
  const Case cases[] = {
      {"file lists", 0, "c.mif", {{1, 0}, {12, 1}, {13, 2}}},
      {"missing file named by a maker", 0, "7.mif", {{6, 0}, {7, 1}, {8, 2}}},
      {"start record rejected", 2, "c.mif", {}},
      {"start record of another class", 6, "c.mif", {}},
      {"start record accepted", 12, "c.mif", {{12, 1}, {13, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<Visit> seen;
    std::string mif = dir_.file(c.mif);
    EXPECT_EQ(1, krSearchReadCatInfoForSpecifiedMaker(0, c.start, nullptr, 0, 0, 0, collect,
                                                      &seen, mif.c_str()))
        << c.what;
    EXPECT_EQ(c.expected, seen) << c.what;
  }
}

TEST_F(CatalogTest, TitleSearch) {
  build(kTree);
  using Marks = std::vector<std::pair<int, int>>;
  struct Case {
    const char* title;
    int found;
    Marks expected;
  } cases[] = {
      {"parallel PIN", 8, {{1, 0}, {6, 1}, {7, 1}, {9, 0}, {10, 0}, {8, 1}}},
      {"Pin", 0, {{1, 1}, {6, 0}, {2, 1}, {12, 0}, {3, 1}, {4, 0}, {5, 0}}},
      {"", 0, {{1, 1}, {6, 0}, {2, 1}, {12, 0}, {3, 1}, {4, 0}, {5, 0}}},
      {nullptr, 0, {{1, 1}, {6, 0}, {2, 1}, {12, 0}, {3, 1}, {4, 0}, {5, 0}}},
  };
  for (const Case& c : cases) {
    BxrCatInfoList list;
    EXPECT_EQ(c.found,
              krGetCatInfoListByCatTitleForSpecifiedMaker(0, 0, c.title, 0, 0, 0, &list, nullptr));
    EXPECT_EQ(c.expected, ids_and_marks(list)) << (c.title ? c.title : "null");
    BxrCatInfoList_Free(&list);
  }
}

// A search of the whole tree, which takes its records in one pass over the
// file, fails at a link that names no record just where a walk reading the
// records in tree order does: after what came before it.
TEST_F(CatalogTest, SearchStopsAtALinkThatNamesNoRecord) {
  for (uint32_t bad : {250u, 248u * 1000}) {
    SCOPED_TRACE(bad);
    remove_database();
    build(kTree);
    poke(2, 12, bad);  // 3.NID
    for (const char* text : {static_cast<const char*>(nullptr), "o"}) {
      std::vector<Visit> seen;
      EXPECT_EQ(0, BxrSearchReadCatInfo(0, 0, text, 0, 0, 0, collect, &seen));
      std::vector<Visit> expected = {{1, 0}, {2, 1}, {3, 2}};
      if (text) expected = {{1, 0}, {3, 2}};
      EXPECT_EQ(expected, seen);
    }
  }
}

TEST_F(CatalogTest, CorruptLinksEndEveryOperation) {
  struct Case {
    const char* what;
    int index, offset;
    uint32_t value;
  } cases[] = {
      {"sibling cycle", 2, 12, static_cast<uint32_t>(pos_of(1))},  // 3.NID -> 2
      {"child cycle", 4, 4, static_cast<uint32_t>(pos_of(0))},     // 5.FCID -> 1
      {"parent cycle", 0, 8, static_cast<uint32_t>(pos_of(10))},   // 1.PID -> 11
      {"link off the record grid", 2, 12, 250},
      {"link past the end", 2, 12, 248u * 1000},
      {"negative link", 2, 4, 0xfffffff8u},
      {"self as next", 0, 12, static_cast<uint32_t>(pos_of(0))},
      {"self as previous", 5, 16, static_cast<uint32_t>(pos_of(5))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remove_database();
    build(kTree);
    poke(c.index, c.offset, c.value);
    std::vector<Visit> seen;
    BxrSearchReadCatInfo(0, 0, nullptr, 1, 0, 0, collect, &seen);
    EXPECT_LE(seen.size(), 20u);
    BxrSearchReadCatInfo(0, 0, "x", 1, 0, 0, collect, &seen);
    for (int id = 0; id <= 14; ++id) {
      bxrCatInfo_NextIsExistByCatID(id, 0, 0);
      bxrCatInfo_PreviousIsExistByCatID(id, 0, 0);
      bxrCatInfo_ChildIsExistByCatID(id, 1, 0);
      bxrCatInfo_GetSiblingCountByCatID(id, 1, 0);
      bxrCatInfo_GetChildCountByCatID(id, 1, 0);
      bxrGetNewChildCatInfoSubDirID(id);
      bxrCatInfo_ChildIsExist(id);
      BxrCatInfoList list;
      BxrCatInfoList_Init(&list);
      bxrGetParentCatInfoListByCatID(0, id, &list);
      EXPECT_LE(list.count, 14);
      BxrCatInfoList_Free(&list);
      krGetCatInfoListByCatIDForSpecifiedMaker(0, id, &list, nullptr);
      EXPECT_LE(list.count, 14 * 14);
      BxrCatInfoList_Free(&list);
    }
    CatDbFile db;
    ASSERT_TRUE(db.open());
    auto count = [](CatDbFile&, CatInfo*, void* arg, void*) {
      ++*static_cast<int*>(arg);
      return 0;
    };
    int visits = 0;
    bxrCatInfoWalkTree(db, pos_of(0), count, &visits, nullptr, 0);
    EXPECT_LE(visits, 15);
    visits = 0;
    bxrCatInfoWalkShownTree(db, pos_of(0), count, &visits, nullptr, 0, 1, 0);
    EXPECT_LE(visits, 15);
  }
}

// What kept a catalog file from being read is kept for the application
// layer with the file's name, once, while the lists hold what could be read.
TEST_F(CatalogTest, ReadersNameTheFileTheyCouldNotReadAndWhy) {
  const auto cut = [](const std::string& path, size_t size) {
    std::vector<unsigned char> bytes = krtest::read_file(path);
    bytes.resize(std::min(bytes.size(), size));
    ASSERT_TRUE(krtest::write_file(path, bytes));
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    int catid;  // the catalog listed
    int fault;
    const char* file;  // the file named
  } cases[] = {
      {"whole", [] {}, 13, BXRCAT_FAULT_NONE, ""},
      {"database missing", [&] { kr_remove(tdm().c_str()); }, 3, BXRCAT_FAULT_OPEN, "kestrel.tdm"},
      {"index missing", [&] { kr_remove(tdi().c_str()); }, 3, BXRCAT_FAULT_OPEN, "kestrel.tdi"},
      {"database header flipped", [&] { poke(-1, 20, 0x31525842u ^ 0x100u); }, 3,
       BXRCAT_FAULT_HEADER, "kestrel.tdm"},
      {"index header flipped",
       [&] {
         std::vector<unsigned char> b = krtest::read_file(tdi());
         b[5] ^= 0x20;
         ASSERT_TRUE(krtest::write_file(tdi(), b));
       },
       3, BXRCAT_FAULT_HEADER, "kestrel.tdi"},
      {"database cut short", [&] { cut(tdm(), static_cast<size_t>(pos_of(7)) + 100); }, 13,
       BXRCAT_FAULT_LINK, "kestrel.tdm"},
      {"index cut short", [&] { cut(tdi(), 8 * 10); }, 13, BXRCAT_FAULT_LINK, "kestrel.tdi"},
      {"siblings in a circle", [&] { poke(4, 12, static_cast<uint32_t>(pos_of(2))); }, 3,
       BXRCAT_FAULT_CYCLE, "kestrel.tdm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remove_database();
    build(kTree);
    c.damage();
    krGetCatInfoFileFault(nullptr, 0);
    BxrCatInfoList list;
    krGetCatInfoListByCatIDForSpecifiedMaker(0, c.catid, &list, nullptr);
    BxrCatInfoList_Free(&list);
    char path[1024] = {};
    EXPECT_EQ(krGetCatInfoFileFault(path, sizeof path), c.fault);
    const std::string named = path;
    EXPECT_EQ(named.substr(named.find_last_of("\\/") + 1), c.file) << named;
    if (c.fault) {
      EXPECT_EQ(named.substr(0, named.size() - 11).find(dir_.path()), 0u) << named;
    }
    EXPECT_EQ(krGetCatInfoFileFault(path, sizeof path), BXRCAT_FAULT_NONE);  // handed over once
    EXPECT_STREQ(path, "");
  }
}

TEST_F(CatalogTest, Walks) {
  build(kTree);
  CatDbFile db;
  ASSERT_TRUE(db.open());
  auto record = [](CatDbFile&, CatInfo* info, void* arg, void*) {
    static_cast<std::vector<int>*>(arg)->push_back(info->ID);
    return info->ID == 2 ? 7 : 0;
  };
  std::vector<int> ids;
  EXPECT_EQ(1, bxrCatInfoWalkTree(db, pos_of(1), record, &ids, nullptr, 0));
  EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 11}), ids);
  ids.clear();
  EXPECT_EQ(7, bxrCatInfoWalkTree(db, pos_of(1), record, &ids, nullptr, 1));
  EXPECT_EQ((std::vector<int>{2}), ids);
  ids.clear();
  EXPECT_EQ(1, bxrCatInfoWalkShownTree(db, pos_of(1), record, &ids, nullptr, 0, 0, 0));
  EXPECT_EQ((std::vector<int>{2, 3, 5, 11}), ids);
  ids.clear();
  EXPECT_EQ(1, bxrCatInfoWalkShownTree(db, pos_of(5), record, &ids, nullptr, 0, 0, 4));
  EXPECT_EQ((std::vector<int>{6, 7, 8, 9}), ids);
  ids.clear();
  EXPECT_EQ(0, bxrCatInfoWalkTree(db, 100, record, &ids, nullptr, 0));
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(pos_of(0), bxrCatInfoFirstSiblingPos(db, pos_of(5)));
  EXPECT_EQ(pos_of(5), bxrCatInfoLastSiblingPos(db, pos_of(0)));
  EXPECT_EQ(pos_of(4), bxrCatInfoLastSiblingPos(db, pos_of(2)));
  EXPECT_EQ(3, bxrCatInfoDepth(db, pos_of(10)));
  EXPECT_EQ(0, bxrCatInfoParentPos(db, pos_of(0)));
  EXPECT_EQ(pos_of(4), bxrCatInfoParentPos(db, pos_of(10)));
  EXPECT_EQ(pos_of(10), bxrCatInfoFirstChildPos(db, pos_of(4)));
  EXPECT_EQ(pos_of(8), bxrCatInfoPreviousPos(db, pos_of(9)));
  EXPECT_EQ(pos_of(0), db.rootPos());
}

}  // namespace cattree_test
