// The list-view helpers the application layer exports.
#pragma once

#include <windows.h>

#include <string>
#include "bxrlayer/list_view.h"
#include "list_item_text.h"

namespace krbrowser {
// Selects and focuses item `index` of a list view.
void SelectListItem(HWND list, int index);
// Holds a list view's drawing while rows are put in: the list lays out its
// header and scroll bars and paints once, when the hold ends, rather than
// for every row.
class ListFillHold {
 public:
  explicit ListFillHold(HWND list);
  ~ListFillHold();
  ListFillHold(const ListFillHold&) = delete;
  ListFillHold& operator=(const ListFillHold&) = delete;

 private:
  HWND list_;
};
// Sorts the items by the texts of a column, compared without regard to case
// (CompareListTexts): direction 1 ascending, any other value descending.
// Each item must carry its own item data (lParam).
void SortListByColumnText(HWND list, int column, int direction);
}  // namespace krbrowser

