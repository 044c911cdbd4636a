// What the compiled-in control subclass of the plug-ins asks of the
// application layer besides its own files: the language of its tool tips'
// font, which in a plug-in is the system's language (the layer's choice by
// catalog database and online state does not apply inside a CAD host), and
// the common controls that its tool tips need.
#include <windows.h>
#include <commctrl.h>

#include "bxrlayer/resources.h"

extern "C" {

int KRGetCurLangID(void) { return GetSystemDefaultLangID(); }

int bxrInitCommonControls(void) {
  INITCOMMONCONTROLSEX icc = {};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_WIN95_CLASSES;
  return InitCommonControlsEx(&icc) ? 1 : 0;
}

}  // extern "C"
