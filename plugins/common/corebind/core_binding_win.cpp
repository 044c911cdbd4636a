// Loading the core libraries for the binding: from the plug-in module's own
// folder with the altered search path, else by the bare name.
#include <windows.h>

#include <cstring>

#include "bxrstr.h"
#include "core_binding.h"

namespace {

constexpr int kPathSize = 256;

void* resolve(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void release(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

HMODULE load(void* instance, const char* file) {
  char path[kPathSize] = {};
  HMODULE module = nullptr;
  const DWORD n = GetModuleFileNameA(static_cast<HMODULE>(instance), path, kPathSize);
  if (n > 0 && n < static_cast<DWORD>(kPathSize)) {
    char* cut = nullptr;
    // The last backslash that is not the trail byte of a double-byte character.
    for (char* p = path; *p; p += (bxrIsTwoByteChar(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1)
      if (*p == '\\') cut = p;
    if (cut) cut[1] = 0;
    const int len = static_cast<int>(std::strlen(path));
    if (bxrAddDirMark(path, kPathSize) && std::strlen(path) + std::strlen(file) < kPathSize &&
        len > 0) {
      std::strcat(path, file);
      module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  }
  if (!module) module = LoadLibraryExA(file, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return module;
}

int bind(krbind::Library lib, void* instance, const char* file) {
  krbind::Unbind(lib);
  if (const krbind::LoaderOverride loader = krbind::CurrentLoaderOverride())
    return loader(lib, instance);
  HMODULE module = load(instance, file);
  if (!module) return 0;
  return krbind::BindModule(lib, module, resolve, release);
}

}  // namespace

int BindBxrBaseLibrary(void* module_instance) {
  return bind(krbind::kBase, module_instance, "bxrbase.dll");
}

int BindBxrLayerLibrary(void* module_instance) {
  return bind(krbind::kLayer, module_instance, "bxrlayer.dll");
}
