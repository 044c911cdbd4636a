// Catalog database input for fuzz targets: the bytes become a .tdm/.tdi pair
// in the scratch folder, which the process's settings name as the catalog.
// Input: a 32-bit little-endian length of the .tdm part, the .tdm bytes, then
// the .tdi bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "fuzz_files.h"

namespace krfuzz {

// Lays the input down as fuzz.tdm and fuzz.tdi; false when it is too short
// to hold the length.
inline bool put_catalog(const uint8_t* data, size_t size) {
  if (size < 4) return false;
  size_t tdm = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<size_t>(data[3]) << 24);
  data += 4;
  size -= 4;
  if (tdm > size) tdm = size;
  // A few dozen records reach every branch; larger files only slow the run.
  if (tdm > 248 * 40) tdm = 248 * 40;
  if (size - tdm > 8 * 48) size = tdm + 8 * 48;
  static bool once = [] {
    bxrbase_setmbcp(932);
    bxrSetDataBasePath(folder().c_str());
    bxrSetDataBaseCatfileName("fuzz.tdm");
    bxrSetDataBaseStatus(0);
    return true;
  }();
  (void)once;
  put(scratch("fuzz.tdm"), data, tdm);
  put(scratch("fuzz.tdi"), data + tdm, size - tdm);
  return true;
}

}  // namespace krfuzz
