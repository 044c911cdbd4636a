// The lock of the browser's windows during long operations: the host's menu
// and the main dialog are disabled, and the busy popup closes with the unlock.
#include <windows.h>

#include "../browser_hooks.h"
#include "../layer_window_utils.h"
#include "../window_holders.h"

namespace {

int g_lock_keep = 0;

}  // namespace

extern "C" {

int BxrSetWindowLockStatus(int enable) {
  HWND menu_host = krbrowser::MenuHost().GetHandle();
  if (!menu_host) menu_host = krbrowser::HostWindow().GetHandle();
  HMENU menu = menu_host ? GetMenu(menu_host) : nullptr;
  if (menu) {
    EnableMenuItem(menu, 0, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(menu_host);
  }
  HWND main = krbrowser::MainDialog().GetHandle();
  int was_disabled = 0;
  if (main) was_disabled = EnableWindow(main, enable ? TRUE : FALSE) ? 1 : 0;
  if (enable) {
    g_lock_keep = 0;
    krsvc::Browser().busy.close();
  }
  return was_disabled;
}

int bxrGetWindowLockKeep(void) { return g_lock_keep; }
int bxrSetWindowLockKeep(int flag) {
  const int old = g_lock_keep;
  g_lock_keep = flag;
  return old;
}

}  // extern "C"
