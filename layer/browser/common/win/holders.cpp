// The exported setters of the host window and the module instance.
#include "browser_services.h"
#include "layer_internal.h"

extern "C" {

HWND setBxrParentDialog(HWND host) { return krbrowser::HostWindow().SetHandle(host); }

HINSTANCE setBxrhInstance(HINSTANCE instance) {
  // The language resource library is looked for beside the same module.
  krlayer::SetResModuleHolder(instance);
  return krbrowser::ModuleInstance().SetHandle(instance);
}

}  // extern "C"
