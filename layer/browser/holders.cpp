// The process-wide holders of the catalog browser's windows, module
// instance, creation mode and busy flag.
#include "browser_services.h"
#include "layer_internal.h"

namespace krbrowser {

#define KR_HOLDER(Type, name) \
  Type& name() {              \
    static Type holder;       \
    return holder;            \
  }
KR_HOLDER(BXR_DIALOG_PROPERTY, MainDialog)
KR_HOLDER(BXR_DIALOG_PROPERTY, HostWindow)
KR_HOLDER(BXR_DIALOG_PROPERTY, OwnerWindow)
KR_HOLDER(BXR_DIALOG_PROPERTY, MenuHost)
KR_HOLDER(BXR_DIALOG_PROPERTY, CommandPanel)
KR_HOLDER(BXR_DIALOG_PROPERTY, CatalogDialog)
KR_HOLDER(BXR_DIALOG_PROPERTY, DataList)
KR_HOLDER(BXR_DIALOG_PROPERTY, DataListGrid)
KR_HOLDER(BXR_DIALOG_PROPERTY, ViewContainer)
KR_HOLDER(BXR_DIALOG_PROPERTY, CurrentDrawView)
KR_HOLDER(BXRHINSTANCE, ModuleInstance)
KR_HOLDER(BXR_PROPERTY, CreationMode)
KR_HOLDER(BXR_PROPERTY, Busy)
#undef KR_HOLDER

}  // namespace krbrowser

extern "C" {

HWND setBxrParentDialog(HWND host) { return krbrowser::HostWindow().SetHandle(host); }

HINSTANCE setBxrhInstance(HINSTANCE instance) {
  // The language resource library is looked for beside the same module.
  krlayer::SetResModuleHolder(instance);
  return krbrowser::ModuleInstance().SetHandle(instance);
}

}  // extern "C"
