// Points the core at the sample catalog packed by the build, and back.
#pragma once

#include <string>

#include "core_api.h"
#include "kr_test_util.h"

namespace layertest {

inline void UsePackedCatalog() {
  bxrbase_setmbcp(932);
  bxrSetDataBaseStatus(0);
  std::string folder = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
  folder.pop_back();  // the trailing "/"
  bxrSetDataBasePath(folder.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
}

inline void ForgetPackedCatalog() {
  bxrSetDataBasePath("");
  bxrSetDataBaseCatfileName("");
}

}  // namespace layertest
