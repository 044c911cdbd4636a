// A catalog database in a fresh folder for the catalog tests, and a builder
// that lays a small tree into it through the library's own record and index
// writers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/bxrcatinfo.h"
#include "catalog/catdb_internal.h"
#include "catalog/catdeps.h"
#include "kr_port.h"
#include "kr_test_util.h"

namespace cattest {

// One record of a tree to build: its parent (index into the node list, -1 for
// the top level), attribute bits, title, access right and sub-folder number.
// Record i lies at position 248 * (i + 1) and gets CatID i + 1; siblings keep
// the order of the list.
struct Node {
  int parent;
  uint32_t attr;
  std::string title;
  uint32_t acr = 0;
  int32_t sdid = 0;
};

inline int32_t pos_of(int index) { return BXRCAT_FILE_RECORD_SIZE * (index + 1); }

// Sets a file's last write time so long before now.
inline void written_ago(const std::string& path, std::chrono::seconds ago) {
  namespace fs = std::filesystem;
  fs::last_write_time(path, fs::file_time_type::clock::now() - ago);
}

// Overwrites bytes of a file as another program would: the size stays, and so
// does the last write time unless the caller sets one.
inline void overwrite(const std::string& path, size_t at, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::file_time_type time = fs::last_write_time(path);
  std::vector<unsigned char> all = krtest::read_file(path);
  ASSERT_LE(at + bytes.size(), all.size());
  std::memcpy(all.data() + at, bytes.data(), bytes.size());
  ASSERT_TRUE(krtest::write_file(path, all));
  fs::last_write_time(path, time);
}

constexpr uint32_t kShown = BXRCAT_ATTR_LIVE | BXRCAT_ATTR_DISPLAY;
constexpr uint32_t kMaker = kShown | BXRCAT_ATTR_MAKER;

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    bxrSetDataBaseStatus(0);
    bxrSetDataBasePath(dir_.path().c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
  }
  void TearDown() override {
    bxrSetDataBaseStatus(0);
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
  }

  // The files of the database that the status selects.
  std::string tdm() const {
    return dir_.file(bxrGetDataBaseStatus() ? "kestrel_u.tdm" : "kestrel.tdm");
  }
  std::string tdi() const {
    return dir_.file(bxrGetDataBaseStatus() ? "kestrel_u.tdi" : "kestrel.tdi");
  }

  // Creates the database and writes the nodes, linked as a tree.
  void build(const std::vector<Node>& nodes) {
    ASSERT_EQ(1, BxrCreateNewCatInfoFile("test", 932));
    std::vector<CatInfo> recs(nodes.size());
    std::vector<int> last_child(nodes.size() + 1, -1);  // [n] = top level
    int32_t root = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
      CatInfo& r = recs[i];
      std::memset(&r, 0, sizeof r);
      r.BID = pos_of(static_cast<int>(i));
      r.ID = static_cast<int32_t>(i + 1);
      r.ATTR = nodes[i].attr;
      r.ACR = nodes[i].acr;
      r.SDID = nodes[i].sdid;
      std::strncpy(r.TITLE, nodes[i].title.c_str(), sizeof r.TITLE - 1);
      int p = nodes[i].parent;
      r.PID = p >= 0 ? pos_of(p) : 0;
      int& last = last_child[p >= 0 ? static_cast<size_t>(p) : nodes.size()];
      if (last >= 0) {
        recs[static_cast<size_t>(last)].NID = r.BID;
        r.PREID = pos_of(last);
      } else if (p >= 0) {
        recs[static_cast<size_t>(p)].FCID = r.BID;
      } else {
        root = r.BID;
      }
      last = static_cast<int>(i);
    }
    for (size_t i = 0; i < recs.size(); ++i) {
      ASSERT_EQ(static_cast<int32_t>(i + 1), bxrCatIndexAddID(recs[i].BID));
      CatDbFile db;
      ASSERT_TRUE(db.open("r+b"));
      ASSERT_EQ(1, bxrCatInfoWriteRecord(db, &recs[i], 0));
    }
    if (root != BXRCAT_FILE_RECORD_SIZE) set_root(root);
  }

  // Removes both databases (system and user) from the folder.
  void remove_database() {
    for (const char* name : {"kestrel.tdm", "kestrel.tdi", "kestrel_u.tdm", "kestrel_u.tdi"}) {
      kr_remove(dir_.file(name).c_str());
    }
  }

  void set_root(int32_t root) {
    std::vector<unsigned char> bytes = krtest::read_file(tdm());
    ASSERT_GE(bytes.size(), 8u);
    kr_put_le32(bytes.data() + 4, static_cast<uint32_t>(root));
    ASSERT_TRUE(krtest::write_file(tdm(), bytes));
  }

  // Overwrites one 32-bit field of the record with the CatID in the file.
  void poke(int index, int offset, uint32_t value) {
    std::vector<unsigned char> bytes = krtest::read_file(tdm());
    size_t at = static_cast<size_t>(pos_of(index) + offset);
    ASSERT_LE(at + 4, bytes.size());
    kr_put_le32(bytes.data() + at, value);
    ASSERT_TRUE(krtest::write_file(tdm(), bytes));
  }

  krtest::TempDir dir_;
};

// Collects what the search walk visits.
struct Visit {
  int id;
  int depth;
  bool operator==(const Visit& o) const { return id == o.id && depth == o.depth; }
};
inline int collect(void* user, CatInfo* info, int depth) {
  static_cast<std::vector<Visit>*>(user)->push_back({info->ID, depth});
  return 1;
}
inline std::ostream& operator<<(std::ostream& os, const Visit& v) {
  return os << "{" << v.id << "," << v.depth << "}";
}

}  // namespace cattest
