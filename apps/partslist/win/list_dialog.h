// The list dialog (template 202): the whole working surface of the parts list
// program, a toolbar in a rebar, the title field, the owner-drawn report list
// that shows the row model, and the buttons beside it.
#pragma once

#include <windows.h>

#include <string>

#include "parts_list.h"

// The build option "online ordering": with it off the estimate and direct
// order buttons are hidden, the price output button is left out and the
// toolbar uses the general build's images.
#ifndef KR_ONLINE_ORDERING
#define KR_ONLINE_ORDERING 1
#endif

namespace krpartslist {

constexpr bool kOnlineOrdering = KR_ONLINE_ORDERING != 0;

// The window property of the list dialog that holds its head data.
constexpr char kHeadDataProperty[] = "KRLIST_KRLHEADDATA";

// What the commands of later parts of the program do; a missing entry makes
// its command do nothing.
struct ListDialogHooks {
  void (*start_catalog)(HWND dialog, const char* parts_id) = nullptr;  // 16656, 1238
  void (*estimate)(HWND dialog) = nullptr;                             // 1235
  void (*direct_order)(HWND dialog) = nullptr;                         // 1242
  void (*sheet_input)(HWND dialog) = nullptr;                          // 1239
  void (*csv_output)(HWND dialog) = nullptr;                           // 1241
  void (*price_output)(HWND dialog) = nullptr;                         // 16663
};
void SetListDialogHooks(const ListDialogHooks& hooks);

INT_PTR CALLBACK PartsListDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);

// The head data of a list dialog (its window property); null when missing.
PartsListHeadData* GetListHeadData(HWND dialog);
// The row model of a list dialog, reached from the dialog or its list view.
PartsList* GetPartsList(HWND dialog_or_list);
HWND GetListToolbar(HWND dialog);

// Shows the model in the list view again (rows, cells, selection) and
// refreshes the enabled states; every change of the model ends with it.
void ShowListRows(HWND dialog_or_list);
// The enabled-state refresh, and the fuller one that first enables adding
// rows, the catalog program and the online settings.
void RefreshListCommands(HWND dialog);
void RefreshListCommandsFull(HWND dialog);

// Column operations by key (letter case ignored, over the key's length).
int GetListColumnWidth(HWND dialog, const char* key);
bool SetListColumnWidth(HWND dialog, const char* key, int width);
std::string GetListColumnTitle(HWND dialog, const char* key);

}  // namespace krpartslist
