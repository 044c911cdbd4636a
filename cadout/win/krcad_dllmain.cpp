// Entry of krcad.dll: keeps its own module, the fallback template module of
// the CAD type selection dialog.
#include <windows.h>

#include "krcad_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    krcad::SetModule(module);
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}
