// fuzz-runs: 3000
// Catalog database and index files come from disk, other installations and
// downloads: lay any bytes down as a .tdm/.tdi pair and run every reader of
// the tree over them (input laid out as fuzz_catalog.h describes).
#include <cstddef>
#include <cstdint>

#include "fuzz_catalog.h"
#include "bxrbase/catalog_records.h"
#include "catalog/catdb_internal.h"

namespace {

int visit(void* user, CatInfo*, int) { return ++*static_cast<int*>(user) < 64; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!krfuzz::put_catalog(data, size)) return 0;

  bxrCatInfoIsExist();
  bxrIsUserCatInfo();
  bxrGetCodePageByDataBaseLangID();
  bxrGetRootCatInfoCatID();
  int visits = 0;
  BxrSearchReadCatInfo(0, 0, nullptr, 1, 0, 0, visit, &visits);
  visits = 0;
  BxrSearchReadCatInfo(1, 0, "1", 0, 0xff, 0x9000, visit, &visits);
  for (int id = 0; id <= 3; ++id) {
    CatInfo info;
    if (bxrGetCatInfoByCatID(id, &info)) {
      char buf[1024];
      bxrGetDatFileName(1, &info, buf, sizeof buf);
      bxrGetSubDirName(0, &info, buf, sizeof buf);
    }
    bxrCatInfo_NextIsExistByCatID(id, 0, 0);
    if (id == 2) bxrCatInfo_PreviousIsExistByCatID(id, 1, 0);
    bxrCatInfo_ChildIsExistByCatID(id, 0, 0);
    bxrCatInfo_GetSiblingCountByCatID(id, 1, 0);
    bxrCatInfo_GetChildCountByCatID(id, 0, 0);
    if (id < 3) bxrGetNewChildCatInfoSubDirID(id);
    if (id == 1) bxrCatInfo_ChildIsExist(id);
    BxrCatInfoList list;
    BxrCatInfoList_Init(&list);
    bxrGetParentCatInfoListByCatID(0, id, &list);
    BxrCatInfoList_Free(&list);
    bxrGetCatInfoListByCatID(id % 3 == 0 ? id * 248 : 0, id, &list);
    BxrCatInfoList_Free(&list);
  }
  visits = 0;
  BxrSearchReadCatInfo(0, 2, nullptr, 0, 0, 0, visit, &visits);
  BxrCatInfoList list;
  krGetCatInfoListByCatTitleForSpecifiedMaker(0, 0, "a", 1, 0, 0, &list, "3.mif");
  BxrCatInfoList_Free(&list);
  visits = 0;
  krSearchReadCatInfoForSpecifiedMaker(0, 0, nullptr, 1, 0, 0, visit, &visits, "2.mif");
  return 0;
}
