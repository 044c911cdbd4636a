// Process-wide state of krcad and the per-call library binding.
#include "krcad_state.h"

#include "cad_platform.h"

namespace krcad {

namespace {
int g_current_id = 1;
HINSTANCE g_module = nullptr;
}  // namespace

int CurrentId() { return g_current_id; }
void SetCurrentId(int id) { g_current_id = id; }

HINSTANCE Module() { return g_module; }
void SetModule(HINSTANCE module) { g_module = module; }

LibraryFunction::LibraryFunction(const char* library, const char* function) {
  if (!library || !function) return;
  const std::string path = AppFile(library);
  if (path.empty()) return;
  library_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library_) proc_ = GetProcAddress(library_, function);
}

LibraryFunction::~LibraryFunction() {
  if (library_) FreeLibrary(library_);
}

}  // namespace krcad
