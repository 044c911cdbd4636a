// The catalog dialog's procedure: the tree's notifications (choosing an item
// by mouse or keyboard, opening a branch with its button, the single-click
// expand timer, refresh, item colours), Enter in the subclassed edit fields
// (message 1125) by control, the combos' commands and the background double
// click. The panes themselves are in catalog_panes.cpp.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "browser_links.h"
#include "browser_parts.h"
#include "browser_services.h"
#include "catalog_dialog_rules.h"
#include "catalog_edit_internal.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "catalog_rules.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "explorer_internal.h"
#include "favorites.h"
#include "krres_ids.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "main_dialog.h"
#include "online_session.h"
#include "parts_search_internal.h"
#include "proc_guard.h"

namespace {

// Timer ID; WM_TIMER compares wparam against it.
constexpr UINT_PTR kExpandTimer = 100;
// The message that the subclassed edit fields send for Enter, with the control ID in lparam, which
// dialog_message hands to on_enter.
constexpr int kEnterMessage = 1125;
// Used both as the hot-key combo's text limit and as the buffer size in on_enter.
constexpr int kHotKeyTextLimit = 256;
// The combos whose edit fields report Enter (the parts search text once
// the panel is made).
constexpr int kPaneCombos[] = {KRRES_C_PS_TEXT, KRRES_C_CAT_SEARCH_COMBO, KRRES_C_CAT_LIST_COMBO,
                               KRRES_C_CAT_HOTKEY_COMBO};

// The tree's process-wide state.
bool g_collapse = false;       // the expand timer may collapse the selection
// Guards on_expanding against re-entry while its own TreeView_SelectItem and choose calls run.
bool g_selecting = false;      // a selection made while an item expands
// Starting at -1 makes the first root_data_changed call report a change whatever the root holds;
// destroy_dialog restores -1 for the next dialog.
int g_root_data_exists = -1;   // of the first top-level record, -1 before any

HWND tree_of(HWND dialog) { return krlayer::DlgItem(dialog, KRRES_C_CAT_TREE); }
HWND main_dialog() { return krbrowser::MainDialog().GetHandle(); }
// In the main dialog's single-expand mode the expand timer is never started, and a pending one
// does nothing.
bool single_expand() { return bxrGetTreeSingleExpand(main_dialog()) != 0; }

void start_expand_timer(HWND dialog) {
  // The delay is half the system double-click time; an NM_DBLCLK before it fires kills the timer.
  SetTimer(dialog, kExpandTimer, GetDoubleClickTime() / 2, nullptr);
}

// Reads whether the first top-level record's data exists; true when it
// changed since the last look.
bool root_data_changed(HWND tree) {
  // Without a root item or record the state counts as 0, so a tree that empties after having data
  // also reports a change.
  const CatInfo* root = bxrGetTreeItemCatInfo(tree, TreeView_GetRoot(tree));
  const int exists = root ? bxrCatInfoDataExists(root) : 0;
  const bool changed = exists != g_root_data_exists;
  g_root_data_exists = exists;
  return changed;
}

// The item under the cursor and where on it.
HTREEITEM hit_item(HWND tree, UINT* flags) {
  TVHITTESTINFO hit = {};
  // Uses the cursor position at the time the notification is handled, converted to tree
  // coordinates.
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
  // Selection changes made by code neither choose the item nor arm the timer.
  if (change.action == TVC_BYMOUSE || change.action == TVC_BYKEYBOARD) {
    // The whole tree is repainted so the custom-draw colours follow the new selection.
    InvalidateRect(tree, nullptr, TRUE);
    choose(tree, change.itemNew.hItem);
    // An item with children is only expanded by the timer: g_collapse false makes on_expand_timer
    // leave an expanded item as it is.
    if (!single_expand() && TreeView_GetChild(tree, change.itemNew.hItem)) {
      g_collapse = false;
      start_expand_timer(dialog);
    }
    if (change.action == TVC_BYKEYBOARD) SetFocus(tree);
  }
  // The root's data state is refreshed on every selection change, including changes made by code.
  root_data_changed(tree);
}

void on_click(HWND dialog, HWND tree) {
  if (root_data_changed(tree)) InvalidateRect(tree, nullptr, TRUE);
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // A click on the item that is already selected sends no TVN_SELCHANGED, so the timer is armed
  // here with g_collapse true; it then collapses an expanded item and expands a collapsed one.
  if (item && (flags & TVHT_ONITEM) && item == TreeView_GetSelection(tree) && !single_expand()) {
    g_collapse = true;
    start_expand_timer(dialog);
  }
}

void on_expand_timer(HWND dialog) {
  // Killed first so that each arming fires once.
  KillTimer(dialog, kExpandTimer);
  // Checked again because single-expand mode may have been switched on while the timer was
  // pending.
  if (single_expand()) return;
  HWND tree = tree_of(dialog);
  HTREEITEM item = TreeView_GetSelection(tree);
  if (!item) return;
  if (!bxrTreeItemIsExpanded(tree, item))
    TreeView_Expand(tree, item, TVE_EXPAND);
  else if (g_collapse)
    TreeView_Expand(tree, item, TVE_COLLAPSE);
}

// An item opened with its button is chosen first, so that its children are
// read.
void on_expanding(HWND tree) {
  // Ignored while the tree is hidden, and while on_expanding itself is selecting, so the nested
  // notifications do not recurse.
  if (!IsWindowVisible(tree) || g_selecting) return;
  const int pane = bxrGetCatPaneButton(main_dialog());
  // Only when no pane button is set (0) or the tree pane is active.
  if (pane != 0 && pane != krbrowser::kPaneTree) return;
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // Only a click on the expand button of an item that is not selected; keyboard expansion and the
  // selected item's button pass straight through.
  if (!item || !(flags & TVHT_ONITEMBUTTON) || item == TreeView_GetSelection(tree)) return;
  g_selecting = true;
  TreeView_SelectItem(tree, item);
  choose(tree, item);
  g_selecting = false;
}

void on_right_click(HWND dialog, HWND tree) {
  UINT flags = 0;
  HTREEITEM item = hit_item(tree, &flags);
  // A right click on an unselected item selects and chooses it first, so the menu acts on that
  // item; on empty space the menu is still shown for the current selection.
  if (item && (flags & TVHT_ONITEM) && item != TreeView_GetSelection(tree)) {
    TreeView_SelectItem(tree, item);
    choose(tree, item);
  }
  POINT at;
  GetCursorPos(&at);
  bxrShowCatTreeMenu(dialog, at);
}

// kGrayText, and any value outside the listed ones, falls through to COLOR_GRAYTEXT.
COLORREF colour(krbrowser::SysColour c) {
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
  // Asks for the show status with 0 as its second argument and the current parts access right.
  return bxrGetCatInfoShowStatus(&record, 0, BxrgPartsAccessRight(nullptr)) != 0;
}

// Whether an item and every item above it are shown to everybody.
bool item_shown(HWND tree, HTREEITEM item) {
  // Walks from the item up to the root; one record not shown is enough to return false, and items
  // without a record are passed over.
  for (; item; item = TreeView_GetParent(tree, item)) {
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
    if (record && !shown_for_all(*record, nullptr)) return false;
  }
  return true;
}

LRESULT on_custom_draw(HWND tree, NMTVCUSTOMDRAW* draw) {
  // Answering CDRF_NOTIFYITEMDRAW at prepaint is what makes the control send CDDS_ITEMPREPAINT for
  // each item; all other stages get the default drawing.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
  const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
  if (!record) return CDRF_DODEFAULT;
  // An item counts as marked when it is either selected or focused.
  const bool marked = (draw->nmcd.uItemState & (CDIS_SELECTED | CDIS_FOCUS)) != 0;
  const krbrowser::ItemColours c =
      krbrowser::TreeItemColours(item_shown(tree, item), marked, bxrCatInfoDataExists(record) != 0);
  draw->clrText = colour(c.text);
  draw->clrTextBk = colour(c.background);
  // CDRF_NEWFONT makes the control use the changed clrText and clrTextBk for this item.
  return CDRF_NEWFONT;
}

LRESULT on_tree_notify(HWND dialog, NMHDR* header) {
  HWND tree = header->hwndFrom;
  LRESULT edit_result = 0;
  // The catalog edit code gets the first look; when it takes the notification, its result is
  // returned and the switch is skipped.
  if (krbrowser::OnCatalogEditNotify(dialog, header, &edit_result)) return edit_result;
  switch (header->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      on_selection(dialog, tree, *reinterpret_cast<NMTREEVIEWA*>(header));
      return 0;
    case NM_CLICK:
      on_click(dialog, tree);
      return 0;
    case NM_DBLCLK:
      // A double click cancels any pending expand or collapse, leaving the expanding to the
      // control itself.
      KillTimer(dialog, kExpandTimer);
      g_collapse = false;
      return 0;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
      on_expanding(tree);
      return 0;
    case NM_RCLICK:
      on_right_click(dialog, tree);
      // Nonzero tells the control that the right click was handled, so its default processing is
      // skipped.
      return 1;
    case TVN_KEYDOWN:
      // F5 in the tree rebuilds the tree view.
      if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_F5) BxrRefreshTreeView(dialog);
      return 0;
    case NM_CUSTOMDRAW:
      return on_custom_draw(tree, reinterpret_cast<NMTVCUSTOMDRAW*>(header));
    default:
      return 0;
  }
}

HWND combo_edit(HWND dialog, int id) {
  HWND combo = krlayer::DlgItem(dialog, id);
  // The edit field inside the combo, found by the class "Edit"; null when the combo does not
  // exist.
  return combo ? BxrGethWndFromClass(combo, "Edit") : nullptr;
}

void init_dialog(HWND dialog) {
  // Registered before the other steps, so code they call that asks CatalogDialog() for its handle
  // gets this dialog.
  krbrowser::CatalogDialog().SetHandle(dialog);
  SendDlgItemMessageA(dialog, KRRES_C_CAT_HOTKEY_COMBO, CB_LIMITTEXT, kHotKeyTextLimit, 0);
  // Enter in each combo's edit field then arrives as kEnterMessage carrying the combo's ID.
  for (int id : kPaneCombos) krbrowser::ReportComboEnter(dialog, id);
  TreeView_SetImageList(tree_of(dialog), bxrCreateCatImageList(1), TVSIL_NORMAL);
  krbrowser::InitPartsSearch(dialog);
}

void destroy_dialog(HWND dialog) {
  // Killed first so that no WM_TIMER reaches a tree that is being emptied.
  KillTimer(dialog, kExpandTimer);
  krbrowser::EndPartsSearch(dialog);
  bxrFreeFavoriteTree(krlayer::DlgItem(dialog, KRRES_C_CAT_FAVORITES));
  for (int id : kPaneCombos) {
    HWND edit = combo_edit(dialog, id);
    if (edit) BxrUnLoadSubClass(edit);
  }
  HWND tree = tree_of(dialog);
  // The items are deleted before the image list they draw with is destroyed.
  bxrDeleteAllCatTreeItems(tree);
  bxrDestroyImageList(TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL));
  // Cleared only when the handle still names this dialog, so a dialog registered in the meantime
  // keeps its handle.
  if (krbrowser::CatalogDialog().GetHandle() == dialog) krbrowser::CatalogDialog().SetHandle(nullptr);
  // Reset so that the next dialog's first root check reports a change.
  g_root_data_exists = -1;
}

// Hands a hot-key name to the hot-key selection.
void select_hot_key(const char* name) {
  // The name is stored as pending first; the selection step then takes the parts from that pending
  // name.
  bxrSetPendingHotKey(name);
  bxrSelectPendingHotKeyParts();
  bxrFocusHotKeyCombo();
}

// Enter in a subclassed edit field, by the control that holds it.
void on_enter(HWND dialog, int id) {
  switch (id) {
    case KRRES_C_CAT_SEARCH_COMBO:
    case KRRES_C_CAT_LIST_COMBO:
      krbrowser::OnCatComboEnter(dialog, id);
      return;
    case KRRES_C_PS_TEXT:
      krbrowser::OnPartsSearchEnter(dialog);
      return;
    case KRRES_C_CAT_HOTKEY_COMBO: {
      char name[kHotKeyTextLimit] = {};
      GetDlgItemTextA(dialog, id, name, sizeof name);
      select_hot_key(name);
      return;
    }
    default:
      // Enter in any other subclassed field moves the focus to the tree.
      SetFocus(tree_of(dialog));
      return;
  }
}

void on_command(HWND dialog, int id, int code) {
  switch (id) {
    case KRRES_C_CAT_SEARCH_COMBO:
    case KRRES_C_CAT_LIST_COMBO:
      krbrowser::OnCatComboCommand(dialog, id, code);
      return;
    case KRRES_C_CAT_HOTKEY_COMBO: {
      if (code != CBN_SELCHANGE) return;
      HWND combo = krlayer::DlgItem(dialog, id);
      const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
      const LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
      // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and CB_GETLBTEXTLEN then gives
      // CB_ERR too; either one stops here.
      if (index < 0 || len < 0) return;
      // One extra byte for the terminator that CB_GETLBTEXT writes, trimmed off again by the
      // resize that follows.
      std::string line(static_cast<size_t>(len) + 1, '\0');
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(line.data()));
      line.resize(std::strlen(line.c_str()));
      select_hot_key(krbrowser::HotKeyNameOfLine(line).c_str());
      return;
    }
    default:
      // Every other control ID, including the parts search controls, goes to the parts search
      // handler.
      krbrowser::OnPartsSearchCommand(dialog, id, code);
      return;
  }
}

// The favourites tree: a link chosen by the user selects its part (also a
// click on the link already selected); a double click on a link returns to
// the catalog tree pane.
void on_favorites_notify(HWND dialog, NMHDR* header) {
  HWND tree = header->hwndFrom;
  // The favourites code sees each notification before the link handling below.
  bxrFavoriteTreeNotify(tree, static_cast<int>(header->idFrom), header);
  switch (header->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(header);
      if (nm->action == TVC_BYMOUSE || nm->action == TVC_BYKEYBOARD) bxrOpenFavoriteLink(tree, nm->itemNew.hItem);
      break;
    }
    case NM_CLICK: {
      HTREEITEM item = krbrowser::explorer::ItemAtCursor(tree);
      // Clicking the item that already has the caret sends no TVN_SELCHANGED, so its link is
      // opened here.
      if (item && item == reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0))) {
        bxrOpenFavoriteLink(tree, item);
      }
      break;
    }
    case NM_DBLCLK:
      // A double click on a folder stays in the favourites pane.
      if (!bxrIsFavoriteFolderSelected(tree)) bxrReturnToTreePane(dialog);
      break;
    default:
      break;
  }
}

INT_PTR dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      // No focus taken: that would activate the host before the main
      // dialog is ready.
      init_dialog(dialog);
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
      // Favourites and parts-list notifications return 0 without setting DWLP_MSGRESULT.
      if (header && header->idFrom == KRRES_C_CAT_FAVORITES) {
        on_favorites_notify(dialog, header);
        return 0;
      }
      if (header && header->idFrom == KRRES_C_PS_LIST) {
        krbrowser::OnPartsSearchListNotify(dialog, header);
        return 0;
      }
      if (!header || header->idFrom != KRRES_C_CAT_TREE) return 0;
      // A dialog procedure's return value is not the notification result, so the tree's results
      // (custom-draw flags, the 1 for NM_RCLICK) go through DWLP_MSGRESULT with TRUE.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, on_tree_notify(dialog, header));
      return TRUE;
    }
    case WM_COMMAND:
      on_command(dialog, LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // Only owner-drawn combo items are drawn here; anything else gets FALSE so the default
      // drawing applies.
      if (!item || item->CtlType != ODT_COMBOBOX) return FALSE;
      DrawComboList(item);
      return TRUE;
    }
    case WM_LBUTTONDBLCLK:
      bxrToggleCatLayout(dialog);
      return 0;
    default:
      // lparam carries the ID of the control in which Enter was pressed.
      if (msg == kEnterMessage) on_enter(dialog, static_cast<int>(lparam));
      return 0;
  }
}

}  // namespace

namespace krbrowser {

void ReportComboEnter(HWND dialog, int id) {
  HWND edit = combo_edit(dialog, id);
  // A combo without an edit field is left alone; the subclass is given the combo's handle and the
  // dialog.
  if (edit) BxrLoadSubClass(edit, reinterpret_cast<LONG_PTR>(krlayer::DlgItem(dialog, id)), dialog, 0);
}

}  // namespace krbrowser

extern "C" {

INT_PTR CALLBACK bxrCatDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("CatDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return dialog_message(dialog, msg, wparam, lparam); });
}

// Null when no catalog dialog is registered, including after destroy_dialog cleared it.
HWND bxrGetCatDlgWindowHandle(void) { return krbrowser::CatalogDialog().GetHandle(); }

}  // extern "C"
