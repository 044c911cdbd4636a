// Toolbar button helpers of the application layer, exported for the toolbars
// of the other programs as well.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "bxrlayer/toolbar_buttons.h"

namespace krbrowser {
// Sets or clears one state bit of a button (an unreadable state counts as
// 0); the result of setting the state, 0 without a toolbar or button.
int SetToolBarStateBit(HWND toolbar, int command, BYTE bit, int on);
}  // namespace krbrowser

