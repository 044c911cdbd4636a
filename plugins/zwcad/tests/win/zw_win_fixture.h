// Helpers of the plug-in's Windows tests: the libraries this build made and
// the resolver that looks up the exports of a loaded library.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

namespace zwtest {

// A file of the build's bin folder.
inline std::string BuiltFile(const std::string& name) {
  const char* dir = std::getenv("KR_BUILD_DIR");
  return std::string(dir ? dir : "..") + "/bin/" + name;
}

// A resolver for the binding: the export of a loaded module.
inline void* ExportOf(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

}  // namespace zwtest
