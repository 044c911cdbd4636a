// The browse-for-parts dialog with which the data editor picks a referenced
// part: a catalog tree of its own, opened at the caller's catalog; OK takes
// a data item other than the excluded one.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "browser_services.h"
#include "catalog_tree.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "proc_guard.h"

namespace {

// The caller's record and the excluded catalog while the dialog runs.
CatInfo* g_record = nullptr;
// Set only while bxrGetPartsInfoFromBrowse runs the dialog and reset to null and 0 afterwards; the
// dialog procedure reads these because the dialog parameter passed is 0.
int g_excluded = 0;

HWND tree_of(HWND dialog) { return GetDlgItem(dialog, KRRES_C_BROWSE_TREE); }

// A data item (no children, even unread ones), other than the excluded one.
bool choosable(HWND tree) {
  HTREEITEM item = TreeView_GetSelection(tree);
  const CatInfo* record = bxrGetTreeItemCatInfo(tree, item);
  // FCID must be 0 as well as the item having no child item, and an item without a record never
  // counts.
  return record && !TreeView_GetChild(tree, item) && record->FCID == 0 && record->ID != g_excluded;
}

void update_ok(HWND dialog) { EnableWindow(GetDlgItem(dialog, IDOK), choosable(tree_of(dialog))); }

void init_dialog(HWND dialog) {
  HWND tree = tree_of(dialog);
  // This image list is taken back and destroyed in WM_DESTROY.
  TreeView_SetImageList(tree, bxrCreateCatImageList(1), TVSIL_NORMAL);
  // The tree is filled from its root, opened at the caller's record ID (0 without one), and the
  // item returned by the fill is selected.
  bxrSelectTreeItem(tree, bxrFillCatTree(tree, TVI_ROOT, g_record ? g_record->ID : 0, nullptr));
  SetFocus(tree);
  // OK starts disabled unless the item selected at opening already qualifies.
  update_ok(dialog);
}

void end_with_choice(HWND dialog) {
  HWND tree = tree_of(dialog);
  const CatInfo* record = bxrGetTreeItemCatInfo(tree, TreeView_GetSelection(tree));
  // Checked again at OK, so a missing or unqualified selection ends the dialog with 0, as a cancel
  // does, and copies nothing.
  if (!record || !choosable(tree)) {
    EndDialog(dialog, 0);
    return;
  }
  // The whole record is copied into the caller's structure; g_record cannot be null here because
  // the entry point returns early for a null record.
  std::memcpy(g_record, record, sizeof *g_record);
  EndDialog(dialog, 1);
}

INT_PTR dialog_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      init_dialog(dialog);
      // FALSE because focus was already put on the tree; TRUE would let the system move focus to
      // the default control.
      return FALSE;
    case WM_NOTIFY: {
      const auto* change = reinterpret_cast<NMTREEVIEWA*>(lparam);
      if (change->hdr.idFrom != KRRES_C_BROWSE_TREE) return 0;
      // Only selection changes made by the user expand the children and update OK; changes made by
      // code (TVC_UNKNOWN) are ignored.
      if ((change->hdr.code == TVN_SELCHANGEDA || change->hdr.code == TVN_SELCHANGEDW) &&
          (change->action == TVC_BYMOUSE || change->action == TVC_BYKEYBOARD)) {
        bxrExpandCatItemChildren(change->hdr.hwndFrom, change->itemNew.hItem);
        update_ok(dialog);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) end_with_choice(dialog);
      if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY: {
      HWND tree = tree_of(dialog);
      // Reverses init_dialog: the image list is detached and destroyed, then the items are
      // deleted.
      bxrDestroyImageList(TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL));
      bxrDeleteAllCatTreeItems(tree);
      return 0;
    }
    default:
      return 0;
  }
}

INT_PTR CALLBACK browse_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("BrowseDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return dialog_message(dialog, msg, wparam, lparam); });
}

}  // namespace

extern "C" int bxrGetPartsInfoFromBrowse(HWND owner, int excluded_cat_id, CatInfo* record) {
  // A null record returns 0 without showing the dialog.
  if (!record) return 0;
  g_record = record;
  g_excluded = excluded_cat_id;
  const INT_PTR result = bxrBoxDialogWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                               KRRES_D_BROWSE_PARTS, owner, browse_proc, 0);
  g_record = nullptr;
  g_excluded = 0;
  // Only an end code of 1, given after a record was copied, yields 1; a cancel, an end code of 0
  // or a failure to show the dialog (any other value) yields 0.
  return result == 1 ? 1 : 0;
}
