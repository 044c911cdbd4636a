// The command panel (template 116) and its two small dialogs, the paste-mode
// box (150) and the catalog and data property dialog (130).
#pragma once

#include <windows.h>

namespace krlayer {
struct OnlineHost;
}

namespace krbrowser {
// Puts the panel's answers into the online client's hooks.
void CmdPanelOnlineHooks(krlayer::OnlineHost* host);
// After an online switch: the CAD type selector and the maker-link button.
void RefreshCmdPanelAfterSwitch();
}  // namespace krbrowser

extern "C" {
void bxrLayoutCmdPanel(HWND panel);
int bxrUpdateCmdStates(void);
int bxrUpdateMakerLinkButton(HWND panel);
int bxrGetMakerLinkShown(void);
void bxrShowCadTypeCombo(HWND panel);
int bxrIsCadTypeComboShown(void);
int bxrIsGeneralCadEdition(void);
void bxrUpdate3DOutEntries(HWND panel);
int bxrRunSheetFill(void);
int bxrRunPartsList(void);
int bxrPasteModeBox(HINSTANCE module, HWND owner, int disabled_bits);
INT_PTR bxrShowCatPropertyDialog(HINSTANCE module, HWND owner);
int bxrAddRecentParts(HWND main_dialog);
}
