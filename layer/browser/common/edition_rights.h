// The edition's rights from the host's application code.
#pragma once

#include "bxrlayer/main_window.h"

namespace krbrowser {

struct EditionRights {
  int edit = 0;    // bit 0x1: catalog and data editing off; 0x2: DXF output off
  int out = 0;     // out-data right, 0 or 1
  int access = 1;  // parts access right
  bool operator==(const EditionRights&) const = default;
};

// The rights an application code gives; `accr` is the main ini's SET/ACCR
// (null when missing), read only for code bit 0x1000000.
EditionRights RightsFromCode(int code, const char* accr);

}  // namespace krbrowser

