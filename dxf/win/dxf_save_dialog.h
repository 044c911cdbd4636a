// The DXF save dialog: the common save dialog with the library's own part
// (template 101) and its hook: a live preview of all views of the current
// parts row, mirror boxes, a rotation angle and the settings button. The file
// is written inside the dialog when the user confirms it.
#pragma once

#include <windows.h>

namespace krdxf {

// Asks for the target with the save dialog; target (kTargetSize bytes, of
// which the dialog uses the first 260) holds the proposal. 1 when the user
// confirmed a file (target then holds its path), else 0.
int AskDxfTargetFile(HWND owner, char* target);
// Whether the file confirmed in the last save dialog was written whole.
bool DxfTargetWritten();

UINT_PTR CALLBACK DxfSaveDialogHook(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
// Narrows the common dialog's file list and, the first time, puts the
// preview beside it and the option controls in a column to its right.
void LayoutDxfSaveDialog(HWND dialog);

// The preview while a save dialog is open, else null.
HWND DxfSavePreview();

}  // namespace krdxf
