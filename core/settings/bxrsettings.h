// Process-wide settings of bxrbase: application type and code, rights,
// section key, current view and data index, the catalog database location
// and status, and the host's data-file callback. One instance per process,
// shared by every module that loads the library; no locks (UI thread).
#pragma once

#include <cstdint>
#include "bxrbase/settings_records.h"

namespace bxr {

// Size of the path buffers of the settings (with the terminator).
constexpr int kPathSize = 1024;

// Clears the request apart from its inputs (catalog ID and section name)
// and asks the host's callback to fill it. Without a callback the outputs
// stay empty. Returns true when the host named a data file.
bool request_datfile(BxrDatFileRequest* request, int32_t catid, const char* section);

// The current calendar time in seconds since 1970 as a 64-bit value.
int64_t current_time64();

// Clears every value back to its state at load (for tests).
void reset_settings_for_test();

}  // namespace bxr
