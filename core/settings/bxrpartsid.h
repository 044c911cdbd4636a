// The parts-ID string: tab-separated items "DBS=", "OLS=", "CATID=",
// "DTID=", "VIEWID=", "VIEW3DSS=", "MAKERID=" and "VAR<id>=" with their
// values, parsed into one process-wide record. No locks (UI thread).
#pragma once

#include <cstdint>
#include "bxrbase/partsid_records.h"

namespace bxr {

// Stores the loaded flag of the process-wide record and returns the old one
// (the interpreter clears it while it draws a referenced child part).
int partsid_set_load_status(int loaded);

}  // namespace bxr
