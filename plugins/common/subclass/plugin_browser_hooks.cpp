// The compiled-in control subclass of the plug-ins calls back only the tool
// tips of the catalog browser, which are compiled in beside it; a plug-in has
// no other browser window, so the other entries stay empty.
#include "browser_hooks.h"

#include "browser_services.h"

namespace krsvc {

const BrowserHooks& Browser() {
  static const BrowserHooks hooks = [] {
    BrowserHooks h = {};
    h.tips = {krbrowser::OpenCtlToolTip, bxrDestroyCtlToolTip, bxrTrackCtlToolTip, bxrGetCtlToolTipText};
    return h;
  }();
  return hooks;
}

}  // namespace krsvc
