// Loading the core libraries for the binding: from the plug-in module's own
// folder, else from the host program's, each by its full path with the
// altered search path.
#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "bxrbase/strings.h"
#include "core_binding.h"

namespace {

constexpr int kPathSize = 256;

void* resolve(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void release(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

// The full path of a file in the folder of a module (null: the program);
// false when the path does not fit.
bool path_beside(HMODULE module, const char* file, char* path) {
  const DWORD n = GetModuleFileNameA(module, path, kPathSize);
  if (n == 0 || n >= static_cast<DWORD>(kPathSize)) return false;
  char* cut = nullptr;
  // The last backslash that is not the trail byte of a double-byte character.
  for (char* p = path; *p; p += (bxrIsTwoByteChar(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1)
    if (*p == '\\') cut = p;
  if (!cut) return false;
  cut[1] = 0;
  if (std::strlen(path) + std::strlen(file) >= kPathSize) return false;
  std::strcat(path, file);
  return true;
}

// The library from the plug-in's folder, else from the folder of the host
// program; never by its bare name, which would let the current folder (the
// drawing's, inside a CAD program) or the search path supply it.
HMODULE load(void* instance, const char* file) {
  for (HMODULE owner : {static_cast<HMODULE>(instance), static_cast<HMODULE>(nullptr)}) {
    char path[kPathSize] = {};
    if (!path_beside(owner, file, path)) continue;
    if (HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return module;
  }
  return nullptr;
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
