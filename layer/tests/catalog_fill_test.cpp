// Filling the catalog tree over a tree in memory and a fake catalog source:
// the root retries, the path to the requested catalog, duplicates, hidden
// records and ancestors, and the edition's filter and 3D marks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog_fill.h"

namespace {

using krbrowser::CatalogTree;
using Item = CatalogTree::Item;

// A catalog tree in memory; item n is nodes_[n - 1], Root() is kRoot.
class MemoryTree : public CatalogTree {
 public:
  static constexpr Item kRoot = 1000000;
  struct Node {
    Item parent;
    std::unique_ptr<CatInfo> record;
    bool mark;
    std::vector<Item> children;
  };

  Item Root() const override { return kRoot; }
  Item Parent(Item item) const override { return item == kRoot ? 0 : node(item).parent; }
  std::vector<Item> Children(Item item) const override {
    return item == kRoot ? top_ : node(item).children;
  }
  const CatInfo* Record(Item item) const override {
    return item == kRoot || !item ? nullptr : node(item).record.get();
  }
  Item Insert(Item parent, std::unique_ptr<CatInfo> record, bool mark) override {
    nodes_.push_back({parent, std::move(record), mark, {}});
    const Item item = nodes_.size();
    (parent == kRoot ? top_ : nodes_[parent - 1].children).push_back(item);
    nodes_.back().record->HITEM = reinterpret_cast<void*>(item);
    return item;
  }

  const Node& node(Item item) const { return nodes_.at(item - 1); }
  // The item of a catalog ID, 0 when not in the tree.
  Item Find(int id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].record->ID == id) return i + 1;
    return 0;
  }
  int Count(int id) const {
    int n = 0;
    for (const Node& node : nodes_) n += node.record->ID == id;
    return n;
  }
  int ParentID(int id) const {
    const Item parent = node(Find(id)).parent;
    return parent == kRoot ? 0 : node(parent).record->ID;
  }
  std::vector<int> ChildIDs(Item item) const {
    std::vector<int> ids;
    for (Item child : Children(item)) ids.push_back(Record(child)->ID);
    return ids;
  }
  size_t size() const { return nodes_.size(); }

 private:
  std::vector<Node> nodes_;
  std::vector<Item> top_;
};

CatInfo record(int id, int bid, int pid, int preid, int fcid, uint32_t attr = 0x03, int tsel = 0) {
  CatInfo r;
  std::memset(&r, 0, sizeof r);
  r.ID = id;
  r.BID = bid;
  r.PID = pid;
  r.PREID = preid;
  r.FCID = fcid;
  r.ATTR = attr;
  r.TSEL = tsel;
  std::snprintf(r.TITLE, sizeof r.TITLE, "item %d", id);
  return r;
}

// A catalog source with scripted lists: by requested catalog ID from the
// root, by base below an item.
class FakeSource : public krbrowser::CatalogSource {
 public:
  int List(int base, int* cat_id, const char*, std::vector<CatInfo>* out) override {
    asked.push_back({base, *cat_id});
    const auto& lists = base == 0 ? by_id : by_base;
    const auto it = lists.find(base == 0 ? *cat_id : base);
    if (it != lists.end()) *out = it->second;
    return static_cast<int>(out->size());
  }
  bool Shown(const CatInfo& r) override { return !hidden.count(r.ID); }
  int ProductCode() override { return product; }
  bool Online() override { return online; }

  std::map<int, std::vector<CatInfo>> by_id, by_base;
  std::map<int, bool> hidden;
  std::vector<std::pair<int, int>> asked;
  int product = 0;
  bool online = false;
};

// The sample's shape: 1 Mechanical parts > 2 JIS/ISO (maker) > 3 Bolts > 4
// bolt, 5 Nuts > 9 nut. The level list of catalog 4: each level's sibling
// chain with TSEL on the path, then nothing below the leaf.
std::vector<CatInfo> path_to_bolt() {
  return {record(1, 10, 0, 0, 20, 0x03, 1), record(2, 20, 10, 0, 30, 0x43, 1),
          record(3, 30, 20, 0, 40, 0x03, 1), record(5, 50, 20, 30, 90, 0x03),
          record(4, 40, 30, 0, 0, 0x83, 1)};
}

TEST(CatalogFill, PathToTheRequestedCatalog) {
  MemoryTree tree;
  FakeSource source;
  source.by_id[4] = path_to_bolt();
  const Item bolt = krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr);
  ASSERT_EQ(bolt, tree.Find(4));
  EXPECT_EQ(tree.ParentID(4), 3);
  EXPECT_EQ(tree.ParentID(3), 2);
  EXPECT_EQ(tree.ParentID(5), 2);
  EXPECT_EQ(tree.ParentID(2), 1);
  EXPECT_EQ(tree.ParentID(1), 0);
  EXPECT_EQ(tree.ChildIDs(tree.Find(2)), (std::vector<int>{3, 5}));
  // Each item owns a copy whose slot names the item.
  EXPECT_EQ(tree.Record(bolt)->HITEM, reinterpret_cast<void*>(bolt));

  // Below a folder only its children are listed, with its FCID as base.
  source.by_base[90] = {record(9, 90, 50, 0, 0, 0x83)};
  const Item nuts = tree.Find(5);
  EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, nuts, 5, nullptr), nuts);
  EXPECT_EQ(tree.ChildIDs(nuts), std::vector<int>{9});
  EXPECT_EQ(source.asked.back(), std::make_pair(90, 5));
  // A data item or an item without children to list is returned unchanged.
  const size_t before = tree.size();
  EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, bolt, 4, nullptr), bolt);
  EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, tree.Find(3), 3, nullptr), tree.Find(3));
  EXPECT_EQ(tree.size(), before);
}

TEST(CatalogFill, EmptyRootListRetriesWithCatalogOneThenGivesUp) {
  struct Case {
    bool list_for_request, list_for_one;
    bool want_zero;
    std::vector<std::pair<int, int>> asked;
  } cases[] = {
      {true, true, false, {{0, 4}}},
      {false, true, false, {{0, 4}, {0, 1}}},
      {false, false, true, {{0, 4}, {0, 1}}},
  };
  for (const Case& c : cases) {
    MemoryTree tree;
    FakeSource source;
    if (c.list_for_request) source.by_id[4] = path_to_bolt();
    if (c.list_for_one) source.by_id[1] = {record(1, 10, 0, 0, 20, 0x03, 1)};
    const Item got = krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr);
    EXPECT_EQ(source.asked, c.asked);
    if (c.want_zero) {
      EXPECT_EQ(got, 0u);
    } else if (c.list_for_request) {
      EXPECT_EQ(got, tree.Find(4));
    } else {
      // The retry lists catalog 1 without making it the requested one.
      EXPECT_EQ(got, MemoryTree::kRoot);
    }
  }
}

TEST(CatalogFill, UnknownCatalogLeavesTheParentAsResult) {
  MemoryTree tree;
  FakeSource source;
  source.by_id[77] = path_to_bolt();  // the core lists the first path instead
  EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, 0, 77, nullptr), MemoryTree::kRoot);
  EXPECT_EQ(tree.size(), 5u);
}

TEST(CatalogFill, RecordsAlreadyUnderTheirParentAreSkipped) {
  MemoryTree tree;
  FakeSource source;
  source.by_id[4] = path_to_bolt();
  krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr);
  // Filling below the maker again lists its children once.
  source.by_base[30] = {record(3, 30, 20, 0, 40), record(5, 50, 20, 30, 90)};
  krbrowser::FillCatalogTree(tree, source, tree.Find(2), 2, nullptr);
  EXPECT_EQ(tree.ChildIDs(tree.Find(2)), (std::vector<int>{3, 5}));
}

TEST(CatalogFill, DuplicateTestUsesTheParentFoundForTheRecord) {
  // Top-level X (1) and Y (2); Y already shows its child 5. A list below X
  // whose second record belongs under Y: the test must look under Y, not
  // under X where the record before it went.
  MemoryTree tree;
  FakeSource source;
  source.by_id[1] = {record(1, 10, 0, 0, 30, 0x03, 1), record(2, 20, 0, 10, 50)};
  krbrowser::FillCatalogTree(tree, source, 0, 1, nullptr);
  source.by_base[50] = {record(5, 50, 20, 0, 0)};
  krbrowser::FillCatalogTree(tree, source, tree.Find(2), 5, nullptr);
  source.by_base[30] = {record(3, 30, 10, 0, 0), record(5, 50, 20, 0, 0)};
  krbrowser::FillCatalogTree(tree, source, tree.Find(1), 3, nullptr);
  EXPECT_EQ(tree.ChildIDs(tree.Find(1)), std::vector<int>{3});
  EXPECT_EQ(tree.Count(5), 1);
}

TEST(CatalogFill, HiddenRecordsAndRecordsBelowHiddenItemsAreLeftOut) {
  {
    // A hidden requested record: the result is the item it would have had
    // as parent.
    MemoryTree tree;
    FakeSource source;
    source.by_id[4] = path_to_bolt();
    source.hidden[4] = true;
    EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr), MemoryTree::kRoot);
    EXPECT_EQ(tree.Find(4), 0u);
    EXPECT_NE(tree.Find(3), 0u);
  }
  {
    // A hidden folder on the path takes its whole subtree with it.
    MemoryTree tree;
    FakeSource source;
    source.by_id[4] = path_to_bolt();
    source.hidden[3] = true;
    EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr), MemoryTree::kRoot);
    EXPECT_EQ(tree.Find(3), 0u);
    EXPECT_EQ(tree.Find(4), 0u);
    EXPECT_NE(tree.Find(5), 0u);
  }
  {
    // Below an item whose own record is hidden nothing is inserted.
    MemoryTree tree;
    FakeSource source;
    source.by_id[4] = path_to_bolt();
    krbrowser::FillCatalogTree(tree, source, 0, 4, nullptr);
    source.hidden[5] = true;
    source.by_base[90] = {record(9, 90, 50, 0, 0)};
    const Item nuts = tree.Find(5);
    EXPECT_EQ(krbrowser::FillCatalogTree(tree, source, nuts, 9, nullptr), nuts);
    EXPECT_TRUE(tree.Children(nuts).empty());
  }
}

TEST(CatalogFill, EditionFilterAnd3DMarks) {
  // Records: 1 without 3D data, 2 parametric 3D, 3 ready-made 3D, all
  // top-level, requested catalog 1.
  struct Case {
    int product;
    bool online;
    std::vector<int> inserted;
    std::vector<int> marked;
  } cases[] = {
      {0, false, {1, 2, 3}, {}},
      {0x2000, false, {1, 2, 3}, {2}},
      {0x2000, true, {1, 2, 3}, {2}},
      {0x2000 | 0x8000, true, {1, 2, 3}, {3}},
      {0x2000 | 0x1000 | 0x8000, true, {1, 2, 3}, {2, 3}},
      {0x2000 | 0x1000 | 0x8000, false, {1, 2, 3}, {2}},
      {0x1000, false, {2}, {}},
      {0x1000, true, {2}, {}},
      {0x1000 | 0x8000, true, {2, 3}, {}},
      {0x1000 | 0x8000, false, {2}, {}},
      {0x8000, false, {}, {}},
      {0x8000, true, {3}, {}},
  };
  for (const Case& c : cases) {
    MemoryTree tree;
    FakeSource source;
    source.product = c.product;
    source.online = c.online;
    source.by_id[1] = {record(1, 10, 0, 0, 0), record(2, 20, 0, 10, 0, 0x07),
                       record(3, 30, 0, 20, 0, 0x0B)};
    krbrowser::FillCatalogTree(tree, source, 0, 1, nullptr);
    std::vector<int> inserted, marked;
    for (Item item : tree.Children(MemoryTree::kRoot)) {
      inserted.push_back(tree.Record(item)->ID);
      if (tree.node(item).mark) marked.push_back(tree.Record(item)->ID);
    }
    EXPECT_EQ(inserted, c.inserted) << std::hex << c.product << " online " << c.online;
    EXPECT_EQ(marked, c.marked) << std::hex << c.product << " online " << c.online;
  }
}

}  // namespace
