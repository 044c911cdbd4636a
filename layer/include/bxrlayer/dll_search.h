// The library search of a program, narrowed at its start: a library loaded
// by name comes only from the program's folder or the system folder, never
// from the current folder (a document's, chosen by whoever opened it) or a
// folder on the search path.
#pragma once

#include <windows.h>

inline void KrNarrowLibrarySearch() {
  // SetDefaultDllDirectories is missing from Windows 7 without its update:
  // looked up rather than imported, so the program still starts there, where
  // an empty DLL directory at least takes the current folder out.
  using SetDefaultFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto set_default = kernel ? reinterpret_cast<SetDefaultFn>(reinterpret_cast<void*>(
                                  GetProcAddress(kernel, "SetDefaultDllDirectories")))
                            : nullptr;
  if (set_default) set_default(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryA("");
}
