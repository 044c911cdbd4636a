// The placement options dialog and the layer helpers of the plug-in's
// dialogs.
#pragma once

#include <windows.h>

namespace krzw {

// Makes the dialog available to the placement command.
void InstallOptionsDialog();
// The dialog's window while it exists.
HWND OptionsDialogWindow();

// Views 0 to 7: status 0 disables and unchecks the view's button, 1 enables
// and unchecks it, 2 enables and checks it.
void UpdateOptionViewButtons(HWND dialog);
// "現在の画層" and the layers of the working drawing; the name goes into the
// edit field. 0 when the layer table can't be read.
int FillOptionLayerCombo(HWND dialog, int combo_id, const char* layer_name);
// Mode 1: the selected item (else the edit text); other modes: the edit
// text. 1 when taken as the options' layer name, 0 when refused (a message
// was shown).
int CheckPlacementLayerName(HWND combo, int mode);
// The error box of a layer name with a refused character.
void ShowRefusedLayerNameBox(HWND owner);

}  // namespace krzw
