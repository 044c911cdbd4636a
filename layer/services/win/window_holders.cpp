// The process-wide holders of the application windows, module instance,
// creation mode and busy flag.
#include "../window_holders.h"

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
