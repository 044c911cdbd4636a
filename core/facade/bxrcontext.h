// The process-wide data context: a default context inside the library and
// the pointer to the context that the current-context functions act on. The
// pointer designates the default context at load and never designates
// nothing. No locks (UI thread).
#pragma once

#include "bxrdata.h"
#include "bxrbase/context.h"

namespace bxr {

// Makes a context current; null makes the default context current.
void set_current_db(bxrcurrentdb* db);

// Called by the context free operation: when the released context is the
// current one, the default context becomes current.
void on_context_released(bxrcurrentdb* db);

}  // namespace bxr
