// The parts search panel of the catalog dialog (pane 16906): the search
// with its history, match mode and pages, the result list filled from the
// online service's reply file, its sorting and row choice, and the rows' URL
// attributes; also the catalog search reply that fills a catalog combo.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "bxrlayer/parts_search.h"

namespace krbrowser {

// The catalog dialog's hooks into the panel.
void InitPartsSearch(HWND dialog);  // reads the settings, held for the panel
// Saves the settings (those held when the panel was never made) and resets
// the panel.
void EndPartsSearch(HWND dialog);
// Makes the panel's controls on the dialog when they are not there yet:
// hidden, as the dialog's template would have made them, with the subclassed
// search text, the held settings and a reset that came before. True when
// they were made now.
bool MakePartsSearchPanel(HWND dialog);
void OnPartsSearchEnter(HWND dialog);  // Enter in the search text: a new search
// Commands of 1133, 1134, 1135 and 1139; false for other controls.
bool OnPartsSearchCommand(HWND dialog, int id, int code);
// Notifications of the result list 1137.
void OnPartsSearchListNotify(HWND dialog, NMHDR* header);
// Enables the search button when the text is not blank or a history entry is
// selected.
void UpdatePartsSearchButton(HWND dialog);
// Puts the process-wide search state (sort column and directions, the last
// total, the just-selected flag) back to how the process starts (tests).
void ResetPartsSearchState();

}  // namespace krbrowser

extern "C" {
void bxrFreeSearchResultItemData(LPARAM data);
}
