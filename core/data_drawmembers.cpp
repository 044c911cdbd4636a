// The drawing program and the element store of a draw data. Their records
// are made and released here only, so that the draw data list does not
// depend on them. Until the program reader and the element store join the
// library, a draw data is made without them (both pointers stay null, which
// every program and element check reports as "none").
#include "bxrdata_internal.h"

bool bxrDrawDataMembers_New(DrawData* dd) {
  dd->program = nullptr;
  dd->elements = nullptr;
  return true;
}

void bxrDrawDataMembers_Free(DrawData* dd) {
  dd->program = nullptr;
  dd->elements = nullptr;
}
