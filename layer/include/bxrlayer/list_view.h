// List-view helpers.
#pragma once

#include <windows.h>

extern "C" {

// data is an LPARAM, which is pointer-sized, so a pointer can be stored with the item.
int bxrListView_InsertItem(HWND list, const char* text, int position, int sub_item, LPARAM data,
                           int image_flag, int image, int overlay_flag);
void bxrListView_SetOneLineSelectType(HWND list);
int bxrListView_InsertColumn(HWND list, const char* title, int width, int index);
int bxrListView_InsertColumnByResID(HWND list, int string_id, int width, int index);
int bxrListView_GetSelectItem(HWND list);
// Returns the stored LPARAM of the given item and sub-item.
LPARAM bxrListView_GetItemlParam(HWND list, int item, int sub_item);
void bxrListView_EnsureSelectVisible(HWND list);

}  // extern "C"
