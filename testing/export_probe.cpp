// Loads the core library the way its callers do (LoadLibrary on Windows,
// dlopen natively) and looks up every name of the core's export list; the
// names that the CAD plug-ins bind at run time are marked. Prints each
// missing name and the count; exits 1 when any is missing.
//   export_probe [library]
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

struct Name {
  const char* name;
  bool plugin;  // bound by the CAD plug-ins
};

// Generated from the export lists: { "name", plugin },
const Name kNames[] = {
#include "core_export_names.inc"
};

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  const char* path = argc > 1 ? argv[1] : "bxrbase.dll";
  HMODULE lib = LoadLibraryA(path);
  auto lookup = [&](const char* n) { return GetProcAddress(lib, n) != nullptr; };
#else
  const char* path = argc > 1 ? argv[1] : "libbxrbase.so";
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  auto lookup = [&](const char* n) { return dlsym(lib, n) != nullptr; };
#endif
  if (!lib) {
    std::printf("cannot load %s\n", path);
    return 1;
  }
  int missing = 0;
  int plugin = 0;
  int pluginMissing = 0;
  for (const Name& n : kNames) {
    if (n.plugin) ++plugin;
    if (lookup(n.name)) continue;
    ++missing;
    if (n.plugin) ++pluginMissing;
    std::printf("missing: %s%s\n", n.name, n.plugin ? " (plug-in)" : "");
  }
  std::printf("%d names looked up, %d of them bound by the plug-ins: %d missing (%d plug-in)\n",
              static_cast<int>(sizeof kNames / sizeof kNames[0]), plugin, missing, pluginMissing);
  return missing == 0 ? 0 : 1;
}
