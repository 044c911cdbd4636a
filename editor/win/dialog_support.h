// What the editor's dialogs share: reading grid cells and their records,
// the guard of a dialog procedure (an exception shows the error box with the
// dialog's caption and the dialog stays) and a fault the tests can plant.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bxrgrid/bxrgrid.h"
#include "kr_guard.h"
#include "bxrlayer/resources.h"

namespace kredit {

std::string GridCellText(HWND grid, int line, int pos);
std::vector<std::string> GridListTexts(HWND grid, int line, int pos);

// The cell's item data when it has the size of T, else null.
template <typename T>
T* GridItem(HWND grid, int line, int pos) {
  if (bxrGetCellItemDataSize(grid, line, pos) != static_cast<int>(sizeof(T))) return nullptr;
  return static_cast<T*>(bxrGetCellpItemData(grid, line, pos));
}

std::string DlgText(HWND dialog, int id);
// The text of a list box item; empty for an index out of range.
std::string ListBoxText(HWND list, int index);
void EnableDlgItem(HWND dialog, int id, bool enable);

// Throws when the planted fault matches the message.
void CheckPlantedFault(const char* caption, UINT msg, WPARAM wparam);

// A dialog procedure body run under the guard: an exception shows the error
// box with `caption` over the dialog and the message answers 0.
template <class Body>
INT_PTR GuardedDialog(const char* caption, HWND dialog, UINT msg, WPARAM wparam, Body&& body) noexcept {
  return krport::Guard<INT_PTR>([&] { CheckPlantedFault(caption, msg, wparam); }, body, [&] {
    bxrErrMsgBox(dialog, caption);
    return INT_PTR{0};
  });
}

// The next command `command` reaching a dialog with that caption throws.
void PlantDialogFaultForTest(const char* caption, int command);

}  // namespace kredit
