// The text of a list view's cell, shared by the application layer's windows
// and the parts list program (a static library that each links; the layer
// does not export it).
#pragma once

#include <windows.h>

#include <string>

namespace krbrowser {
// The text of a cell, at most 1023 bytes.
std::string ListItemText(HWND list, int item, int column);
}  // namespace krbrowser
