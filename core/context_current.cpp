// The process-wide default data context and the current-context pointer.
#include "bxrcontext.h"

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
