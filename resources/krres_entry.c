/* Entry point of the resource-only libraries: nothing to set up. */
#include <windows.h>

BOOL WINAPI KrResEntry(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)module;
  (void)reason;
  (void)reserved;
  return TRUE;
}
