// Exports of the library run their body through Guarded: no C++ exception
// leaves the library; an exception gives the failure result 0.
#pragma once

#include "kr_guard.h"

namespace krdxf {

template <typename F>
int Guarded(F body) {
  return krport::Guard<int>(krport::NoFault, body, [] { return 0; });
}

}  // namespace krdxf
