// Placement of a part chosen in the real catalog browser: a copy of the built
// application layer (bxrlayer.dll, with its language resources and its own
// main ini file) over the built core library, on a copy of the packed sample
// catalog. The browser's modal shell opens on the bolt's parts ID and the
// output button of its command panel ends it; the plug-in's placement then
// puts the part the browser drew into the stand-in drawing, with the texts of
// its record taken from the browser's own queries. The drawing is compared
// with a reviewed golden file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "acad_settings.h"
#include "bxrbase/catalog_records.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "host_state.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "memory_platform.h"
#include "place_command.h"
#include "place_geometry.h"
#include "placement_fixed.h"
#include "plugin_settings.h"
#include "zw_win_fixture.h"

namespace {

constexpr const char* kProductKeyPrefix = "SOFTWARE\\Brixane Co Ltd\\Kestrel\\";
constexpr const char* kKeyword = "krtest_zwplace";
// The sample catalog's bolts: item 4 below "Bolts" (3) below the maker
// "JIS/ISO standard parts" (2) below "Mechanical parts" (1).
constexpr int kAboveTheMaker = 1;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PlacementThroughBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    ASSERT_NE(LoadLibraryA("bxrbase.dll"), nullptr);
    for (const char* f : {"bxrlayer.dll", "krresjp.dll", "krrescn.dll"})
      ASSERT_TRUE(CopyFileA(zwtest::BuiltFile(f).c_str(), app_.file(f).c_str(), FALSE)) << f;
    ASSERT_TRUE(WritePrivateProfileStringA("SET", "KEYNAME", kKeyword, app_.file("bxrinfo.ini").c_str()));
    const std::string samples = KR_SAMPLE_CATALOG_DIR;
    fs::copy(samples + "/kestrel.tdm", db_.path());
    fs::copy(samples + "/kestrel.tdi", db_.path());
    fs::copy(samples + "/00010001", fs::path(db_.path()) / "00010001");
    layer_ = LoadLibraryA(app_.file("bxrlayer.dll").c_str());
    ASSERT_NE(layer_, nullptr);
    using WritePath = int (*)(const char*);
    const auto write_path = reinterpret_cast<WritePath>(zwtest::ExportOf(layer_, "bxrWriteDataBasePathSetting"));
    ASSERT_NE(write_path, nullptr);
    write_path((db_.path() + "\\").c_str());

    zrxhost::Reset();
    zrxhost::SetSupportFolder(KR_TEST_SOURCE_DIR "/../../testing/zrxhost");
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    ASSERT_EQ(krbind::BindModule(krbind::kBase, GetModuleHandleA("bxrbase.dll"), zwtest::ExportOf, nullptr), 1);
    ASSERT_EQ(krbind::BindModule(krbind::kLayer, layer_, zwtest::ExportOf, nullptr), 1);
    zwtest::StartPlacementGolden(&registry_);
  }
  void TearDown() override {
    BoundBxrExitCmd();
    krtest::PumpMessages();
    krzw::SetRecordKeySource(nullptr, nullptr);
    krplug::SetSettingsRegistry(nullptr);
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
      RegDeleteTreeA(root, (std::string(kProductKeyPrefix) + kKeyword).c_str());
    // The layer keeps windows classes and hooks of the run: it stays loaded.
  }

  // Opens the browser's modal shell on a parts ID and ends it with the
  // command panel's output button; returns the shell's result.
  int ChooseInBrowser(const char* partsid) {
    krtest::MessageBoxCatcher boxes;
    bool clicked = false;
    krtest::DialogDriver driver([&](HWND shell) {
      HWND output = zwtest::FindControl(shell, KRRES_C_CMD_OUTPUT, "Button");
      if (!output) {
        PostMessageA(shell, WM_CLOSE, 0, 0);
        return;
      }
      clicked = true;
      PostMessageA(GetParent(output), WM_COMMAND, MAKEWPARAM(KRRES_C_CMD_OUTPUT, BN_CLICKED),
                   reinterpret_cast<LPARAM>(output));
    });
    char buffer[1024] = {};
    std::strncpy(buffer, partsid, sizeof buffer - 1);
    // The plug-in's edition without its online-only bit: the sample catalog
    // is local.
    const int result = BoundBxrCreateKestrel(owner_.hwnd(), krzw::kBrowserAppCode & ~0x10, buffer);
    krtest::PumpMessages();
    EXPECT_TRUE(clicked) << "the shell has no output button";
    for (const auto& box : boxes.boxes()) ADD_FAILURE() << "message box: " << box.text;
    return result;
  }

  krtest::TempDir app_, db_;
  HMODULE layer_ = nullptr;
  krtest::ParentRecorder owner_;
  layertest::MemoryRegistry registry_;
};

TEST_F(PlacementThroughBrowser, BoltChosenInTheBrowserMatchesTheGoldenDrawing) {
  ASSERT_EQ(ChooseInBrowser("CATID=4\tDTID=3\t"), 2);
  // The browser drew the bolt's third row: its elements are in the core.
  ASSERT_GT(Boundbxr_geteledata_count(), 0);
  EXPECT_EQ(Boundbxr_CurrentPartsIndex(1, 0), 2);
  char class_name[1024] = {}, partsid[1024] = {};
  ASSERT_GT(BoundbxrGetClassName(class_name, sizeof class_name), 0);
  ASSERT_GT(BoundbxrGetCurPartsID(partsid, sizeof partsid), 0);
  EXPECT_NE(std::string(partsid).find("CATID=4\t"), std::string::npos) << partsid;
  // The class is the catalog item directly above the maker, as the core's
  // catalog database gives its title.
  using CatInfoByID = CatInfo* (*)(int, CatInfo*);
  const auto by_id = reinterpret_cast<CatInfoByID>(zwtest::ExportOf(GetModuleHandleA("bxrbase.dll"), "bxrGetCatInfoByCatID"));
  ASSERT_NE(by_id, nullptr);
  CatInfo above;
  ASSERT_NE(by_id(kAboveTheMaker, &above), nullptr);
  EXPECT_EQ(std::string(class_name), std::string(above.TITLE, strnlen(above.TITLE, sizeof above.TITLE)));

  PlacePartGeometry(zwtest::FixedPlacementOptions());
  const std::string dump = zrxhost::DumpDrawing();
  // The record holds what the browser answers.
  EXPECT_EQ(count(dump, std::string("1=\"CLASSN=") + class_name + "\""), 1) << dump;
  EXPECT_EQ(count(dump, " XRECORD "), 1);
  EXPECT_EQ(count(dump, "KESTRELACAD_GROUP #"), 1);
  EXPECT_EQ(dump.rfind("model space:\n  #19 POINT (200,100,0)\n    layer=0 color=5 ", 0), 0u) << dump;
  const std::string golden_path = std::string(KR_TEST_DATA_DIR) + "/placement_hexbolt_browser.txt";
  const std::vector<unsigned char> golden = krtest::read_file(golden_path);
  krtest::write_file(std::string(std::getenv("KR_BUILD_DIR")) + "/artifacts/zwcad_placement_hexbolt_browser.txt",
                     dump);
  EXPECT_EQ(dump, std::string(golden.begin(), golden.end()))
      << "placed drawing: KR_BUILD_DIR/artifacts/zwcad_placement_hexbolt_browser.txt";
}

}  // namespace
