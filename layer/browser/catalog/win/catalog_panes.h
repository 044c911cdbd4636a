// The catalog dialog's panes and what they call: the catalog combos, the
// tree's popup menu, the hot-key combo, the favourites pane and the online
// client's catalog searches.
#pragma once

#include <windows.h>
#include "bxrlayer/cmd_toolbar.h"

namespace krbrowser {
// Enter in the edit field of catalog combo 1065 (search) or 1067 (list).
void OnCatComboEnter(HWND catalog_dialog, int id);
// Subclasses the edit field of a combo of the dialog so that Enter in it
// reaches the dialog (message 1125) with the combo's id.
void ReportComboEnter(HWND catalog_dialog, int id);
// Makes a control of the catalog dialog after the dialog's start as the
// dialog's template would have made it: its class, caption, style, extended
// style and rectangle in dialog units (left, top, width and height; the
// dialog manager maps the width and height as it maps the place), with the
// dialog's instance and the given font (none for 0). Null when it was not
// made.
HWND MakeTemplateControl(HWND catalog_dialog, int id, const char* window_class, const char* caption,
                         DWORD style, DWORD ex_style, RECT units, WPARAM font);
// Makes the list pane's and search pane's combos (1067, 1065) and the
// favourites tree (1004) on the dialog when they are not there yet: hidden,
// as the dialog's template would have made them, right after the catalog
// tree, in the tree's font, their edit fields reporting Enter. True when
// they were made now.
bool MakeCatPaneControls(HWND catalog_dialog);
// A notification of catalog combo 1065 or 1067.
void OnCatComboCommand(HWND catalog_dialog, int id, int code);
// The full name of a per-user file of the sysinfo folder in a buffer of
// `size` bytes (emptied): its length, 0 when it does not fit.
int SysInfoFileName(const char* file, char* buf, int size);
}  // namespace krbrowser

extern "C" {
// The favourites pane (16901): shows the favourites tree and refreshes it.
void bxrShowFavoritesPane(HWND catalog_dialog);
// Background double click: the main window's layout type switches 0<->1 and
// 4<->5, is saved as WINPOS/STATUS and the main window is laid out again.
int bxrToggleCatLayout(HWND catalog_dialog);
// Checks the tree pane's button and shows the tree pane.
void bxrReturnToTreePane(HWND catalog_dialog);

// Catalog combos: every catalog (1, 0 when the combo already has entries);
// the catalogs whose titles hold a text (1, 0 for a null text).
int bxrFillCatSearchCombo(HWND combo, const char* maker);
int bxrSearchCatToCombo(HWND combo, const char* text, const char* maker);
// Their online forms, by the online status (the online client's).
int bxrFillCatSearchComboEx(HWND combo);
int bxrSearchCatToComboEx(HWND combo, const char* text);

// The catalog tree's popup menu at a screen point.
void bxrShowCatTreeMenu(HWND catalog_dialog, POINT at);

int bxrGetHotKeyComboShowStatus(void);
void bxrShowHotKeyCombo(void);
void bxrFocusHotKeyCombo(void);
int bxrFillHotKeyCombo(HWND catalog_dialog);
int bxrSetPendingHotKey(const char* name);
int bxrGetPendingHotKey(char* buf, int size);
void bxrClearPendingHotKey(void);
int bxrSelectPendingHotKeyParts(void);
int bxrGetHotKeyIniFileName(char* buf, int size);

int bxrSaveSearchType(HWND main_dialog);
}
