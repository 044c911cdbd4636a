// Catalog database and index files come from disk, other installations and
// downloads: lay any bytes down as a .tdm/.tdi pair and run every reader of
// the tree over them. Input: a 32-bit little-endian length of the .tdm part,
// the .tdm bytes, then the .tdi bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>

#include "bxrsettings.h"
#include "bxrstr.h"
#include "catalog/bxrcatinfo.h"
#include "catalog/catdb_internal.h"

namespace {

std::string folder() {
  static std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("fuzz-catalogdb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

void put(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

int visit(void* user, CatInfo*, int) { return ++*static_cast<int*>(user) < 64; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t tdm = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<size_t>(data[3]) << 24);
  data += 4;
  size -= 4;
  if (tdm > size) tdm = size;
  // A few dozen records reach every branch; larger files only slow the run.
  if (tdm > 248 * 40) tdm = 248 * 40;
  if (size - tdm > 8 * 48) size = tdm + 8 * 48;
  static bool once = [] {
    bxrbase_setmbcp(932);
    bxrSetDataBasePath(folder().c_str());
    bxrSetDataBaseCatfileName("fuzz.tdm");
    bxrSetDataBaseStatus(0);
    return true;
  }();
  (void)once;
  put(folder() + "/fuzz.tdm", data, tdm);
  put(folder() + "/fuzz.tdi", data + tdm, size - tdm);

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
