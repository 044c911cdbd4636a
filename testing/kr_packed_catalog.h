// Points the core at the sample catalog packed by the build (its folder comes
// as KR_SAMPLE_CATALOG_DIR from the test program's build), and back.
#pragma once

#include <string>

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "kr_test_util.h"

namespace krtest {

inline void UsePackedCatalog() {
  bxrbase_setmbcp(932);
  bxrSetDataBaseStatus(0);
  std::string folder = data_path(KR_SAMPLE_CATALOG_DIR, "");
  folder.pop_back();  // the trailing "/"
  bxrSetDataBasePath(folder.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
}

inline void ForgetPackedCatalog() {
  bxrSetDataBasePath("");
  bxrSetDataBaseCatfileName("");
}

}  // namespace krtest
