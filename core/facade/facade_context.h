// The context the current-context wrappers of the facade work on.
#pragma once

#include "bxrcontext.h"

namespace bxr::facade {

inline bxrcurrentdb* db() { return bxrGetCurrentDB(); }

}  // namespace bxr::facade
