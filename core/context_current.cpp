// The process-wide default data context and the current-context pointer.
#include "bxrcontext.h"
#include "bxrdata_internal.h"

namespace {

bxrcurrentdb g_default = {};
bxrcurrentdb* g_current = &g_default;

}  // namespace

namespace bxr {

void set_current_db(bxrcurrentdb* db) { g_current = db ? db : &g_default; }

}  // namespace bxr

extern "C" {

bxrcurrentdb* bxrGetCurrentDB(void) { return g_current; }

bxrcurrentdb* bxrGetDefaultCurrentDB(void) { return &g_default; }

}  // extern "C"

extern "C" {

// The current parts row of the current data: returned; with flag 0 the given
// row is stored first.
int bxr_CurrentPartsIndex(int flag, int row) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (flag == 0) db->data.currentRow = row;
  return db->data.currentRow;
}

// Reads a 3D info list file into the current data.
int bxr_get3ddatainfolistfromfile(const char* path) {
  return bxrdata_Read3DInfo(&bxrGetCurrentDB()->data, path);
}

// The ID of a parts row of the current data.
int bxr_GetPartsID(int row) { return bxrGetPartsID(&bxrGetCurrentDB()->data, row); }

}  // extern "C"
