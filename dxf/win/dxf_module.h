// Windows pieces shared by the library's windows and entries: its own module
// instance, the wait and arrow cursors, and the key of a draw view's data.
#pragma once

#include <windows.h>

#include <cstdint>

namespace krdxf {

// The module that holds this code (the DLL, or a test program that links it).
HINSTANCE DxfModule();

// The browser keys a draw view's data by the view's window handle.
inline uint64_t DrawDataId(HWND view) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view)); }

}  // namespace krdxf
