// The record through which the core asks its host for a catalog's data file.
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
