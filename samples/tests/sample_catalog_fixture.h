// The fixture of the tests that open the catalog packed by the build.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bxrsettings.h"
#include "bxrstr.h"
#include "kr_test_util.h"

namespace sampletest {

// Points the core at the packed sample catalog for one test.
class PackedCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    bxrSetDataBaseStatus(0);
    std::string folder = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
    folder.pop_back();  // the trailing "/"
    bxrSetDataBasePath(folder.c_str());
    bxrSetDataBaseCatfileName("kestrel.tdm");
  }
  void TearDown() override {
    bxrSetDataBasePath("");
    bxrSetDataBaseCatfileName("");
  }
};

}  // namespace sampletest
