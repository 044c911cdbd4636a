// The File menu's operations on the list dialog: new, open, save, save as,
// CSV output and input, the recent files and the question that protects
// unsaved changes. The settings values live in section PARTSLIST.
#pragma once

#include <windows.h>

namespace krpartslist {

// Nonzero to go on, 0 when the user cancelled (or saving failed).
int ConfirmSaveChanges(HWND dialog);
void NewPartsList(HWND dialog);
int OpenPartsListByDialog(HWND dialog);
int OpenPartsList(HWND dialog, const char* path);
int OpenRecentPartsList(HWND dialog, int index);  // 1 to 5
int SavePartsList(HWND dialog, bool save_as);
int WritePartsListFile(HWND dialog, const char* path);
int ReadPartsListFile(HWND dialog, const char* path);
int ExportPartsListCsv(HWND dialog);
int ImportPartsListCsv(HWND dialog);

void AddRecentFile(const char* path);
// Rebuilds the recent-file items of the first submenu of the window's menu.
void RebuildRecentFileMenu(HWND main, const char* current);

}  // namespace krpartslist
