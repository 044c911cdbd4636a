// An extension command library without its event entry: the editor must
// free it again at once and run as without a library.
#include <windows.h>

extern "C" __declspec(dllexport) int KRExCmd_Init(HWND grid) {
  (void)grid;
  return 1;
}
