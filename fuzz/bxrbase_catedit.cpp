// fuzz-runs: 2000
// The tree edits read and rewrite catalog files that may come from anywhere:
// lay any bytes down as a .tdm/.tdi pair and run every edit over them. Every
// edit must end (no endless chain or walk) without touching memory it does
// not own, and no count read from the files may make them grow beyond what
// the three additions write (input laid out as fuzz_catalog.h describes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_catalog.h"
#include "bxrbase/catalog_records.h"
#include "kr_port.h"

namespace {

void moved(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!krfuzz::put_catalog(data, size)) return 0;
  const std::string tdm = krfuzz::scratch("fuzz.tdm"), tdi = krfuzz::scratch("fuzz.tdi");
  int64_t tdm_size = 0, tdi_size = 0;
  kr_file_stat(tdm.c_str(), &tdm_size, nullptr);
  kr_file_stat(tdi.c_str(), &tdi_size, nullptr);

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
  int64_t tdm_after = 0, tdi_after = 0;
  kr_file_stat(tdm.c_str(), &tdm_after, nullptr);
  kr_file_stat(tdi.c_str(), &tdi_after, nullptr);
  // Each addition appends one record and one slot at most.
  if (tdm_after > tdm_size + 3 * 248 || tdi_after > tdi_size + 3 * 8) std::abort();
  return 0;
}
