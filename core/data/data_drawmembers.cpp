// The drawing program and the element store of a draw data. Their records
// are made and released here only, so that the draw data list does not
// depend on their inner records.
#include <cstdlib>

#include "bxrdata_internal.h"
#include "programs/bxrprg.h"

bool bxrDrawDataMembers_New(DrawData* dd) {
  dd->program = static_cast<bxrprg*>(std::calloc(1, sizeof(bxrprg)));
  dd->elements = static_cast<EleData*>(std::calloc(1, sizeof(EleData)));
  if (!dd->program || !dd->elements) {
    std::free(dd->program);
    std::free(dd->elements);
    dd->program = nullptr;
    dd->elements = nullptr;
    return false;
  }
  bxrprg_ini(dd->program);
  bxrEleDataIni(dd->elements);
  return true;
}

void bxrDrawDataMembers_Free(DrawData* dd) {
  if (dd->program) {
    bxrprg_free(dd->program);
    std::free(dd->program);
  }
  if (dd->elements) {
    bxrEleDataFree(dd->elements);
    std::free(dd->elements);
  }
  dd->program = nullptr;
  dd->elements = nullptr;
}
