// The fixture of the output by dialog under Wine: a bearing of the packed
// sample catalog as the current part, with all views of its row drawn into
// the browser's draw data as the current drawing; an empty settings store; an
// owner window; a target folder; the core's own drawing of the row turned
// and mirrored, as the expectation the independent checker compares with.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "dxf_fixture.h"
#include "dxf_settings.h"
#include "dxf_store_fixture.h"
#include "dxf_test_host.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

namespace dxftest {

// The library's part of a common save dialog.
inline HWND HookOf(HWND common) {
  for (HWND c = GetWindow(common, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, KRRES_C_DXF_MIRROR_X)) return c;
  return nullptr;
}

class OutputTest : public PresetStore {
 protected:
  static constexpr int kBearings = 11;  // catalog ID of the 62-series bearings
  static constexpr int kRow = 1;
  static constexpr uint64_t kMainView = 0x6100;  // the browser's draw data
  static constexpr uint64_t kReference = 0x6200;
  static constexpr const char* kMaker = "JIS/ISO standard parts";

  void SetUp() override {
    PresetStore::SetUp();
    ForgetBrowserChoice();
    BxrgEditRight(&zero_);
    krdxf::LoadDxfDefaults();
    LoadPart();
  }
  void TearDown() override {
    BxrgEditRight(&zero_);
    krdxf::LoadDxfDefaults();
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
    ForgetBrowserChoice();
    PresetStore::TearDown();
  }

  void LoadPart() {
    bxrbase_setmbcp(932);
    bxrSetDataBaseStatus(0);
    std::string catalog = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
    catalog.pop_back();
    bxrSetDataBasePath(catalog.c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(kBearings, &info), nullptr) << "the sample catalog is not packed";
    char path[1024] = {};
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", kBearings), 1) << path;
    bxr_setMakerNameFromData(kMaker);
    bxr_setHinnMeiFromData(info.TITLE);
    product_ = info.TITLE;
    bxr_CurrentPartsIndex(0, kRow);
    ASSERT_EQ(Draw(kMainView, 0.0, 0), 1);
    char model[1200] = {};
    ASSERT_GT(bxrGetPartsModelName(model, sizeof model), 0);
    model_ = model;
  }

  // Draws all views of the row into draw data `id`, which ends current.
  static int Draw(uint64_t id, double angle, int mirror) {
    char program[1024] = {};
    bxr_GetPrgFileName(program, nullptr);
    if (bxr_CreateNewDrawData(id, kRow, 8) != 1) return 0;
    return bxrGetPRGData(id, kRow, 8, angle, mirror, program);
  }

  // What a file of the row drawn by the core with this angle and mirror
  // holds; the browser's drawing is current again afterwards.
  std::string Reference(double angle, int mirror) {
    std::string expectation = "<not drawn>";
    if (Draw(kReference, angle, mirror) == 1)
      expectation = Expectation(bxrGetCurrentDB()->currentDraw, Titles());
    bxrgDelDrawDataByID(kReference);
    bxrgSetCurrentDrawDataByID(kMainView);
    return expectation;
  }
  std::string Current() { return Expectation(bxrGetCurrentDB()->currentDraw, Titles()); }

  // An expectation without the group names: a drawing's common-attribute
  // codes are stamped anew each time it is drawn.
  static std::string Shape(std::string expectation) {
    for (size_t at = expectation.find("GROUP KR"); at != std::string::npos;
         at = expectation.find("GROUP KR", at + 1)) {
      const size_t end = expectation.find(' ', at + 8);
      expectation.replace(at + 8, end - (at + 8), "#");
    }
    return expectation;
  }

  std::vector<std::string> Titles() const {
    return {std::string(kMaker) + " / " + product_, std::string(kModelTitleFormat, 6) + model_};
  }
  const std::string& Model() const { return model_; }

  // Leaves a written file with its expectation for the independent checker.
  static void Keep(const std::string& file, const std::string& name, const std::string& expectation) {
    static const std::string folder = OutputFolder("output");
    const std::vector<unsigned char> bytes = krtest::read_file(file);
    ASSERT_FALSE(bytes.empty()) << file;
    ASSERT_TRUE(krtest::write_file(folder + name + ".dxf", bytes));
    ASSERT_TRUE(krtest::write_file(folder + name + ".expect", expectation));
  }

  static void ForgetBrowserChoice() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Brixane Co Ltd\\Kestrel\\SELSET");
  }

  int zero_ = 0;
  std::string model_, product_;
  HostScope host_;
  krtest::ParentRecorder owner_;
  krtest::TempDir target_;
};

}  // namespace dxftest
