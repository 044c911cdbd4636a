// A family of the packed sample catalog loaded into the core's current
// context with one of its rows chosen, so that what the layer reports of the
// current part (model name, parts row) comes from the core itself.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bxrbase/context.h"
#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "bxrbase/data.h"
#include "kr_test_util.h"

namespace layertest {

constexpr int kSampleHexBolts = 4;  // the catalog item of the ISO 4017 bolts
constexpr int kSampleBearings = 11;  // the catalog item of the 62-series bearings

class SamplePart {
 public:
  SamplePart() = default;
  SamplePart(const SamplePart&) = delete;
  SamplePart& operator=(const SamplePart&) = delete;
  ~SamplePart() {
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
  }

  // Reads the family's parts data and makes `row` the current row.
  ::testing::AssertionResult Load(int cat_id, int row) {
    bxrbase_setmbcp(932);
    bxrSetDataBaseStatus(0);
    std::string catalog = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
    catalog.pop_back();  // the trailing folder mark
    bxrSetDataBasePath(catalog.c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
    CatInfo info;
    if (!bxrGetCatInfoByCatID(cat_id, &info))
      return ::testing::AssertionFailure() << "the sample catalog is not packed";
    char path[1024];
    if (bxrGetDatFileName(1, &info, path, sizeof path) <= 0)
      return ::testing::AssertionFailure() << "no data file for catalog ID " << cat_id;
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    if (bxr_getdatafromfile(path, "BXRDATA", cat_id) != 1)
      return ::testing::AssertionFailure() << "cannot read " << path;
    if (row < 0 || row >= bxr_getdata_count())
      return ::testing::AssertionFailure() << "no row " << row;
    bxr_CreateNewDrawData(0x5A, row, 0);
    return ::testing::AssertionSuccess();
  }

  // Leaves the core without parts data (and so without a model name).
  static void Unload() {
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
  }

  // The model name of the current row, as the core makes it.
  static std::string ModelName() {
    char name[kBxrModelNameSize] = {};
    bxrGetPartsModelName(name, sizeof name);
    return name;
  }
};

}  // namespace layertest
