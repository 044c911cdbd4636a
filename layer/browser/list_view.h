// The list-view helpers the application layer exports.
#pragma once

#include <windows.h>

#include <string>

namespace krbrowser {
// Selects and focuses item `index` of a list view.
void SelectListItem(HWND list, int index);
// The text of a cell, at most 1023 bytes.
std::string ListItemText(HWND list, int item, int column);
// Sorts the items by the texts of a column, compared without regard to case
// (CompareListTexts): direction 1 ascending, any other value descending.
// Each item must carry its own item data (lParam).
void SortListByColumnText(HWND list, int column, int direction);
}  // namespace krbrowser

extern "C" {
int bxrListView_InsertItem(HWND list, const char* text, int position, int sub_item, LPARAM data,
                           int image_flag, int image, int overlay_flag);
void bxrListView_SetOneLineSelectType(HWND list);
int bxrListView_InsertColumn(HWND list, const char* title, int width, int index);
int bxrListView_InsertColumnByResID(HWND list, int string_id, int width, int index);
int bxrListView_GetSelectItem(HWND list);
LPARAM bxrListView_GetItemlParam(HWND list, int item, int sub_item);
void bxrListView_EnsureSelectVisible(HWND list);
}
