// Toolbar button helpers.
#pragma once

#include <windows.h>
#include <commctrl.h>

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

}  // extern "C"
