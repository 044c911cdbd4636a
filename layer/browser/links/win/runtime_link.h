// A library that the browser loads at run time from the application folder
// and binds by name: the data editor, the DXF library and the 3D library.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace krbrowser {

class RuntimeLink {
 public:
  explicit RuntimeLink(std::initializer_list<const char*> names) : names_(names), procs_(names.size()) {}

  // Loads `file` from the application folder (with its own folder searched
  // for its dependencies) and looks up every name; a missing name stays null,
  // or, with all_or_nothing, frees the library again. Never falls back to
  // the bare file name: without a known application folder nothing loads.
  // 1 when it loaded now; 0 when it was loaded already or did not load.
  int Load(const char* file, bool all_or_nothing = false);
  void Free();

  bool Loaded() const { return module_ != nullptr; }
  // The bound entry point of names[index], or null.
  template <typename F>
  F Proc(size_t index) const {
    return index < procs_.size() ? reinterpret_cast<F>(reinterpret_cast<void*>(procs_[index])) : nullptr;
  }

 private:
  std::vector<const char*> names_;
  std::vector<FARPROC> procs_;
  HMODULE module_ = nullptr;
};

}  // namespace krbrowser
