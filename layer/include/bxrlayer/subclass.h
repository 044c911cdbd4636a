// Control subclassing with tool tips, and input dialogs.
#pragma once

#include <windows.h>

extern "C" {

// Subclassing and the input dialog.
int BxrLoadSubClassEx(HWND control, LONG_PTR data, HWND owner, int arrow_mode, int toggle_look);
int BxrLoadSubClass(HWND control, LONG_PTR data, HWND owner, int arrow_mode);
void BxrUnLoadSubClass(HWND control);
int BxrSetSubClassToolTipText(HWND control, const char* text);
HWND BxrGethWndFromClass(HWND parent, const char* class_name);
LRESULT CALLBACK BxrSubClassProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR KRInputString(HWND owner, const char* caption, const char* prompt, const char* confirm,
                      char* buf, int size);
INT_PTR KRInputStringByResID(HWND owner, int caption_id, int prompt_id, int confirm_id, char* buf,
                             int size);

}  // extern "C"
