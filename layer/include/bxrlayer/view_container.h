// The view container and its option panel.
#pragma once

#include <windows.h>

extern "C" {

HWND bxrGethViewDlg(HWND container);
HWND bxrGethViewOptionDlg(HWND container);
int bxrGetDrawViewStatus(int n);
int bxrDrawViewProcEx(int n);
HWND bxrDrawView3D(void);

int bxrSetDrawViewCtlStatus(HWND option_panel);

}  // extern "C"
