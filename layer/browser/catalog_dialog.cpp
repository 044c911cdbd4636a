// The catalog dialog with its tree pane: the tree's notifications (choosing
// an item by mouse or keyboard, opening a branch with its button, the
// single-click expand timer, refresh, item colours), showing the tree pane
// and laying the dialog out.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "catalog_queries.h"
#include "catalog_rules.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "proc_guard.h"

namespace {

// The dialog's only timer id; setting it again replaces a pending timer, so a second click
// restarts the delay.
constexpr UINT_PTR kExpandTimer = 100;
// The default branch of dialog_message answers this message number by giving the tree the focus.
constexpr int kEnterMessage = 1125;
constexpr int kHotKeyTextLimit = 256;
constexpr int kComboFieldHeight = 18;
// The combos whose edit fields are subclassed at init and released at destroy.
constexpr int kPaneCombos[] = {KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_LIST_COMBO,
                               KRRES_C_CAT_HOTKEY_COMBO};

// The tree's process-wide state.
bool g_collapse = false;       // the expand timer may collapse the selection
// Set around on_expanding's own selection so that the expanding notifications it raises do
// nothing.
bool g_selecting = false;      // a selection made while an item expands
// -1 means no look has been taken yet, so the first look always reports a change.
int g_root_data_exists = -1;   // of the first top-level record, -1 before any

HWND tree_of(HWND dialog) { return GetDlgItem(dialog, KRRES_C_CAT_TREE); }
HWND main_dialog() { return krbrowser::MainDialog().GetHandle(); }
bool single_expand() { return bxrGetTreeSingleExpand(main_dialog()) != 0; }

void start_expand_timer(HWND dialog) {
  // Half the double-click time, for example 250 ms for a 500 ms setting; an NM_DBLCLK that comes
  // first kills the timer.
  SetTimer(dialog, kExpandTimer, GetDoubleClickTime() / 2, nullptr);
}

// Reads whether the first top-level record's data exists; true when it
// changed since the last look.
bool root_data_changed(HWND tree) {
  const CatInfo* root = bxrGetTreeItemCatInfo(tree, TreeView_GetRoot(tree));
  const int exists = root ? bxrCatInfoDataExists(root) : 0;
  // For example, g_root_data_exists is -1 at start, so a first look finding 0 reports a change and
  // stores 0.
  const bool changed = exists != g_root_data_exists;
  g_root_data_exists = exists;
  return changed;
}

// The item under the cursor and where on it.
HTREEITEM hit_item(HWND tree, UINT* flags) {
  TVHITTESTINFO hit = {};
  // The cursor position when the notification is handled, turned into tree client coordinates.
  GetCursorPos(&hit.pt);
  ScreenToClient(tree, &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree, &hit);
  *flags = hit.flags;
  return item;
}

void choose(HWND tree, HTREEITEM item) {
  bxrSelectCatItem(tree, krbrowser::DataListWindow(), item);
}

void on_selection(HWND dialog, HWND tree, const NMTREEVIEWA& change) {
  // Only changes made by mouse or keyboard choose an item. The programmatic selections in
  // on_expanding and on_right_click are skipped here because they call choose themselves.
  if (change.action == TVC_BYMOUSE || change.action == TVC_BYKEYBOARD) {
    // The whole tree repaints because item colours depend on the selected and focus state.
    InvalidateRect(tree, nullptr, TRUE);
    choose(tree, change.itemNew.hItem);
    // With single expand off, an item with children is opened by the timer. g_collapse is false,
    // so an item that is already open stays open.
    if (!single_expand() && TreeView_GetChild(tree, change.itemNew.hItem)) {
      g_collapse = false;
      start_expand_timer(dialog);
    }
    if (change.action == TVC_BYKEYBOARD) SetFocus(tree);
  }
  // Runs on every selection change, programmatic ones included, so on_click compares against a
  // current value.
  root_data_changed(tree);
}

void on_click(HWND dialog, HWND tree) {
  // Item colours depend on whether the data exists, so a change in the root's data repaints the
  // tree.
  if (root_data_changed(tree)) InvalidateRect(tree, nullptr, TRUE);
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // A click on the item that is already selected raises no selection change. Here the timer
  // toggles the item instead: g_collapse lets on_expand_timer close it if it is open.
  if (item && (flags & TVHT_ONITEM) && item == TreeView_GetSelection(tree) && !single_expand()) {
    g_collapse = true;
    start_expand_timer(dialog);
  }
}

void on_expand_timer(HWND dialog) {
  // One shot: the timer is killed before anything else.
  KillTimer(dialog, kExpandTimer);
  // Checked again because the setting may have changed after the timer started.
  if (single_expand()) return;
  HWND tree = tree_of(dialog);
  HTREEITEM item = TreeView_GetSelection(tree);
  if (!item) return;
  // A closed item opens; an open one closes only when the timer came from a click on the
  // selection.
  if (!bxrTreeItemIsExpanded(tree, item))
    TreeView_Expand(tree, item, TVE_EXPAND);
  else if (g_collapse)
    TreeView_Expand(tree, item, TVE_COLLAPSE);
}

// An item opened with its button is chosen first, so that its children are
// read.
void on_expanding(HWND tree) {
  // Ignored while the tree is hidden or while this function is selecting.
  if (!IsWindowVisible(tree) || g_selecting) return;
  const int pane = bxrGetCatPaneButton(main_dialog());
  // Only when there is no pane button (0) or the tree pane is showing.
  if (pane != 0 && pane != krbrowser::kPaneTree) return;
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // Only a click on the button of an item that is not selected; the selected item has already been
  // chosen.
  if (!item || !(flags & TVHT_ONITEMBUTTON) || item == TreeView_GetSelection(tree)) return;
  g_selecting = true;
  TreeView_SelectItem(tree, item);
  choose(tree, item);
  g_selecting = false;
}

void on_right_click(HWND dialog, HWND tree) {
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // The item under the cursor is selected and chosen first, so the menu opens on it.
  if (item && (flags & TVHT_ONITEM) && item != TreeView_GetSelection(tree)) {
    TreeView_SelectItem(tree, item);
    choose(tree, item);
  }
  POINT at;
  GetCursorPos(&at);
  bxrShowCatTreeMenu(dialog, at);
}

COLORREF colour(krbrowser::SysColour c) {
  // kGrayText, and any value outside the listed cases, gives the gray text colour.
  switch (c) {
    case krbrowser::SysColour::kWindow:
      return GetSysColor(COLOR_WINDOW);
    case krbrowser::SysColour::kWindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case krbrowser::SysColour::kHighlight:
      return GetSysColor(COLOR_HIGHLIGHT);
    case krbrowser::SysColour::kHighlightText:
      return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case krbrowser::SysColour::kGrayText:
      break;
  }
  return GetSysColor(COLOR_GRAYTEXT);
}

bool shown_for_all(const CatInfo& record, void*) {
  return bxrGetCatInfoShowStatus(&record, 0, BxrgPartsAccessRight(nullptr)) != 0;
}

// Whether an item and every item above it are shown to everybody.
bool item_shown(HWND tree, HTREEITEM item) {
  // Walks from the item up through its parents to the root. Items without a record are passed
  // over, and the walk stops false at the first record that is not shown.
  for (; item; item = TreeView_GetParent(tree, item)) {
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
    if (record && !shown_for_all(*record, nullptr)) return false;
  }
  return true;
}

LRESULT on_custom_draw(HWND tree, NMTVCUSTOMDRAW* draw) {
  // Asks for a notification for each item; all other stages draw by default.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
  const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
  // Items without a record keep the default colours.
  if (!record) return CDRF_DODEFAULT;
  // An item that is either selected or focused counts as marked.
  const bool marked = (draw->nmcd.uItemState & (CDIS_SELECTED | CDIS_FOCUS)) != 0;
  const krbrowser::ItemColours c =
      krbrowser::TreeItemColours(item_shown(tree, item), marked, bxrCatInfoDataExists(record) != 0);
  draw->clrText = colour(c.text);
  draw->clrTextBk = colour(c.background);
  // CDRF_NEWFONT makes the control use the colours set above.
  return CDRF_NEWFONT;
}

LRESULT on_tree_notify(HWND dialog, NMHDR* header) {
  HWND tree = header->hwndFrom;
  switch (header->code) {
    // The A and W codes are both taken. The fields read (action, itemNew.hItem) sit at the same
    // place in both structures, so the A form serves for either.
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      on_selection(dialog, tree, *reinterpret_cast<NMTREEVIEWA*>(header));
      return 0;
    case NM_CLICK:
      on_click(dialog, tree);
      return 0;
    case NM_DBLCLK:
      // A double click cancels a pending single-click timer and its collapse.
      KillTimer(dialog, kExpandTimer);
      g_collapse = false;
      return 0;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
      on_expanding(tree);
      return 0;
    case NM_RCLICK:
      on_right_click(dialog, tree);
      // Nonzero stops the control's default right-click handling, because the catalog menu has
      // already been shown.
      return 1;
    case TVN_KEYDOWN:
      if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_F5) BxrRefreshTreeView(dialog);
      return 0;
    case NM_CUSTOMDRAW:
      return on_custom_draw(tree, reinterpret_cast<NMTVCUSTOMDRAW*>(header));
    default:
      return 0;
  }
}

HWND combo_edit(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  // The combo's child Edit window, found by its class; nullptr when there is none.
  return combo ? BxrGethWndFromClass(combo, "Edit") : nullptr;
}

void init_dialog(HWND dialog) {
  krbrowser::CatalogDialog().SetHandle(dialog);
  SendDlgItemMessageA(dialog, KRRES_C_CAT_HOTKEY_COMBO, CB_LIMITTEXT, kHotKeyTextLimit, 0);
  // Enter in an edit field reaches the dialog with the combo.
  for (int id : kPaneCombos) {
    HWND edit = combo_edit(dialog, id);
    // The subclass is given the combo's handle and the dialog.
    if (edit) BxrLoadSubClass(edit, reinterpret_cast<LONG_PTR>(GetDlgItem(dialog, id)), dialog, 0);
  }
  TreeView_SetImageList(tree_of(dialog), bxrCreateCatImageList(1), TVSIL_NORMAL);
}

void destroy_dialog(HWND dialog) {
  KillTimer(dialog, kExpandTimer);
  for (int id : kPaneCombos) {
    HWND edit = combo_edit(dialog, id);
    if (edit) BxrUnLoadSubClass(edit);
  }
  HWND tree = tree_of(dialog);
  bxrDeleteAllCatTreeItems(tree);
  // TreeView_SetImageList returns the previous list, so the list is detached and destroyed in one
  // step; this frees the list made at init.
  bxrDestroyImageList(TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL));
  // The shared handle is cleared only while it still names this dialog.
  if (krbrowser::CatalogDialog().GetHandle() == dialog) krbrowser::CatalogDialog().SetHandle(nullptr);
  // Reset so that the next dialog's first look reports a change.
  g_root_data_exists = -1;
}

INT_PTR dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      // No focus taken: that would activate the host before the main
      // dialog is ready.
      init_dialog(dialog);
      // Returning FALSE from WM_INITDIALOG stops the dialog manager from setting a default focus.
      return FALSE;
    case WM_DESTROY:
      destroy_dialog(dialog);
      return 0;
    case WM_SIZE:
      bxrLayoutCatDlg(dialog);
      return 0;
    case WM_TIMER:
      if (wparam == kExpandTimer) on_expand_timer(dialog);
      return 0;
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lparam);
      // Only the tree's notifications are handled.
      if (!header || header->idFrom != KRRES_C_CAT_TREE) return 0;
      // The notification's result goes in DWLP_MSGRESULT, and TRUE tells the dialog manager to use
      // it; the custom-draw replies depend on this.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, on_tree_notify(dialog, header));
      return TRUE;
    }
    default:
      if (msg == kEnterMessage) SetFocus(tree_of(dialog));
      return 0;
  }
}

void place(HWND dialog, int id, int x, int y, int w, int h) {
  HWND control = GetDlgItem(dialog, id);
  // Absolute sizes keep a negative width or height from reaching MoveWindow.
  if (control) MoveWindow(control, x, y, std::abs(w), std::abs(h), TRUE);
}

void set_field_height(HWND dialog, int id) {
  // An index of -1 sets the height of the selection field, not of the list items.
  SendDlgItemMessageA(dialog, id, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kComboFieldHeight);
}

}  // namespace

extern "C" {

INT_PTR CALLBACK bxrCatDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("CatDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return dialog_message(dialog, msg, wparam, lparam); });
}

HWND bxrGetCatDlgWindowHandle(void) { return krbrowser::CatalogDialog().GetHandle(); }

int bxrSetCatDlgPane(HWND dialog, int pane, int cat_id, const char* title) {
  (void)pane;  // the other panes come with their own controls
  if (!dialog) return 0;
  // Every pane control is hidden first; afterwards only the tree and the hotkey combo are shown.
  for (int id : {KRRES_C_CAT_LIST_COMBO, KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_TREE,
                 KRRES_C_CAT_HOTKEY_COMBO, KRRES_C_CAT_FAVORITES})
    ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  // When not online and bit 0x10 of the app code is set, the data list is laid out and the tree is
  // not filled.
  const bool offline_only = BxrCheckOnLineStatus() != 1 && (BxrgAppCode(nullptr) & 0x10);
  if (offline_only)
    bxrLayoutDataListDlg(krbrowser::DataList().GetHandle());
  else
    bxrFillCatTreeIfEmpty(cat_id, title);
  ShowWindow(tree_of(dialog), SW_SHOW);
  ShowWindow(GetDlgItem(dialog, KRRES_C_CAT_HOTKEY_COMBO), SW_SHOW);
  bxrFillHotKeyCombo(dialog);
  // Laid out again because the hotkey combo's visibility moves the top of the tree.
  bxrLayoutCatDlg(dialog);
  return 1;
}

void bxrLayoutCatDlg(HWND dialog) {
  if (!dialog) return;
  RECT c;
  GetClientRect(dialog, &c);
  const int w = c.right - c.left;
  HWND hotkey = GetDlgItem(dialog, KRRES_C_CAT_HOTKEY_COMBO);
  set_field_height(dialog, KRRES_C_CAT_HOTKEY_COMBO);
  // 210 is the combo's full height with its drop-down list; the visible field height is read back
  // below.
  place(dialog, KRRES_C_CAT_HOTKEY_COMBO, c.left, c.top + 6, c.right, 210);
  RECT field = {};
  if (hotkey) GetClientRect(hotkey, &field);
  const int h = field.bottom - field.top;
  // For example, a client top of 0 and an 18-pixel field put the tree at 26; without a visible
  // hotkey combo it starts at 8.
  const int t = hotkey && IsWindowVisible(hotkey) ? c.top + h + 8 : 8;
  place(dialog, KRRES_C_CAT_TREE, c.left, t, w, c.bottom - t);
  // The other panes share one rectangle filling the client area from 6 pixels below its top.
  for (int id : {KRRES_C_CAT_FAVORITES, KRRES_C_CAT_LIST_COMBO, KRRES_C_CAT_SEARCH_COMBO})
    place(dialog, id, c.left, c.top + 6, w, c.bottom - (c.top + 6));
  set_field_height(dialog, KRRES_C_CAT_LIST_COMBO);
  set_field_height(dialog, KRRES_C_CAT_SEARCH_COMBO);
}

}  // extern "C"
