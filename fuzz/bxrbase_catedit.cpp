// fuzz-runs: 2000
// The tree edits read and rewrite catalog files that may come from anywhere:
// lay any bytes down as a .tdm/.tdi pair and run every edit over them. Every
// edit must end (no endless chain or walk) without touching memory it does
// not own (input laid out as fuzz_catalog.h describes).
#include <cstddef>
#include <cstdint>

#include "fuzz_catalog.h"
#include "catalog/bxrcatinfo.h"

namespace {

void moved(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!krfuzz::put_catalog(data, size)) return 0;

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
