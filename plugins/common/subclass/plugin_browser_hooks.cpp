// The compiled-in control subclass of the plug-ins calls back only the tool
// tips of the catalog browser, which are compiled in beside it; a plug-in has
// no other browser window.
#include "krlayer_subclass/tool_tips.h"

namespace krsvc {

const ToolTipHooks& ToolTips() {
  static const ToolTipHooks hooks = {krbrowser::OpenCtlToolTip, bxrDestroyCtlToolTip,
                                     bxrTrackCtlToolTip, bxrGetCtlToolTipText};
  return hooks;
}

}  // namespace krsvc
