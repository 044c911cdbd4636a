// The list-view helpers the application layer exports.
#pragma once

#include <windows.h>

#include <string>
#include "bxrlayer/list_view.h"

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

