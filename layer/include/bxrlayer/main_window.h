// The catalog browser's main command window and the edition's rights.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

#ifdef _WIN32
HWND BxrCreateCmdEx(HWND host, HWND owner, int app_code, int mode, const char* partsid,
                    const char* search);
HWND BxrCreateCmd(HWND host, HWND owner, int app_code, int mode, const char* partsid);
int BxrCreateKestrel(HWND owner, int app_code, char* partsid);
BOOL BxrExitCmd(void);
int BxrResetCmd(HWND host);
HWND BxrShowUpCmd(void);
BOOL BxrMoveMainDialog(HWND host);
int BxrRefreshTreeView(HWND catalog_dialog);
#endif

int bxrSetKestrelRightByProductType(int code);

}  // extern "C"
