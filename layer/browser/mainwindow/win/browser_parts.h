// Functions of the browser's other windows that the main command window
// calls: the panes' procedures, the toolbar, the menu set-up and states, the
// user menu, the part selection, the database status, the catalog pane and
// saved parts ID, the hot-key box, the recent-parts menu items, documents and
// the library links.
#pragma once

#include <windows.h>
#include "bxrlayer/browser_queries.h"
#include "bxrlayer/getcad.h"
#include "bxrlayer/parts_select.h"

extern "C" {
// The panes' dialog procedures.
INT_PTR CALLBACK bxrViewDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK bxrDataDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK bxrCmdDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK bxrCatDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

// Command toolbar.
HWND bxrCreateCmdReBar(HWND main_dialog);
void bxrDestroyToolBarWnd(HWND toolbar);
int bxrOnCmdToolBarCommand(HWND toolbar, WPARAM command, LPARAM control);
LRESULT bxrOnCmdToolBarNotify(HWND toolbar, WPARAM control_id, NMHDR* notification);

// Host menu: trimming, item states, user menu commands, recent parts items.
int bxrInitMainMenu(HWND host);
int bxrSetMainMenuStatus(HMENU menu, int online);
int bxrFreeUserMenuCmdTable(void);
int bxrDoUserMenuCmd(WPARAM command);
int bxrMeasureRecentPartsItem(HWND main_dialog, MEASUREITEMSTRUCT* request);
int bxrDrawRecentPartsItem(DRAWITEMSTRUCT* request);

int bxrReselectCurParts(void);
int bxrSaveSearchType(HWND main_dialog);
int bxrSendCurPartToWindow(HWND window);

// Catalog dialog: hot-key box, favourites.
int bxrFillHotKeyCombo(HWND catalog_dialog);
void bxrFocusHotKeyCombo(void);
int bxrRefreshFavoriteTree(HWND tree);

// Line-type colours, documents, the get-CAD-data window.
int bxrLoadLtColorSettings(void);
int bxrLtColorDialog(HWND owner);
int bxrLineTypeColorCommand(void);
int bxrOpenSiryou(HWND window);

// Run-time links of the editor and DXF libraries.
int BxrEditLink_Free(void);
int BxrDxfLink_Free(void);
int BxrDxfLink_DxfIn(HWND owner, const char* path);
}
