// Without the platform's library loader the libraries come from a loader
// that the caller installs (tests bind tables of their own functions).
#include "core_binding.h"

namespace krbind {

namespace {
NativeLoader g_loader = nullptr;
}  // namespace

void SetNativeLoader(NativeLoader loader) { g_loader = loader; }

}  // namespace krbind

int BindBxrBaseLibrary(void* module_instance) {
  krbind::Unbind(krbind::kBase);
  return krbind::g_loader ? krbind::g_loader(krbind::kBase, module_instance) : 0;
}

int BindBxrLayerLibrary(void* module_instance) {
  krbind::Unbind(krbind::kLayer);
  return krbind::g_loader ? krbind::g_loader(krbind::kLayer, module_instance) : 0;
}
