// The catalog tree (control 1003 of the catalog dialog) and what the rest of
// the browser asks of it: filling, expanding, selecting and showing catalog
// items, the selected item's record and path, the image lists of the trees
// and the data list, and the parts data list and part selection that go
// with them. Each tree item owns a heap copy of its catalog record.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"
#include "catalog_rules.h"
#include "list_view_internal.h"
#include "bxrlayer/browser_queries.h"
#include "bxrlayer/parts_select.h"

// Message sent to the host window after a part was read and drawn.
#define BXRM_PARTS_DRAWN (WM_USER + 107)

namespace krbrowser {

// A catalog record's title: its TITLE field up to the first NUL.
inline std::string CatalogTitle(const CatInfo& record) {
  return std::string(record.TITLE, strnlen(record.TITLE, BXRCAT_TITLE_SIZE));
}

// Catalog pane buttons of the toolbar.
constexpr int kPaneTree = 16898;

// Appends an item for `record` as the last child of `parent` (TVI_ROOT for
// the top level); the item owns the record and the record names the item.
// Folders get the child indicator, `mark` the 3D overlay. Null on failure.
HTREEITEM InsertCatItem(HWND tree, HTREEITEM parent, std::unique_ptr<CatInfo> record, bool mark);
// The same below `parent` after `after` (TVI_FIRST, TVI_LAST or a sibling).
HTREEITEM InsertCatItemAfter(HWND tree, HTREEITEM parent, HTREEITEM after,
                             std::unique_ptr<CatInfo> record, bool mark);

// The catalog tree of the catalog dialog, null without one.
HWND CatalogTreeWindow();
// The list of the parts data list dialog, null without one.
HWND DataListWindow();

// The path of the selected item, the selection first; empty without one.
std::vector<PathItem> SelectedPath();
// The record of the selected item, null without one.
CatInfo* SelectedRecord();

// Set while the filler of the parts rows selects the current row: the data
// list ignores the selection change.
bool& FillingPartsRows();

// The host window, which is told when a part was drawn.
void NotifyPartsDrawn();

// Tell the user what could not be read, naming the file; the browser goes on
// with what it could read. The same report is not repeated until another
// one has been given. Local catalogs only: online replies report their own.
// What kept the catalog files from being read since the last call.
void ReportCatalogFault();
// The data item's data file, which did not read: missing while the catalog
// says its data exists, or there and unreadable.
void ReportDataFileFault(const CatInfo& record, const char* data_file);

}  // namespace krbrowser

extern "C" {
// The tree.
CatInfo* bxrGetTreeItemCatInfo(HWND tree, HTREEITEM item);
HTREEITEM bxrFillCatTree(HWND tree, HTREEITEM parent, int cat_id, const char* title);
void bxrFillCatTreeIfEmpty(int cat_id, const char* title);
void bxrExpandCatItemChildren(HWND tree, HTREEITEM item);
int bxrSelectCatItemByCatID(int cat_id, int data_index);
int bxrSelectCatItem(HWND tree, HWND list, HTREEITEM item);
int bxrShowCatItemData(HWND tree, HWND list, void* item);
int bxrReadCatItemPartsList(HWND list, const char* data_file, int cat_id);
int bxrListCatChildItems(HWND tree, HWND list, HTREEITEM folder);
void bxrSelectTreeItem(HWND tree, HTREEITEM item);
int bxrTreeItemIsExpanded(HWND tree, HTREEITEM item);
int bxrSetCatTreeSingleExpand(HWND tree, int flag);
void bxrDeleteAllCatTreeItems(HWND tree);
// Deletes one item with its subtree, freeing their records.
void bxrDeleteCatTreeItem(HWND tree, HTREEITEM item);
int bxrCurCatItemHasNoChildItem(HWND tree);
HIMAGELIST bxrCreateCatImageList(int open_variant);
void bxrDestroyImageList(HIMAGELIST list);

// The catalog dialog.
INT_PTR CALLBACK bxrCatDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int bxrSetCatDlgPane(HWND dialog, int pane, int cat_id, const char* title);
void bxrLayoutCatDlg(HWND dialog);

// The parts data list.
INT_PTR CALLBACK bxrDataDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam);
int bxrLayoutDataListDlg(HWND dialog);
HWND bxrGetDataListGridWnd(HWND dialog);
HWND bxrGetDataListGridCtl(HWND dialog);
int bxrResetAllVarNoResetStatus(void);

LRESULT bxrReadEleAndNotifyHost(HWND view, int grid, int answer, int reload, double value,
                                int number);

int bxrReselectCurParts(void);
int bxrSelectPartsByIDString(const char* partsid);
int bxrSelectSavedParts(void);

}
