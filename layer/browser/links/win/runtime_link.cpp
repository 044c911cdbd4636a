/*
 * Loads a library from the application folder and binds procs_ by the index of each name; Free
 * releases it and nulls every entry so Proc yields null again.
 */
#include "runtime_link.h"

#include <string>

#include "layer_settings.h"

namespace krbrowser {

int RuntimeLink::Load(const char* file, bool all_or_nothing) {
  if (module_) return 0;
  if (!file || !*file) return 0;
  char folder[256] = {};
  if (!BxrGetCurrentAppPath(folder, sizeof folder) || !folder[0]) return 0;
  std::string path = folder;
  // Adds a separator only when the folder lacks one.
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  path += file;
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return 0;
  bool all = true;
  for (size_t i = 0; i < names_.size(); ++i) {
    procs_[i] = GetProcAddress(module, names_[i]);
    all = all && procs_[i] != nullptr;
  }
  if (all_or_nothing && !all) {
    FreeLibrary(module);
    // Entries bound before the missing name would point into the freed module.
    for (auto& proc : procs_) proc = nullptr;
    return 0;
  }
  module_ = module;
  return 1;
}

void RuntimeLink::Free() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  for (auto& proc : procs_) proc = nullptr;
}

}  // namespace krbrowser
