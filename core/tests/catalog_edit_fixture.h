// Fixture of the tree edit tests: a small catalog built by the catalog
// fixture, its model, and the invariant check after each edit.
#pragma once

#include "catalog_edit_model.h"
#include "catalog_pyreader.h"
#include "catalog_fixture.h"

namespace edittest {

using cattest::kShown;
using cattest::Node;

// The placement modes of the edits: before or after the reference record, or
// as its last child.
constexpr int kBefore = 1, kAfter = 2, kLast = 3;

// 1 Alpha              6 Beta (ACR 0x10)     8 Gamma
//   2 Alpha one          7 Beta one
//   3 Alpha two
//     4 Alpha two a
//   5 Alpha three
inline const std::vector<Node>& base_tree() {
  static const std::vector<Node> tree = {
      {-1, kShown, "Alpha", 0, 1},  {0, kShown, "Alpha one", 0, 1},
      {0, kShown, "Alpha two", 0, 1}, {2, kShown, "Alpha two a", 0, 1},
      {0, kShown, "Alpha three", 0, 1}, {-1, kShown, "Beta", 0x10, 2},
      {5, kShown, "Beta one", 0x10, 2}, {-1, kShown, "Gamma", 0, 3},
  };
  return tree;
}

class EditTest : public cattest::CatalogTest {
 protected:
  void TearDown() override {
    bxrCatFailWrite(0, -1, 0);
    CatalogTest::TearDown();
  }

  // Builds the nodes and a model that matches them.
  void build_model(const std::vector<Node>& nodes) {
    build(nodes);
    model = Model();
    for (size_t i = 0; i < nodes.size(); ++i) {
      int id = static_cast<int>(i + 1);
      int p = nodes[i].parent + 1;
      model.kids[p].push_back(id);
      model.parent[id] = p;
      model.fields[id] = {nodes[i].attr & ~1u, nodes[i].acr, nodes[i].sdid, nodes[i].title};
    }
    model.next_id = static_cast<int>(nodes.size()) + 1;
  }

  // What the independent checks find wrong with both files: the C++ checker
  // and, on the build machine, the project's Python reader; empty when both
  // accept them.
  std::string violations(Shape* shape) {
    std::string err = check(tdm(), tdi(), shape);
    if (err.empty()) err = PyCatalogReader::get().check(tdm(), tdi());
    return err;
  }

  // The files are sound and hold the model's tree and fields.
  void expect_consistent(const std::string& what = "") {
    Shape shape;
    EXPECT_EQ("", violations(&shape)) << what;
    EXPECT_EQ(show(model.live_shape()), show(shape)) << what;
    EXPECT_EQ("", compare_fields(tdm(), model)) << what;
  }

  std::vector<unsigned char> files() const {
    auto a = krtest::read_file(tdm());
    auto b = krtest::read_file(tdi());
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  CatInfo rec(int catid) {
    CatInfo info;
    std::memset(&info, 0, sizeof info);
    int32_t pos = bxrCatIndexGetBaseID(catid);
    if (pos <= 0) pos = bxrCatInfoScanForCatID(catid);
    CatDbFile db;
    EXPECT_TRUE(db.open("rb"));
    EXPECT_TRUE(db.readAt(pos, &info)) << catid;
    return info;
  }

  int32_t root() { return load_records(tdm()).at(0).fcid; }

  Model model;
};

}  // namespace edittest
