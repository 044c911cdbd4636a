// Enumeration of all sizes of a part family or of a catalog subtree, and the
// counts of sizes and drawing sections that the maintenance tool's reports
// use. The records of both are part of the library's front door.
#pragma once

#include "bxrbase/enum_records.h"

// ---- Inside the library ---------------------------------------------------------

namespace bxr {

// Runs fn on a temporary context (draw data ID 1000) holding the parts data of
// the file for the catalog ID, made current for the duration; the previous
// current context is restored afterwards. Returns fn's result.
int with_temporary_context(const char* path, int catid, int (*fn)(bxrcurrentdb*, void*),
                           void* arg);

// The greatest depth reported by the size walk (process-wide).
int enum_depth();

}  // namespace bxr
