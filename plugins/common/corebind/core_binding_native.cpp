// Without the platform's library loader the libraries come from the loader
// that the caller installs (tests bind tables of their own functions).
#include "core_binding.h"

int BindBxrBaseLibrary(void* module_instance) {
  krbind::Unbind(krbind::kBase);
  const krbind::LoaderOverride loader = krbind::CurrentLoaderOverride();
  return loader ? loader(krbind::kBase, module_instance) : 0;
}

int BindBxrLayerLibrary(void* module_instance) {
  krbind::Unbind(krbind::kLayer);
  const krbind::LoaderOverride loader = krbind::CurrentLoaderOverride();
  return loader ? loader(krbind::kLayer, module_instance) : 0;
}
