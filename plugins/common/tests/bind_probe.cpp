// Test helper: a host program with the binding built in, which binds the
// core base library for its own module as a plug-in does for its module.
// Exits with 1 when the library was bound, 0 when not. The tests copy it
// into a folder of its own and start it in another folder.
#include <windows.h>

#include "core_binding.h"

int main() {
  const int bound = BindBxrBaseLibrary(GetModuleHandleA(nullptr));
  UnbindBxrBaseLibrary();
  return bound;
}
