/* The exported commands of the catalog maintenance tool bxrtool.dll (Windows
   only), reached through the catalog browser's user menu, which binds them by
   name. Each takes the host window, runs its dialog or job on the browser's
   current catalog and returns an int; no exception leaves any of them. */
#pragma once

#include <windows.h>

extern "C" {
int KR3D_PartsReg(HWND window);
int KRUpdateSetupInfo(HWND window);
int KRXMLMapping(HWND window);
int bxrCatInfoEditURL(HWND window);
int bxrCatInfoOptimize(HWND window);
int bxrCatInfoSetting(HWND window);
int bxrCatInfoURLToXML(HWND window);
int bxrCreateExcel(HWND window);
int bxrCreateBxrEditCatInfoDlg(HWND window);
int bxrPartsIndexComp(HWND window);
int bxrSetPartsInfoToClipBroad(HWND window);
}
