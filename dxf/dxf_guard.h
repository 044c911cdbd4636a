// Exports of the library run their body through Guarded: no C++ exception
// leaves the library; an exception gives the failure result 0.
#pragma once

namespace krdxf {

template <typename F>
int Guarded(F body) {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

}  // namespace krdxf
