// The functions on the process-wide current data context: each takes the
// current context (bxrGetCurrentDB, bxrcontext.h) or its parts data, current
// draw data, current data, element store or program in place of the explicit
// argument of the operation it wraps, checks what it needs, and passes the
// other arguments on unchanged. The browser, the editors, the exchange
// libraries, the 3D library and the CAD plug-ins call these.
//
// Checks: "draw data" wrappers return 0 (or null) without a current draw
// data; "store" wrappers return 0 without its element store, unless noted.
#pragma once

#include <cstdint>

#include "bxrcontext.h"
#include "geometry/bxrgeom.h"
#include "bxrbase/facade.h"

namespace bxr {

// Size of the wrappers' buffers that come without a size.
constexpr int kFacadeBufferSize = 1024;

// The current draw data (null without one) and its element store (null
// unless bxrCheckCurrentEleData holds).
DrawData* current_draw();
EleData* current_store();

}  // namespace bxr
