// Placement of a part of the packed sample catalog: the real core library
// (bxrbase.dll) reads the part and runs its drawing program, the plug-in's
// placement puts it into the stand-in drawing, whose dump is compared with a
// reviewed golden file. The part's texts come from the test's stand-in of
// the browser queries, which gives a catalog page address so that every
// entity gets its hyperlink; placement_browser_test.cpp takes them from the
// real browser.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "acad_settings.h"
#include "bxrbase/catalog_records.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "fake_core.h"
#include "host_state.h"
#include "kr_test_util.h"
#include "memory_platform.h"
#include "place_geometry.h"
#include "placement_fixed.h"
#include "plugin_settings.h"
#include "zw_win_fixture.h"

namespace {

constexpr int kHexBolts = 4;  // catalog item of the ISO 4017 bolts
constexpr uint64_t kDrawId = 0x5A;

HMODULE core() { return GetModuleHandleA("bxrbase.dll"); }

template <typename Fn>
Fn core_fn(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(core(), name)));
}

// The browser's colour of an element is its own colour while the colour by
// line type is off; the other browser queries come from the test's stand-in.
void* layer_resolve(void* module, const char* name) {
  if (std::strcmp(name, "bxrGetKrColorID") == 0) return zwtest::ExportOf(core(), "bxr_geteledata_color");
  return zwtest::FakeResolve(module, name);
}


class PlacementGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadLibraryA("bxrbase.dll"), nullptr);
    zrxhost::Reset();
    zrxhost::SetSupportFolder(KR_TEST_SOURCE_DIR "/../../testing/zrxhost");
    zwtest::BindFake();
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    ASSERT_EQ(krbind::BindModule(krbind::kBase, core(), zwtest::ExportOf, nullptr), 1);
    ASSERT_EQ(krbind::BindModule(krbind::kLayer, &marker_, layer_resolve, nullptr), 1);
    zwtest::StartPlacementGolden(&registry_);
    ASSERT_TRUE(LoadSamplePart(0));
  }
  void TearDown() override {
    krzw::SetRecordKeySource(nullptr, nullptr);
    krplug::SetSettingsRegistry(nullptr);
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
  }

  // Reads the bolts' parts data and runs the front view of a row.
  ::testing::AssertionResult LoadSamplePart(int row) {
    core_fn<int (*)(int)>("bxrbase_setmbcp")(932);
    core_fn<int (*)(int)>("bxrSetDataBaseStatus")(0);
    std::string catalog = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
    catalog.pop_back();
    core_fn<int (*)(const char*)>("bxrSetDataBasePath")(catalog.c_str());
    core_fn<int (*)(const char*)>("bxrSetDataBaseCatfileName")("kestrel.tdm");
    CatInfo info;
    if (!core_fn<CatInfo* (*)(int, CatInfo*)>("bxrGetCatInfoByCatID")(kHexBolts, &info))
      return ::testing::AssertionFailure() << "the sample catalog is not packed";
    char path[1024] = {};
    core_fn<int (*)(int, const CatInfo*, char*, int)>("bxrGetDatFileName")(1, &info, path, sizeof path);
    core_fn<void (*)(uint64_t)>("bxr_currentdb_ini")(1);
    if (core_fn<int (*)(const char*, const char*, int)>("bxr_getdatafromfile")(path, "BXRDATA", kHexBolts) != 1)
      return ::testing::AssertionFailure() << "cannot read " << path;
    core_fn<int (*)(uint64_t, int, int)>("bxr_CreateNewDrawData")(kDrawId, row, 0);
    char program[1024] = {};
    core_fn<int (*)(char*, void*)>("bxr_GetPrgFileName")(program, nullptr);
    core_fn<int (*)(uint64_t, int, int, double, int, const char*)>("bxrGetPRGData")(kDrawId, row, 0, 0, 0, program);
    if (Boundbxr_geteledata_count() <= 0) return ::testing::AssertionFailure() << "no elements";
    return ::testing::AssertionSuccess();
  }

  // The counts of the element store by type, from the core itself.
  std::map<int, int> ElementTypes() {
    std::map<int, int> types;
    for (int i = 0; i < Boundbxr_geteledata_count(); ++i) ++types[Boundbxr_geteledata_type(i)];
    return types;
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  int marker_ = 0;
  layertest::MemoryRegistry registry_;
};

TEST_F(PlacementGolden, PlacedBoltMatchesTheGoldenDrawing) {
  const std::map<int, int> types = ElementTypes();
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  const std::string dump = zrxhost::DumpDrawing();
  // Every line, circle and arc of the part, and the base point first.
  EXPECT_EQ(Count(dump, " LINE "), types.count(1) ? types.at(1) : 0);
  EXPECT_EQ(Count(dump, " CIRCLE "), types.count(3) ? types.at(3) : 0);
  EXPECT_EQ(Count(dump, " ARC "), types.count(4) ? types.at(4) : 0);
  EXPECT_EQ(dump.rfind("model space:\n  #19 POINT (200,100,0)\n    layer=0 color=5 ", 0), 0u) << dump;
  // Turned by 90 degrees about the insertion point: the bolt's centre line
  // runs along y.
  EXPECT_NE(dump.find(" LINE (200,96,0)-(200,112,0)\n    layer=0 color=166 linetype=CENTER"),
            std::string::npos);
  const std::string golden_path = std::string(KR_TEST_DATA_DIR) + "/placement_hexbolt.txt";
  const std::vector<unsigned char> golden = krtest::read_file(golden_path);
  krtest::write_file(std::string(std::getenv("KR_BUILD_DIR")) + "/artifacts/zwcad_placement_hexbolt.txt", dump);
  EXPECT_EQ(dump, std::string(golden.begin(), golden.end()))
      << "placed drawing: KR_BUILD_DIR/artifacts/zwcad_placement_hexbolt.txt";
}

TEST_F(PlacementGolden, GroupsNumberOnAndAnErasedNameIsTakenAgain) {
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  std::string dump = zrxhost::DumpDrawing();
  for (const char* name : {"KESTRELACAD_GROUP #", "KESTRELACAD_GROUP1 #", "KESTRELACAD_GROUP2 #"})
    EXPECT_EQ(Count(dump, name), 1) << name;
  EXPECT_EQ(Count(dump, " XRECORD 1=\"CLASSN="), 3);
  // The user erases the second part's group: the next part takes its name.
  const size_t at = dump.find("KESTRELACAD_GROUP1 #") + std::strlen("KESTRELACAD_GROUP1 #");
  zrxhost::EraseById(std::stoll(dump.substr(at)) + 0xFF);
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  dump = zrxhost::DumpDrawing();
  EXPECT_EQ(Count(dump, "KESTRELACAD_GROUP1 #"), 2) << dump;
  EXPECT_EQ(Count(dump, "KESTRELACAD_GROUP3"), 0);
}

TEST_F(PlacementGolden, KindsLeftOutAndReplacementWithoutElements) {
  // Centre lines (chain kind) left out: base point and record stay.
  krzw::CurrentAcadSettings().line_type_placed[3] = 0;
  int chains = 0;
  for (int i = 0; i < Boundbxr_geteledata_count(); ++i) chains += Boundbxr_geteledata_linetype(i) == 3;
  ASSERT_GT(chains, 0) << "the bolt's drawing has centre lines";
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  std::string dump = zrxhost::DumpDrawing();
  EXPECT_EQ(Count(dump, "linetype=CENTER"), 0) << dump;
  EXPECT_EQ(Count(dump, " XRECORD "), 1);
  // A part without elements replacing it: members, record and group go.
  const std::vector<ZcDbObjectId> ids = zrxhost::ModelSpaceIds();
  ASSERT_FALSE(ids.empty());
  krzw::PlacementOptions().refer_parts = 1;
  krzw::PlacementOptions().refer_part = ids.back();
  core_fn<int (*)(uint64_t)>("bxrgDelDrawDataByID")(kDrawId);
  ASSERT_EQ(Boundbxr_geteledata_count(), 0);
  PlacePartGeometry(zwtest::FixedPlacementOptions());
  dump = zrxhost::DumpDrawing();
  EXPECT_TRUE(zrxhost::ModelSpaceIds().empty()) << dump;
  EXPECT_EQ(Count(dump, "XRECORD erased"), 1) << dump;
  EXPECT_EQ(Count(dump, "GROUP erased"), 1) << dump;
}

}  // namespace
