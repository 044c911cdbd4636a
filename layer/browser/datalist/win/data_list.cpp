// The parts data list dialog: the list of a folder's children or of a data
// item's parts rows, the variable grid window beside it and the splitter bar
// between them; choosing a row makes it current and draws it.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cmath>

#include "browser_links.h"
#include "browser_services.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "bxrbase/geometry.h"
#include "catalog_tree.h"
#include "data_list_rules.h"
#include "krres_ids.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "main_geometry.h"
#include "proc_guard.h"
#include "krlayer_splitter/splitter_drag.h"

namespace {

constexpr int kColumnTitle = KRRES_S_DATA_LIST_COLUMN;
// Only the initial width. Each layout sets the column to the list's client width.
constexpr int kColumnWidth = 250;
constexpr int kCommandOutput = KRRES_C_CMD_OUTPUT;

// Attached to the dialog as its user data.
struct DataListRecord {
  bxrDrag drag;
  // The variable grid window, created in init_dialog. It is not destroyed here.
  HWND grid = nullptr;
  // The bar's left edge, and so the list's width. It is read from and saved under "DATADLG".
  int splitter = 0;
  // The client rectangle at the last layout. LayoutDataList scales the splitter from its right
  // edge.
  RECT last_client = {};
};

// The record of a data list dialog, null for any other window.
DataListRecord* record_of(HWND dialog) {
  // The window's dialog procedure must be bxrDataDlgProc before GWLP_USERDATA is read as a record.
  // Any other window gives null.
  if (!dialog || !IsWindow(dialog) ||
      GetWindowLongPtrA(dialog, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&bxrDataDlgProc))
    return nullptr;
  return reinterpret_cast<DataListRecord*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

HWND list_of(HWND dialog) { return krlayer::DlgItem(dialog, KRRES_C_DATA_LIST); }

// Item mode: the selected catalog item has no children in the tree.
bool item_mode() { return bxrCurCatItemHasNoChildItem(krbrowser::CatalogTreeWindow()) != 0; }

// Example: a frame width of 4 gives a 6-pixel bar.
int bar_width() { return bxrdoubletoint(1.5 * GetSystemMetrics(SM_CXFRAME)); }

RECT bar_rect(HWND dialog) {
  RECT r = {};
  bxrGetWindowRectInParent(krlayer::DlgItem(dialog, KRRES_C_DATA_BAR), dialog, &r);
  return r;
}

void init_dialog(HWND dialog) {
  // The record is attached only at the end, so messages arriving before then see no record and the
  // mouse handlers do nothing.
  auto* rec = new DataListRecord();
  krbrowser::DataList().SetHandle(dialog);
  krbrowser::DataListGrid().SetHandle(dialog);
  HWND list = list_of(dialog);
  bxrListView_SetOneLineSelectType(list);
  bxrListView_InsertColumnByResID(list, kColumnTitle, kColumnWidth, 0);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL,
               reinterpret_cast<LPARAM>(bxrCreateCatImageList(0)));
  rec->grid = bxrCreateGridWin(dialog, 0);
  int splitter = 0;
  bxrReadWinPosValue("DATADLG", &splitter);
  // 0 means nothing was saved. Then the list starts at half the client width, e.g. 300 for 600
  // pixels.
  if (splitter == 0) {
    RECT c;
    GetClientRect(dialog, &c);
    splitter = (c.right - c.left) / 2;
  }
  rec->splitter = splitter;
  SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(rec));
}

void destroy_dialog(HWND dialog) {
  HWND list = list_of(dialog);
  // The small image list is detached by setting null, and the one returned is destroyed.
  bxrDestroyImageList(reinterpret_cast<HIMAGELIST>(
      SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0)));
  DataListRecord* rec = record_of(dialog);
  if (rec) {
    HWND host = krbrowser::HostWindow().GetHandle();
    // The splitter is saved unless KRIsNotWriteRectStatus reports nonzero. It is saved against the
    // host window when there is one.
    if (KRIsNotWriteRectStatus() == 0) bxrWriteWinPosValue(host ? host : dialog, "DATADLG", rec->splitter);
    delete rec;
    SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  }
  // Handles are cleared only while they still name this dialog.
  if (krbrowser::DataList().GetHandle() == dialog) krbrowser::DataList().SetHandle(nullptr);
  if (krbrowser::DataListGrid().GetHandle() == dialog) krbrowser::DataListGrid().SetHandle(nullptr);
}

// A parts row chosen by the user becomes the current row and is drawn. Only
// the row that becomes selected counts: the row that loses the selection and
// a change of the focus alone (which the list may report apart from the
// selection) draw nothing, so one click reads and draws once.
void row_chosen(HWND dialog, const NMLISTVIEW& change) {
  const bool selected = (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
                        !(change.uOldState & LVIS_SELECTED);
  // Rows selected while the list is being filled, or outside item mode, draw nothing.
  if (!selected || krbrowser::FillingPartsRows() || !item_mode()) return;
  if (bxrGetBrowserReady()) {
    bxrSetBrowserReady(0);
    bxrResetAllVarNoResetStatus();
  }
  HWND list = list_of(dialog);
  // The list item's lParam is the parts row index.
  bxr_CurrentPartsIndex(0, static_cast<int>(change.lParam));
  bxrSetWindowLockKeep(1);
  // Paints the new selection before the drawing is read.
  UpdateWindow(list);
  bxrSetDrawViewCtlStatus(bxrGethViewOptionDlg(krbrowser::ViewContainer().GetHandle()));
  HWND view = bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle());
  // Falls back to the current draw view when the main dialog has no draw view.
  bxrReadEleAndNotifyHost(view ? view : krbrowser::CurrentDrawView().GetHandle(), 1, 1, 0, 0.0, 0);
  bxrUpdateCmdStates();
  BxrSetWindowLockStatus(1);
  SetFocus(list);
}

void double_click(HWND dialog) {
  if (item_mode()) {
    HWND panel = krbrowser::CommandPanel().GetHandle();
    HWND output = panel ? krlayer::DlgItem(panel, kCommandOutput) : nullptr;
    // Only an existing, enabled output button is triggered, as a WM_COMMAND carrying its ID, code
    // 1 and handle.
    if (output && IsWindowEnabled(output))
      SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kCommandOutput, 1), reinterpret_cast<LPARAM>(output));
  }
  SetFocus(list_of(dialog));
}

void click(HWND dialog, const NMITEMACTIVATE& hit) {
  if (!item_mode()) {
    // Outside item mode, each list item's lParam is a catalog tree item. A zero lParam selects
    // nothing.
    const LPARAM child = bxrListView_GetItemlParam(list_of(dialog), hit.iItem, 0);
    HWND tree = krbrowser::CatalogTreeWindow();
    if (child && tree) {
      TreeView_SelectItem(tree, reinterpret_cast<HTREEITEM>(child));
      bxrSelectCatItem(tree, list_of(dialog), reinterpret_cast<HTREEITEM>(child));
    }
  }
  KR3DLink_ShowView(krbrowser::CurrentDrawView().GetHandle());
}

LRESULT on_list_notify(HWND dialog, NMHDR* header) {
  switch (header->code) {
    case LVN_ITEMCHANGED:
      row_chosen(dialog, *reinterpret_cast<NMLISTVIEW*>(header));
      return 0;
    case NM_DBLCLK:
      double_click(dialog);
      return 0;
    case NM_CLICK:
      click(dialog, *reinterpret_cast<NMITEMACTIVATE*>(header));
      return 0;
    case LVN_KEYDOWN:
      // F5 in the list refreshes the catalog tree.
      if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_F5)
        BxrRefreshTreeView(krbrowser::CatalogDialog().GetHandle());
      return 0;
    default:
      return 0;
  }
}

void draw_item(const DRAWITEMSTRUCT* item) {
  // itemData is the parts row index. Invisible rows in item mode take the highlight colour as
  // their text colour.
  if (item_mode() && bxr_PartsIsInvisible(static_cast<int>(item->itemData)))
    DrawListViewItemWithTextColor(item, GetSysColor(COLOR_HIGHLIGHT));
  else
    DrawListViewItem(item);
}

void paint_bar(HWND dialog) {
  RECT bar = bar_rect(dialog);
  // Invalidated before BeginPaint, so the bar lies in the update region and is redrawn as a push
  // button.
  InvalidateRect(dialog, &bar, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  DrawFrameControl(dc, &bar, DFC_BUTTON, DFCS_BUTTONPUSH);
  EndPaint(dialog, &ps);
}

void mouse_move(HWND dialog, DataListRecord* rec, LPARAM lparam) {
  if (rec->drag.IsDragging()) {
    rec->drag.MoveTo(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
    return;
  }
  const POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  HWND child = ChildWindowFromPoint(dialog, pt);
  // Any child control with a nonzero ID under the pointer gets the sizing cursor.
  if (child && child != dialog && GetDlgCtrlID(child) != 0)
    SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
}

void begin_drag(HWND dialog, DataListRecord* rec, LPARAM lparam) {
  const POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  HWND child = ChildWindowFromPoint(dialog, pt);
  // A drag starts only on the bar itself.
  if (!child || GetDlgCtrlID(child) != KRRES_C_DATA_BAR) return;
  RECT c;
  GetClientRect(dialog, &c);
  const RECT bar = bar_rect(dialog);
  // Keeps the bar kDataListMargin pixels inside both client edges.
  const RECT limit = {c.left + krbrowser::kDataListMargin, c.top,
                      std::abs(c.right - krbrowser::kDataListMargin), c.bottom};
  rec->drag.BeginDrag(dialog, krbrowser::kDragVertical, KRRES_C_DATA_BAR, &bar, &limit);
}

void end_drag(HWND dialog, DataListRecord* rec) {
  if (!rec->drag.IsDragging()) return;
  const RECT bar = rec->drag.EndDrag();
  // The bar's left edge becomes the splitter before the relayout.
  rec->splitter = bar.left;
  bxrLayoutDataListDlg(dialog);
  const RECT now = bar_rect(dialog);
  InvalidateRect(dialog, &now, TRUE);
}

INT_PTR dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  DataListRecord* rec = record_of(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      init_dialog(dialog);
      // FALSE tells the dialog manager not to set the default focus.
      return FALSE;
    case WM_DESTROY:
      destroy_dialog(dialog);
      return 0;
    case WM_SIZE:
      bxrLayoutDataListDlg(dialog);
      return 0;
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lparam);
      if (header && header->idFrom == KRRES_C_DATA_LIST) on_list_notify(dialog, header);
      return 0;
    }
    case WM_DRAWITEM:
      if (wparam == KRRES_C_DATA_LIST) draw_item(reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      // Returns 1 for every WM_DRAWITEM, including controls other than the list.
      return 1;
    case WM_PAINT:
      paint_bar(dialog);
      return 0;
    case WM_MOUSEMOVE:
      if (rec) mouse_move(dialog, rec, lparam);
      return 0;
    case WM_LBUTTONDOWN:
      if (rec) begin_drag(dialog, rec, lparam);
      return 0;
    case WM_LBUTTONUP:
      if (rec) end_drag(dialog, rec);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

INT_PTR CALLBACK bxrDataDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("DataListDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return dialog_message(dialog, msg, wparam, lparam); });
}

int bxrLayoutDataListDlg(HWND dialog) {
  DataListRecord* rec = record_of(dialog);
  // Returns 0 without a record, or when LayoutDataList reports an empty client area; nothing is
  // moved then.
  if (!rec) return 0;
  RECT c;
  GetClientRect(dialog, &c);
  krbrowser::DataListLayout out;
  if (!krbrowser::LayoutDataList({c.left, c.top, c.right, c.bottom}, rec->splitter,
                                 rec->last_client.right, bxrGridWin_HasRows(rec->grid) != 0,
                                 bar_width(), &out))
    return 0;
  // Keeps the splitter as LayoutDataList scaled and limited it.
  rec->splitter = out.splitter;
  HWND list = list_of(dialog);
  krlayer::PlaceWindow(list, out.list.x, out.list.y, out.list.w, out.list.h);
  RECT lc;
  GetClientRect(list, &lc);
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, lc.right - lc.left);
  if (rec->grid) {
    krlayer::PlaceWindow(rec->grid, out.grid.x, out.grid.y, out.grid.w, out.grid.h);
    bxrGridWin_LayoutColumns(rec->grid);
  }
  krlayer::PlaceWindow(krlayer::DlgItem(dialog, KRRES_C_DATA_BAR), out.bar.x, out.bar.y, out.bar.w,
                       out.bar.h);
  // Stored after layout, so the next resize scales from this right edge.
  rec->last_client = c;
  return 1;
}

HWND bxrGetDataListGridWnd(HWND dialog) {
  // Null for any window that is not a data list dialog.
  DataListRecord* rec = record_of(dialog);
  return rec ? rec->grid : nullptr;
}

HWND bxrGetDataListGridCtl(HWND dialog) {
  HWND grid = bxrGetDataListGridWnd(dialog);
  return grid ? bxrGridWin_GetGridCtl(grid) : nullptr;
}

}  // extern "C"
