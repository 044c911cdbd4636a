// The add-row (206) and edit-row (207) dialogs, opened on the list view of
// the list dialog.
#pragma once

#include <windows.h>

namespace krpartslist {

INT_PTR CALLBACK AddRowDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK EditRowDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

// Runs the dialogs modally over the list dialog's list view.
INT_PTR RunAddRowDialog(HWND list_dialog);
INT_PTR RunEditRowDialog(HWND list_dialog);

}  // namespace krpartslist
