// The File menu's operations on the list dialog: new, open, save, save as,
// CSV output and input, the recent files and the question that protects
// unsaved changes. The settings values live in section PARTSLIST.
#pragma once

#include <windows.h>

#include <functional>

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
// The CSV input after the save question and the file dialog: reads `path`
// into the list; 1 on success.
int ImportPartsListCsvFile(HWND dialog, const char* path);

// While a CSV file is read into the list only painting runs in this thread,
// but checking the queue for paint messages also handles what other threads
// send. A window hands such a message (a command, closing, a hand-over) here:
// when it arrives during that check it is posted again, to run once the
// import has ended, and the answer is true; otherwise false, and the window
// handles it now.
bool PostAgainAfterImport(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
// Called between two batches of rows of a CSV import, after the windows have
// been painted; for tests of what runs during an import. Empty for none.
void SetListImportBatchObserver(std::function<void()> observer);

void AddRecentFile(const char* path);
// Rebuilds the recent-file items of the first submenu of the window's menu.
void RebuildRecentFileMenu(HWND main, const char* current);

}  // namespace krpartslist
