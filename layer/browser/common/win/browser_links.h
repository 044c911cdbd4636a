// Functions of the browser's other windows that the catalog tree, the parts
// data list and the part selection call: the 3D view link, the command
// panel and the toolbar. The variable grid window's are in grid_window.h.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "grid_window_internal.h"
#include "bxrlayer/menus.h"

extern "C" {
// 3D view link (link_3d.cpp).
int KR3DLink_IsEnabledByIni(void);
// SET/DLL_3D, the 3D library's file in the application folder; its length.
int KR3DLink_GetLibraryPath(char* buf, int size);
// 1 when all five entry points were bound now; 0 when loaded already or
// when the library or a name is missing (nothing then stays loaded).
int KR3DLink_Load(void);
int KR3DLink_IsAvailable(void);
int KR3DLink_ShowCheckBox(void);
int KR3DLink_IsOn(void);
void KR3DLink_ResetCheckBox(int enable);
void KR3DLink_Set3DState(int state);
HWND KR3DLink_ShowView(HWND draw_view);
// Ticks box 1205 of an option panel by the saved 3D status and remembers it.
void KR3DLink_SetCheck(HWND option_panel, int status);
int KR3DLink_Toggle3DState(void);
int KR3DLink_IsChecked(HWND option_panel);
int KR3DLink_SetPartsToIGES(HWND owner);
int KR3DLink_SetPartsToSTEP(HWND owner);

// Command panel.
void bxrUpdate3DOutEntries(HWND panel);

// Toolbar.
int bxrGetCatPaneButton(HWND main_dialog);
void bxrCheckUserDataBaseButton(HWND main_dialog, int status);
void bxrShowUserDataBaseButton(HWND main_dialog);

// The catalog dialog's popup menu.
void bxrShowCatTreeMenu(HWND catalog_dialog, POINT at);

// Catalog clipboard of the catalog edits: clearing it, the catalog ID it can
// paste now (0: none), and the selection's previous (1) or next (2) sibling
// item.
void bxrClearCatClipboard(int all);
int bxrGetCatClipboardPasteID(void);
HTREEITEM bxrGetCurCatSibling(HWND catalog_dialog, int direction);
}
