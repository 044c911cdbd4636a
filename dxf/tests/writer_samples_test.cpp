// Every row and view (0, 1 and all views side by side) of every family of the
// packed sample catalog, written by the library's export with titles; the
// files and their expectations go to <build>/dxf-out/samples for ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "dxf_fixture.h"
#include "dxf_test_host.h"
#include "dxf_writer.h"

namespace {

constexpr int kFamilies[] = {4, 9, 10, 11, 12};  // catalog IDs of the sample items
constexpr const char* kMaker = "JIS/ISO standard parts";

class SampleCatalogDxf : public ::testing::Test {
 protected:
  // The sample catalog is read with code page 932 from the packed data folder; pop_back removes
  // the last character of the path data_path gives for an empty name.
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
    bxrSetDataBaseStatus(0);
    std::string folder = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
    folder.pop_back();
    bxrSetDataBasePath(folder.c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
  }
  // Clearing the path and the catalog file name keeps later tests from reading the sample catalog.
  void TearDown() override {
    bxr_currentdb_free();
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
  }
  int zero_ = 0;
  dxftest::HostScope host_;
};

TEST_F(SampleCatalogDxf, EveryRowAndViewIsWrittenWithItsTitles) {
  ASSERT_NE(dxftest::LibraryWriter(), nullptr);
  const std::string out = dxftest::OutputFolder("samples");
  int files = 0, expected = 0;
  for (int catid : kFamilies) {
    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(catid, &info), nullptr) << "the sample catalog is not packed";
    char path[1024] = {};
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    // Each family's data is read into a fresh current database, so rows from earlier families are
    // not counted.
    bxr_currentdb_free();
    bxr_currentdb_ini(dxftest::kDrawID);
    ASSERT_EQ(bxr_getdatafromfile(path, "BXRDATA", catid), 1) << path;
    bxr_setMakerNameFromData(kMaker);
    bxr_setHinnMeiFromData(info.TITLE);
    const int rows = bxr_getdata_count();
    ASSERT_GT(rows, 0);
    // Each row is written in three views: 0, 1 and 8.
    expected += 3 * rows;
    for (int row = 0; row < rows; ++row) {
      for (int view : {0, 1, 8}) {
        ASSERT_EQ(bxr_CreateNewDrawData(dxftest::kDrawID, row, view), 1);
        ASSERT_EQ(bxrGetPRGData(dxftest::kDrawID, row, view, 0.0, 0, path), 1)
            << catid << " row " << row << " view " << view;
        DrawData* dd = bxrGetCurrentDB()->currentDraw;
        ASSERT_NE(dd, nullptr);
        ASSERT_GT(bxrgeteledata_count(dd->elements), 0);
        const std::string name =
            out + std::to_string(catid) + "_" + std::to_string(row) + "_" + std::to_string(view);
        ASSERT_EQ(dxftest::LibraryWriter()((name + ".dxf").c_str(), 1, dxftest::kDrawID), 1) << name;
        char model[1200] = {};
        ASSERT_GT(bxrGetPartsModelName(model, sizeof model), 0);
        // The second title is the first 6 characters of kModelTitleFormat followed by the model
        // name.
        const std::vector<std::string> titles = {
            std::string(kMaker) + " / " + info.TITLE,
            std::string(dxftest::kModelTitleFormat, 6) + model};
        ASSERT_TRUE(krtest::write_file(name + ".expect", dxftest::Expectation(dd, titles)));
        ++files;
      }
    }
  }
  EXPECT_EQ(files, expected);
  // 144 files is 3 views times 48 rows.
  EXPECT_EQ(files, 144);  // 48 rows in the five families
}

}  // namespace
