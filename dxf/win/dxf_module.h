// Windows pieces shared by the library's windows and entries: its own module
// instance and the wait and arrow cursors.
#pragma once

#include <windows.h>

namespace krdxf {

// The module that holds this code (the DLL, or a test program that links it).
HINSTANCE DxfModule();

}  // namespace krdxf
