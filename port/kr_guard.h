// The one exception guard of the libraries: no C++ exception leaves a module
// through an export or a window procedure. `fault` runs first (the hook where
// tests plant a throwing fault; a no-op where there is none), then `body`;
// an exception from either is swallowed and `failed` gives the result.
#pragma once

namespace krport {

template <class Result, class Fault, class Body, class Failed>
Result Guard(Fault&& fault, Body&& body, Failed&& failed) noexcept {
  try {
    fault();
    return body();
  } catch (...) {
    return failed();
  }
}

// For guards without a planted fault.
inline void NoFault() noexcept {}

}  // namespace krport
