// Toolbar button helpers of the application layer, exported for the toolbars
// of the other programs as well.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace krbrowser {
// Sets or clears one state bit of a button (an unreadable state counts as
// 0); the result of setting the state, 0 without a toolbar or button.
int SetToolBarStateBit(HWND toolbar, int command, BYTE bit, int on);
}  // namespace krbrowser

extern "C" {
// Fills the button record; returns count + 1 when the button got a text (main
// ini TOOLBARTEXT/<command>, else the language string <command>), else count.
int KRSetToolBarCmdInfo(HWND toolbar, int count, TBBUTTON* button, int image, int command,
                        BYTE state, BYTE style);
// Width from main ini TOOLBARWIDTH/<command> when above 0, else the default.
int KRSetToolBarCmdBtnWidth(HWND toolbar, int command, int default_width);
// A separator before the button at position, command id position * 1000.
int KRInsertSeparateToolBar(HWND toolbar, int position, int style, int state);
int KRSetToolBarEnableStatus(HWND toolbar, int command, int enable);
}
