// The size walk and the counts over catalog subtrees: the folder fields of a
// catalog item, and the bundled sample catalog enumerated and counted,
// compared with a golden file (the same natively and under Wine).
// KR_WRITE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bxrcontext.h"
#include "bxrenum.h"
#include "bxrpartsid.h"
#include "catalog_fixture.h"
#include "data_test_util.h"

namespace enum_catalog_test {

namespace {

using cattest::kShown;
using cattest::Node;

// The line and section callbacks take no context argument, so they write through this pointer; the
// fixture points it at its own stream in SetUp and clears it in TearDown, so a callback may only
// run inside a test.
std::ostringstream* g_out = nullptr;

// Writes one text line per enumerated size, with every string field in brackets so that an empty
// field still shows in the golden file.
void on_line(int64_t catid, void* rec, int64_t zero) {
  auto* e = static_cast<BxrPartsEnumInfo*>(rec);
  *g_out << "line " << catid << " " << zero << " [" << e->modelName << "] [" << e->partsID
         << "] [" << e->optionText << "] maker=" << e->makerID << " [" << e->className << "] ["
         << e->makerName << "] [" << e->folderPath << "] [" << e->itemTitle << "]\n";
}

// The record arrives as an integer holding a CatInfo address, and it is turned back into a pointer
// through intptr_t; a negative position prints "missing".
void on_section(int64_t rec, void* name, int64_t pos) {
  *g_out << "section " << reinterpret_cast<const CatInfo*>(static_cast<intptr_t>(rec))->ID << " ["
         << static_cast<const char*>(name) << "] " << (pos < 0 ? "missing" : "found") << "\n";
}

// Prints the eight view counts separated by commas, e.g. "views=1,2,0,0,0,0,0,0", then the total.
void dump_count(std::ostringstream& o, const char* what, int result, const BxrPartsCountInfo& c) {
  o << what << " result=" << result << " views=";
  for (int v = 0; v < 8; ++v) o << c.viewCount[v] << (v < 7 ? "," : "");
  o << " total=" << c.total << "\n";
}

class EnumCatalog : public cattest::CatalogTest {
 protected:
  // calloc leaves every field of the record zero and every string empty; mode 1 is needed, since
  // FolderFieldsFromTheParentChain shows that mode 0 is refused.
  void SetUp() override {
    CatalogTest::SetUp();
    bxrPartsIDAnalysis_UnLoad();
    g_out = &out;
    e = static_cast<BxrPartsEnumInfo*>(std::calloc(1, sizeof(BxrPartsEnumInfo)));
    e->mode = 1;
  }
  // Frees the record before the base fixture tears down, the reverse of SetUp.
  void TearDown() override {
    std::free(e);
    g_out = nullptr;
    CatalogTest::TearDown();
  }

  // Packs the sample family as the data file of the catalog ID.
  void pack_sample(int catid) {
    CatInfo info{};
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(catid, &info));
    char rel[1024];
    // Argument 0 yields a name that is joined below to the temporary directory; backslashes become
    // slashes so the same name works natively and under Wine.
    bxrGetDatFileName(0, &info, rel, sizeof rel);
    std::string r(rel);
    for (char& ch : r)
      if (ch == '\\') ch = '/';
    std::filesystem::path p = std::filesystem::path(dir_.path()) / r;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(datatest::pack_folder(datatest::sample_dir(), p.string()));
  }

  std::ostringstream out;
  BxrPartsEnumInfo* e = nullptr;
};

// The sample catalog's tree (samples/catalog.txt): CatIDs 1 to 8.
const std::vector<Node> kSampleTree = {
    {-1, kShown, "Mechanical parts", 0, 1},
    {0, kShown | BXRCAT_ATTR_JIS | BXRCAT_ATTR_MAKER, "JIS/ISO standard parts", 0, 10001},
    {1, kShown | BXRCAT_ATTR_JIS, "Bolts", 0, 10001},
    {2, kShown | BXRCAT_ATTR_JIS | BXRCAT_ATTR_DATAEXIST, "Hexagon head screws ISO 4017 (JIS B 1180)", 0, 10001},
    {1, kShown | BXRCAT_ATTR_JIS, "Nuts", 0, 10001},
    {1, kShown | BXRCAT_ATTR_JIS, "Washers", 0, 10001},
    {1, kShown | BXRCAT_ATTR_JIS, "Bearings", 0, 10001},
    {1, kShown | BXRCAT_ATTR_JIS, "Pins", 0, 10001},
};

// The nodes get CatIDs 1 to 5 in list order; each first value indexes the parent in the list, so
// the chain runs Top, Maker, Group A, Group B, Item.
TEST_F(EnumCatalog, FolderFieldsFromTheParentChain) {
  build({{-1, kShown, "Top"},
         {0, kShown | BXRCAT_ATTR_MAKER, "Maker"},
         {1, kShown, "Group A"},
         {2, kShown, "Group B"},
         {3, kShown, "Item"}});
  CatInfo item{};
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(5, &item));
  // Preset text shows that modelName is left alone and that folderPath is replaced rather than
  // appended to.
  std::strcpy(e->modelName, "kept");
  std::strcpy(e->folderPath, "old text");
  EXPECT_EQ(1, bxrWriteCurPartsFolderInfo(&item, nullptr, e));
  EXPECT_STREQ("Top", e->className);
  EXPECT_STREQ("Maker", e->makerName);
  EXPECT_EQ(2, e->makerID);
  // The folders between the maker node (CatID 2) and the item are joined with " / ".
  EXPECT_STREQ("Group A / Group B", e->folderPath);
  EXPECT_STREQ("Item", e->itemTitle);
  EXPECT_STREQ("kept", e->modelName);

  // A folder gets nothing; other modes and null arguments are refused.
  CatInfo folder{};
  // CatID 4 (Group B) has a child, so it counts as a folder.
  ASSERT_NE(nullptr, bxrGetCatInfoByCatID(4, &folder));
  // Cleared first, so the empty result proves that nothing was written.
  std::memset(e->className, 0, sizeof e->className);
  EXPECT_EQ(1, bxrWriteCurPartsFolderInfo(&folder, nullptr, e));
  EXPECT_STREQ("", e->className);
  EXPECT_EQ(0, bxrGetChildCatInfo_PartsIndexList(&folder, e, on_line));
  // From here mode 0, a null item and a null record each give 0.
  e->mode = 0;
  EXPECT_EQ(0, bxrWriteCurPartsFolderInfo(&item, nullptr, e));
  EXPECT_EQ(0, bxrWriteCurPartsFolderInfo(nullptr, nullptr, e));
  EXPECT_EQ(0, bxrWriteCurPartsFolderInfo(&item, nullptr, nullptr));
  // No call above reached a callback.
  EXPECT_EQ("", out.str());
}

TEST_F(EnumCatalog, WalksRefuseUnknownStarts) {
  build(kSampleTree);
  BxrPartsCountInfo c{};
  // The sample tree has only CatIDs 1 to 8, so 0 and 99 are refused.
  EXPECT_EQ(0, bxrGetAllChildCatInfoPartsIndexList(0, e, on_line, 0, 0));
  EXPECT_EQ(0, bxrGetAllChildCatInfoPartsIndexList(99, e, on_line, 0, 0));
  EXPECT_EQ(0, bxrGetAllChildCatInfoPartsCount(0, &c, on_section, 0, 0));
  EXPECT_EQ(0, bxrGetAllChildCatInfoPartsCount(99, &c, on_section, 0, 0));
  remove_database();
  // Without the database even a valid start is refused.
  EXPECT_EQ(0, bxrGetAllChildCatInfoPartsIndexList(1, e, on_line, 0, 0));
  EXPECT_EQ("", out.str());
}

TEST_F(EnumCatalog, SampleCatalogGolden) {
  build(kSampleTree);
  // CatID 4 is the only node with BXRCAT_ATTR_DATAEXIST, so the sample family is packed as its
  // data file.
  pack_sample(4);
  // Kept to show that the walks and counts leave the current context as they found it.
  bxrcurrentdb* before = bxrGetCurrentDB();
  out << "== sizes below 1\n";
  // Starting at 1 reaches item 4 through CatIDs 2 and 3.
  EXPECT_EQ(1, bxrGetAllChildCatInfoPartsIndexList(1, e, on_line, 0, 0));
  out << "== sizes of 4 with unit steps\n";
  e->stepFlag = 1;
  EXPECT_EQ(1, bxrGetAllChildCatInfoPartsIndexList(4, e, on_line, 0, 0));
  for (int combine : {0, 1}) {
    BxrPartsCountInfo c{};
    c.combine = combine;
    out << "== counts below 2, combine " << combine << "\n";
    int r = bxrGetAllChildCatInfoPartsCount(2, &c, on_section, 0, 0);
    dump_count(out, "subtree", r, c);
    CatInfo item{};
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(4, &item));
    char path[1024];
    // Argument 1 here; this name is passed to bxrGetPartsCount as it stands, with no join to the
    // temporary directory.
    bxrGetDatFileName(1, &item, path, sizeof path);
    BxrPartsCountInfo one{};
    one.combine = combine;
    dump_count(out, "item 4", bxrGetPartsCount(&item, path, &one, on_section), one);
  }
  EXPECT_EQ(before, bxrGetCurrentDB());

  const std::string dump = out.str();
  std::string golden_path = datatest::fixture("iso4017_hexbolt_enum.golden");
  // Only the variable's presence counts, so even "0" rewrites; the file is then read back, and the
  // comparison passes.
  if (std::getenv("KR_WRITE_GOLDEN")) krtest::write_file(golden_path, dump);
  std::string golden = datatest::read_text(golden_path);
  // An empty read means there is no golden file, so the test stops instead of comparing against
  // nothing.
  ASSERT_FALSE(golden.empty()) << golden_path;
  EXPECT_EQ(dump, golden);
}

}  // namespace

}  // namespace enum_catalog_test
