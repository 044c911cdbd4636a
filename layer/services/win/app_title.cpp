// The application title on the host's window: the single maker's title when
// the client serves one maker, else the edition's title with the login
// address while online when the main ini asks for it.
#include <windows.h>

#include <string>

#include "layer_edition.h"
#include "bxrlayer/requests.h"

extern "C" int bxrSetAppWindowTitle(void* window) {
  HWND hwnd = static_cast<HWND>(window);
  if (!hwnd) return 0;
  if (KRSetSpecifiedMakerNameToWindowTitlebar(hwnd) > 0) return 0;
  const std::string title = krlayer::AppWindowTitle();
  if (title.empty()) return 0;
  SetWindowTextA(hwnd, title.c_str());
  return 1;
}
