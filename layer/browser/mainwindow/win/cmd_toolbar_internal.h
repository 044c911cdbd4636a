// The main dialog's rebar (16896) with its one band, the command toolbar
// (16897): pane buttons, online, edit-mode and user-database buttons, the
// recent-parts drop-down and the parts information button, its chevron menu,
// and the embedded-host switch that removes it.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "bxrlayer/browser_dxf.h"
#include "bxrlayer/cmd_toolbar.h"

namespace krlayer {
struct OnlineHost;
}

namespace krbrowser {
// Puts the toolbar's buttons into the online client's hooks: checking and
// showing the online, parts search and edit-mode buttons, and keeping the
// edit mode's check.
void CmdToolBarOnlineHooks(krlayer::OnlineHost* host);
}  // namespace krbrowser

extern "C" {
// Creation and destruction.
HWND bxrCreateCmdReBar(HWND main_dialog);
HWND bxrCreateCmdToolBar(HWND rebar);
void bxrDestroyToolBarWnd(HWND toolbar);

// Buttons by command id.
int bxrGetToolBarButtonIndex(HWND toolbar, int command);
int bxrIsToolBarButton(HWND toolbar, int command);
int bxrIsToolBarButtonChecked(HWND toolbar, int command);
int bxrShowToolBarButton(HWND toolbar, int command);
int bxrHideToolBarButton(HWND toolbar, int command);
int bxrShowToolBarSeparator(HWND toolbar, int command, int hide);
int bxrCheckToolBarButton(HWND toolbar, int command, int check);

// On the main dialog.
int bxrSelectCatPaneButton(HWND main_dialog, int command);
int bxrGetCatPaneButton(HWND main_dialog);
void bxrShowUserDataBaseButton(HWND main_dialog);
void bxrCheckUserDataBaseButton(HWND main_dialog, int status);
void bxrCheckOnLineToolBarButton(HWND main_dialog, int status);
int bxrLoadOnLineEditModeButton(HWND main_dialog);
int bxrSaveOnLineEditModeButton(HWND main_dialog);
int bxrShowOnLineToolBarButton(HWND main_dialog, int show, int command);

// Commands 16898..16910 (control: the toolbar for a click, null from the
// chevron menu) and notifications that reach the main dialog.
int bxrOnCmdToolBarCommand(HWND toolbar, WPARAM command, LPARAM control);
LRESULT bxrOnCmdToolBarNotify(HWND toolbar, WPARAM control_id, NMHDR* notification);
// The chevron menu's items: every button behind position `start` that is
// not a separator and has a text, checked as the button; its item count.
int bxrAddToolBarButtonsToMenu(HMENU menu, HWND toolbar, int start);

// Recent parts (the toolbar's drop-down).
int bxrGetRecentIniFileName(char* buf, int size);
int bxrAddRecentParts(HWND main_dialog);
int bxrGetRecentPartsText(int entry, char* buf, int size);
int bxrSelectRecentParts(HWND window, int entry);
int bxrMakeRecentPartsMenu(HMENU menu);
int bxrTrackRecentPartsMenu(HWND toolbar, int command);
}
