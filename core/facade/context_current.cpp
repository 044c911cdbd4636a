// The process-wide default data context, the current-context pointer, the
// switch between a context and its child contexts, and the life cycle of the
// current context.
#include <cstring>

#include "bxrcontext.h"
#include "bxrdata_internal.h"
#include "bxrfacade.h"

namespace {

bxrcurrentdb g_default = {};
bxrcurrentdb* g_current = &g_default;

}  // namespace

namespace bxr {

void set_current_db(bxrcurrentdb* db) { g_current = db ? db : &g_default; }

void on_context_released(bxrcurrentdb* db) {
  // The pointer never keeps designating a released context: whatever frees
  // the current context (its parent's reload, a child deletion, a free of
  // the default context's children) puts the default context back.
  if (db && db == g_current) g_current = &g_default;
}

DrawData* current_draw() { return g_current->currentDraw; }

EleData* current_store() {
  return bxrCheckCurrentEleData(g_current) ? g_current->currentDraw->elements : nullptr;
}

}  // namespace bxr

extern "C" {

bxrcurrentdb* bxrGetCurrentDB(void) { return g_current; }

bxrcurrentdb* bxrGetDefaultCurrentDB(void) { return &g_default; }

int bxrSetActiveDB(int dataID) {
  bxrcurrentdb* from = g_current;
  g_current = &g_default;
  if (dataID == 0) return g_default.key;
  bxrcurrentdb* child = bxrgetchilddb(from, dataID);
  if (!child) return 0;
  g_current = child;
  return child->key;
}

void bxr_currentdb_ini(uint64_t firstDrawID) { bxrcurrentdbini(firstDrawID, g_current); }

void bxr_currentdb_free(void) { bxrcurrentdbfree(g_current); }

}  // extern "C"
