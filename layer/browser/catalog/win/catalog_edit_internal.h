// Catalog edits of the catalog dialog's tree (control 1003), local through
// the core and the data files or online through the service's edit
// requests: insert, rename, delete, clear data, move, copy, cut and paste
// with the process-wide catalog clipboard, the 3D flag after the editors,
// and the import and export of catalog data files. Every operation returns
// 1 (or the new catalog ID) on success and 0 otherwise.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "bxrbase/catalog_records.h"
#include "catalog_edit_rules.h"

namespace krbrowser {

// Runs a catalog edit or transfer command of the main dialog; false for a
// command that is not one of them.
bool RunCatalogEditCommand(HWND main_dialog, int id);

// Tree notifications of the edits (label edit end, F2, begin drag); true
// when handled, with the notification's result in *result.
bool OnCatalogEditNotify(HWND catalog_dialog, NMHDR* header, LRESULT* result);

// Helpers shared by the edit files.
bool OnlineNow();
HWND TreeOfDialog(HWND catalog_dialog);
// Where a paste or an import lands on the record (null: no selection).
PasteTarget TargetOfRecord(const CatInfo* record);
// The local path of a record's data file, empty when it has none.
std::string LocalDataFile(const CatInfo& record);
// Copies a data file with the shell; on failure shows an error box (caption
// 10) that names both files and returns false.
bool CopyDataFileChecked(HWND owner, const std::string& from, const std::string& to,
                         int flags);
// A yes/no question with a resource message (caption 77).
bool AskYesNo(HWND owner, int text_id, const char* arg1, const char* arg2 = nullptr);
// An error box with a resource message (caption 10).
void ShowEditError(HWND owner, int text_id);
// Re-reads the tree item's record from the catalog database (local or
// online), keeping the record's tree handle.
void ReloadTreeItemCatInfo(HWND tree, HTREEITEM item);

// The catalog clipboard as the paste reads it.
struct CatClipboard {
  ClipKind kind = ClipKind::kEmpty;
  bool online = false;
  CatInfo record = {};
  std::string catalog_file;  // catalog database at copy or cut time
  std::string data_file;     // local path, or online name when taken online
  HTREEITEM item = nullptr;
};
CatClipboard& Clipboard();

// The open (save false) or save dialog of the import and export: (save,
// module, owner, path of 260 bytes preset with the proposal, initial folder
// or null) -> whether a file was chosen. The common dialogs by default;
// tests put their own.
using FileChooser = bool (*)(bool, HINSTANCE, HWND, char*, const char*);
FileChooser SetFileChooser(FileChooser chooser);

}  // namespace krbrowser

extern "C" {
int BxrInsertNewCatInfo(HWND catalog_dialog, const char* title, int placement);
int bxrBeginRenameCurCatItem(HWND catalog_dialog);
int bxrRenameCatItem(HWND tree, HTREEITEM item, const char* text);
int bxrDeleteCurCatItem(HWND catalog_dialog);
int bxrClearCurCatItemData(HWND catalog_dialog);
int bxrMoveCurCatItemUp(HWND catalog_dialog);
int bxrMoveCurCatItemDown(HWND catalog_dialog);
HTREEITEM bxrGetCurCatSibling(HWND catalog_dialog, int direction);
int bxrUpdateCurCat3DAttr(HWND catalog_dialog);

int bxrCopyCurCatItem(HWND catalog_dialog);
int bxrCutCurCatItem(HWND catalog_dialog);
int bxrPasteCatItem(HWND catalog_dialog);
int bxrPasteCatItemOnline(HWND catalog_dialog);
int bxrGetCatClipboardPasteID(void);
void bxrClearCatClipboard(int all);
int bxrIsPasteTargetOutsideCut(HWND catalog_dialog, int cut_cat_id);
void bxrResetCatTreeDrag(void);

int bxrImportCatalogDataFile(HINSTANCE module, HWND owner);
int bxrExportCatalogDataFile(HINSTANCE module, HWND owner);
}
