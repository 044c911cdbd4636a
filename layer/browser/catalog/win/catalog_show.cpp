// Choosing catalog items: filling an empty tree for a catalog, selecting a
// catalog by ID or by the user, and showing the chosen item: a folder's
// children or a data item's parts rows, read and drawn.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/partsid.h"
#include "bxrbase/settings.h"
#include "catalog_fill.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "data_list_rules.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_requests.h"
#include "online_session.h"
#include "read_drawing.h"

namespace {

// Buffer for the data file name that bxrShowCatItemData reads parts rows from.
constexpr int kDataFileSize = 256;

// The main dialog's draw view; without a main dialog the current one.
HWND main_draw_view() {
  HWND view = bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle());
  return view ? view : krbrowser::CurrentDrawView().GetHandle();
}

// Column 0 is widened to the list's client width.
void fit_column(HWND list) {
  if (!list) return;
  RECT r;
  GetClientRect(list, &r);
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, r.right - r.left);
}

// The list item whose data is `data`, -1 when none.
int item_with_data(HWND list, LPARAM data) {
  // LVM_FINDITEMA with -1 searches from the first item, matching the item data exactly.
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = data;
  return static_cast<int>(
      SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// Opens the tree along the first child of every level.
void open_first_path(HWND tree) {
  // Each item's children are added before it is opened, so TreeView_GetChild finds the next level.
  // The walk ends at the first item without children.
  for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item)) {
    bxrExpandCatItemChildren(tree, item);
    TreeView_Expand(tree, item, TVE_EXPAND);
  }
}

// Enables the 3D check box by the chosen data item and the edition.
void reset_3d_box(const CatInfo& record) {
  // A negative remembered state leaves the 3D state as it is.
  const int remembered = bxrPartsIDAnalysis_GetDrawView3DStatus();
  if (remembered >= 0) KR3DLink_Set3DState(remembered);
  KR3DLink_ResetCheckBox(krbrowser::Enable3DCheckBox(record.ATTR, bxrGetCurProductCode(),
                                                     bxr_get3DDataCount() != 0));
}

}  // namespace

namespace krbrowser {

// Null when the data-list dialog does not exist.
HWND DataListWindow() {
  HWND dialog = DataList().GetHandle();
  return dialog ? GetDlgItem(dialog, KRRES_C_DATA_LIST) : nullptr;
}

// Set only while bxrReadCatItemPartsList selects the current row, and cleared right after.
bool& FillingPartsRows() {
  static bool filling = false;
  return filling;
}

// Nothing is sent when there is no host window.
void NotifyPartsDrawn() {
  HWND host = HostWindow().GetHandle();
  if (host) SendMessageA(host, BXRM_PARTS_DRAWN, 0, 0);
}

}  // namespace krbrowser

extern "C" {

// A tree that already has items is left alone. A cat_id of 0 falls back to the ID from the
// parts-ID analysis.
void bxrFillCatTreeIfEmpty(int cat_id, const char* title) {
  HWND tree = krbrowser::CatalogTreeWindow();
  if (!tree || TreeView_GetRoot(tree)) return;
  if (cat_id == 0) cat_id = bxrPartsIDAnalysis_GetCatID();
  HTREEITEM item = bxrFillCatTree(tree, TVI_ROOT, cat_id, title);
  // When the fill gives no real item, the first path is opened instead, so some item can be shown.
  if (item && item != TVI_ROOT)
    bxrSelectTreeItem(tree, item);
  else
    open_first_path(tree);
  HWND list = krbrowser::DataListWindow();
  bxrShowCatItemData(tree, list, TreeView_GetSelection(tree));
  bxrListView_EnsureSelectVisible(list);
}

// Returns 1 even when there is no tree.
int bxrSelectCatItemByCatID(int cat_id, int data_index) {
  HWND tree = krbrowser::CatalogTreeWindow();
  if (!tree) return 1;
  krbrowser::BusyCursor busy(krbrowser::HostWindow().GetHandle());
  BxrCatInfoList chain;
  BxrCatInfoList_Init(&chain);
  bxrGetParentCatInfoListByCatIDEx(0, cat_id, &chain);
  // Down from the top level through the items the tree already has.
  HTREEITEM reached = TVI_ROOT;
  // The chain is walked from its last entry toward its first, one tree level each step. A null
  // chain leaves reached at TVI_ROOT. If the tree holds the first two levels but not the third,
  // reached stops at the second-level item and the fill starts beneath it.
  for (int i = chain.info ? chain.count - 1 : -1; i >= 0; --i) {
    HTREEITEM child = reached == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, reached);
    for (; child; child = TreeView_GetNextSibling(tree, child)) {
      const CatInfo* record = bxrGetTreeItemCatInfo(tree, child);
      if (record && record->ID == chain.info[i].ID) break;
    }
    if (!child) break;
    reached = child;
  }
  BxrCatInfoList_Free(&chain);
  bxrClearLastCatInfoBuf();
  // The last-record buffer is cleared before the fill.
  HTREEITEM item = bxrFillCatTree(tree, reached, cat_id, nullptr);
  bxrSelectTreeItem(tree, item);
  bxrSysCurrentDataIndex(0, data_index);
  if (item && item != TVI_ROOT) TreeView_EnsureVisible(tree, item);
  bxrShowCatItemData(tree, krbrowser::DataListWindow(), TreeView_GetSelection(tree));
  return 1;
}

int bxrSelectCatItem(HWND tree, HWND list, HTREEITEM item) {
  // The data index is reset, so a newly chosen item starts at its first row.
  bxrSysCurrentDataIndex(0, 0);
  bxrSetWindowLockKeep(1);
  bxrExpandCatItemChildren(tree, item);
  bxrShowCatItemData(tree, list, item);
  BxrSetWindowLockStatus(1);
  krbrowser::NotifyPartsDrawn();
  bxrUpdate3DOutEntries(krbrowser::CommandPanel().GetHandle());
  return 1;
}

// A folder (FCID not 0) lists its children. A data item reads its parts rows, reports a missing
// data file and resets the 3D box. An item without a record only resets and lays out the list.
int bxrShowCatItemData(HWND tree, HWND list, void* tree_item) {
  HTREEITEM item = static_cast<HTREEITEM>(tree_item);
  {
    krbrowser::BusyCursor busy(krbrowser::HostWindow().GetHandle());
    bxrDataEleCtlReset();
    fit_column(list);
    if (BxrCheckOnLineStatus() == 1) BxrDeleteTempFile();
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
    if (record && record->FCID != 0) {
      bxrListCatChildItems(tree, list, item);
    } else if (record) {
      char data_file[kDataFileSize] = {};
      bxrGetDatFileNameByStatus(1, data_file, sizeof data_file, record);
      bxrReadCatItemPartsList(list, data_file, record->ID);
      if (!bxrDataIsExist()) krbrowser::ReportDataFileFault(*record, data_file);
      reset_3d_box(*record);
    }
    bxrLayoutDataListDlg(krbrowser::DataList().GetHandle());
  }
  // The column is fitted once more after the data-list dialog is laid out, when the busy cursor
  // has ended.
  fit_column(list);
  bxrUpdateCmdStates();
  return KR3DLink_ShowView(krbrowser::CurrentDrawView().GetHandle()) ? 1 : 0;
}

// Each list item holds its tree item handle as its data. Children whose text cannot be read are
// skipped without using up a position. Always returns 0.
int bxrListCatChildItems(HWND tree, HWND list, HTREEITEM folder) {
  if (!tree || !list || !folder) return 0;
  int position = 0;
  krbrowser::ListFillHold hold(list);
  for (HTREEITEM child = TreeView_GetChild(tree, folder); child;
       child = TreeView_GetNextSibling(tree, child)) {
    char text[BXRCAT_TITLE_SIZE + 1] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT | TVIF_STATE;
    tv.hItem = child;
    tv.pszText = text;
    tv.cchTextMax = BXRCAT_TITLE_SIZE;
    tv.stateMask = TVIS_OVERLAYMASK;
    if (!TreeView_GetItem(tree, &tv)) continue;
    // A child counts as marked when its overlay image is 1.
    const bool marked = (tv.state & TVIS_OVERLAYMASK) == INDEXTOOVERLAYMASK(1);
    bxrListView_InsertItem(list, text, position++, 0, reinterpret_cast<LPARAM>(child), 1, 0,
                           marked ? 1 : 0);
  }
  return 0;
}

int bxrReadCatItemPartsList(HWND list, const char* data_file, int cat_id) {
  if (list) SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  // The data index from before the read is kept: it is the row chosen when the analysis gives no
  // parts ID.
  const int remembered = bxrSysCurrentDataIndex(1, 0);
  const int view_id = bxrPartsIDAnalysis_GetDrawViewID();
  if (view_id >= 0) bxrSysCurrentDrawView(0, view_id);
  bxrReadDataFromDataBase(data_file, "BXRDATA", cat_id);
  bxr_SetUserDrawView(remembered);

  const int dtid = bxrPartsIDAnalysis_GetPartsID();
  const int wanted = dtid > 0 ? bxr_GetPartsIndexByPartsID(dtid) : remembered;
  // A negative data count is clamped to 0 rows.
  std::vector<bool> invisible(static_cast<size_t>(std::max(0, bxr_getdata_count())));
  for (size_t row = 0; row < invisible.size(); ++row)
    invisible[row] = bxr_PartsIsInvisible(static_cast<int>(row)) != 0;
  const krbrowser::RowListing rows =
      krbrowser::ListPartsRows(invisible, BxrgAppType(nullptr), wanted);
  int current = rows.current;
  // With no rows the current index is taken from the first list item's data, and 0 without a list.
  if (invisible.empty()) {
    current = list ? static_cast<int>(bxrListView_GetItemlParam(list, 0, 0)) : 0;
  } else if (list) {
    krbrowser::ListFillHold hold(list);
    // Each inserted item holds its row as its data, so item_with_data finds the row's list
    // position even when rows are left out.
    for (int row : rows.rows)
      bxrListView_InsertItem(list, bxr_getPartsName(row), row, 0, row, 1, 1, 0);
  }
  bxrSysCurrentDataIndex(0, current);
  bxr_CurrentPartsIndex(0, current);
  bxrSetDrawViewCtlStatus(bxrGethViewOptionDlg(krbrowser::ViewContainer().GetHandle()));
  if (list) {
    krbrowser::FillingPartsRows() = true;
    const int index = invisible.empty() ? 0 : item_with_data(list, current);
    if (index >= 0) krbrowser::SelectListItem(list, index);
    krbrowser::FillingPartsRows() = false;
  }
  // Redraw is held off while the elements are read, and bxrdrawele then draws them once.
  HWND view = main_draw_view();
  bxrSetDrawViewNoRedraw(view, 1);
  bxrReadEleAndNotifyHost(view, 1, 1, 1, 0.0, 0);
  bxrSetDrawViewNoRedraw(view, 0);
  return bxrdrawele(1, view);
}

}  // extern "C"
