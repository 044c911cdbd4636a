// The tree edits read and rewrite catalog files that may come from anywhere:
// lay any bytes down as a .tdm/.tdi pair and run every edit over them. Every
// edit must end (no endless chain or walk) without touching memory it does
// not own. Input: a 32-bit little-endian length of the .tdm part, the .tdm
// bytes, then the .tdi bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bxrsettings.h"
#include "bxrstr.h"
#include "catalog/bxrcatinfo.h"

namespace {

std::string folder() {
  static std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("fuzz-catedit-" + std::to_string(::getpid()));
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

void moved(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t tdm = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<size_t>(data[3]) << 24);
  data += 4;
  size -= 4;
  if (tdm > size) tdm = size;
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

  for (int mode = 1; mode <= 3; ++mode) {
    BxrAddCatInfo_ByCatID(mode, mode, "\x98\x5a x", 0x02, 0);
    BxrMoveCatInfo_ByCatID(mode, mode, 4 - mode);
  }
  BxrCatInfo_DelAllChildByCatID(2);
  BxrCatInfo_SetAllChildCatAccessRightByCatID(1, 2, -1);
  BxrCatInfo_SetAllChildDisplayStatusByCatID(1, 0);
  BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(2, 7);
  BxrCatInfo_RepairDeletedAllChildByCatID(2);
  BxrCatInfo_MoveDataFileByCatID(3, moved, 9);
  bxrSetCatInfoExist3DPartsParaDataState(3);
  bxrSetCatInfoExist3DPartsNoParaDataState(4);
  return 0;
}
