// Process-wide settings of bxrbase: application type and code, rights,
// section key, current view and data index, the catalog database location
// and status, and the host's data-file callback. One instance per process,
// shared by every module that loads the library; no locks (UI thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include "bxrbase/settings.h"

extern "C" {
// The record through which the core asks the host for the data file, maker
// name and product name of a catalog ID. The host fills it.
struct BxrDatFileRequest {
  int32_t catid;           // input
  char datfile[1024];      // output; empty when the host knows no file
  char section[1024];      // input: the section the core will read
  char maker[180];         // output
  char product[900];       // output
};
static_assert(sizeof(BxrDatFileRequest) == 3132);
static_assert(offsetof(BxrDatFileRequest, datfile) == 4 &&
              offsetof(BxrDatFileRequest, section) == 1028 &&
              offsetof(BxrDatFileRequest, maker) == 2052 &&
              offsetof(BxrDatFileRequest, product) == 2232);

}  // extern "C"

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
