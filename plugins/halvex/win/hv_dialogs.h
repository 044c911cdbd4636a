// The dialogs of the parts command (usage agreement 116, settings 112, text
// 115, layer 104, base line 106), each modal and owned by the given window.
#pragma once

#include <windows.h>

namespace hvdlg {

HINSTANCE PartsInstance();

// 1 when the user agreed now or before (without a dialog unless `always`).
int UsageAgreement(HINSTANCE module, HWND owner, bool always);
// 1 when confirmed.
int SettingsDialog(HINSTANCE module, HWND owner);
int TextDialog(HINSTANCE module, HWND owner);
int LayerDialog(HINSTANCE module, HWND owner);
int BaseLineDialog(HINSTANCE module, HWND owner);

// The placement and re-pick panels as host panels.
void InstallPanelHooks();

}  // namespace hvdlg
