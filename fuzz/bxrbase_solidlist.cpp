// Fuzz target: 3D program lines from the input (one per line) appended to
// an empty drawing through bxrAddPrgCmd and run, then the solid command list
// built from them, sorted, its slots initialised in list order (pattern
// counts and chains from the data), queried and freed.
#include <cstdint>
#include <string>

#include "bxrcontext.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrbase/solid_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bxrcurrentdb db{};
  bxrcurrentdbini(1, &db);
  bxr::set_current_db(&db);
  bxr_NewDrawView(5);
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (int n = 0; at < text.size() && n < 64; ++n) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    bxrAddPrgCmd(-1, line.c_str());
    at = end + 1;
  }
  bxr_SetCurrentEleData();
  KRSolid_SolidCmdList list;
  KRSolid_SolidCmdList_Init(&list);
  KRSolid_SolidCmdList_AddData(0, &list);
  KRSolid_SolidCmdList_AddData(1, &list);
  KRSolid_SolidCmdList_Sort(&list);
  for (int i = 0; i < list.count; ++i) {
    if (list.entries[i]) KRSolid_SolidInfoData_init(list.entries[i], &list, 8);
    int index = i;
    KRSolid_GetReferRootCmdID(&list, &index);
    if (list.entries[i]) {
      double out[3];
      KRSolid_GetOrig(0, list.entries[i]->prgRow, &list, out, 0);
      KRSolid_GetPSOILDID(0, list.entries[i]->prgRow, &list, list.entries[i]->resultCount - 1);
    }
  }
  int parts = 0;
  KRSolid_SolidCmdList_IsAsmParts(&list, &parts);
  KRSolid_SolidCmdList_Free(&list);
  bxrcurrentdbfree(&db);
  bxr::set_current_db(nullptr);
  return 0;
}
