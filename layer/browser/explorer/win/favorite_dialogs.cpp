// The favourites folder dialog (template 167), which chooses the favourites
// root, and the add-favourite dialog (template 168), which stores the current
// part as a link and makes, renames and deletes folders and links of the tree.
#include <cstring>
#include <string>

#include "catalog_queries.h"
#include "explorer_internal.h"
#include "explorer_rules.h"
#include "favorites.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_window_utils.h"
#include "proc_guard.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"

namespace {

using krbrowser::favorites::StoreResult;

// Process-wide state of the two dialogs.
char g_selection[MAX_PATH];  // handed between bxrShowFavoriteDlg and the dialogs
// Non-null only while a tree label edit runs; while it is set, Store, End edit and Cancel end that
// edit instead of acting on the dialog, and end_label clears it.
HWND g_editing;              // the edit control of a running label edit
// Once set, Cancel still returns 1, so bxrShowFavoriteDlg rebuilds the caller's tree even when
// nothing was stored.
bool g_changed;              // a folder or file was made, renamed or deleted
// The fonts bxrSetDlgItemFontByLangID gave the name field and the tree; WM_DESTROY deletes them
// and resets both slots to null.
HFONT g_fonts[2];

// The buffer starts zeroed, so an item the explorer tree gives no path for comes back as an empty
// string, which end_label tests.
std::string item_path(HWND tree, HTREEITEM item) {
  char path[MAX_PATH] = {};
  ExplorerTreeView_GetItemPath(tree, item, path);
  return path;
}

// Wraps TVM_GETNEXTITEM: how is a TVGN_ code, and item may be null for codes such as TVGN_CARET
// that need no start item.
HTREEITEM tree_item(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// Does nothing when no favourites root can be had; otherwise it preselects g_selection when that
// holds a path, that is, the caller tree's selection or the link just stored.
void setup_tree(HWND tree, int flags) {
  char root[MAX_PATH] = {};
  if (bxrGetFavoriteRootPath(root, sizeof root) <= 0) return;
  ExplorerTreeView_Setup(tree, root, g_selection[0] ? g_selection : nullptr, krbrowser::kFavoriteExtension,
                         flags);
}

// New folder needs a selection: on the root it is always enabled, elsewhere only on a folder; for
// example a selected link disables New folder but leaves Rename and Delete enabled, and the root
// disables those two.
void update_buttons(HWND dialog) {
  HWND tree = GetDlgItem(dialog, KRRES_C_FAVA_TREE);
  const bool selected = tree_item(tree, nullptr, TVGN_CARET) != nullptr;
  const bool plain = selected && !bxrIsFavoriteRootSelected(dialog);
  EnableWindow(GetDlgItem(dialog, KRRES_C_FAVA_NEW_FOLDER),
               plain ? bxrIsFavoriteFolderSelected(tree) != 0 : selected);
  EnableWindow(GetDlgItem(dialog, KRRES_C_FAVA_RENAME), plain);
  EnableWindow(GetDlgItem(dialog, KRRES_C_FAVA_DELETE), plain);
}

// The item is found again by its path after the refresh, not by its old handle.
void refresh_and_select(HWND tree, const std::string& path) {
  bxrRefreshFavoriteTree(tree);
  ExplorerTreeView_SelectPath(tree, path.c_str());
}

// Folder dialog -------------------------------------------------------------

INT_PTR folder_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    // bxrGetFavoriteRootPath also creates the root folder when it is missing, so the shown path
    // exists.
    case WM_INITDIALOG: {
      char root[MAX_PATH] = {};
      bxrGetFavoriteRootPath(root, sizeof root);
      SetDlgItemTextA(dialog, KRRES_C_FAVF_PATH, root);
      return TRUE;
    }
    case WM_COMMAND: {
      // The field is read once per command, so Browse, Explore and OK all act on the typed text
      // even before it is saved.
      char field[1024] = {};
      GetDlgItemTextA(dialog, KRRES_C_FAVF_PATH, field, sizeof field);
      switch (LOWORD(wparam)) {
        case KRRES_C_FAVF_BROWSE: {
          char title[256] = {}, chosen[MAX_PATH] = {}, start[MAX_PATH] = {};
          // The browse start is cut to MAX_PATH, while the field may hold up to 1023 characters.
          lstrcpynA(start, field, sizeof start);
          KRResLoadString(KRRES_S_FAV_BROWSE_TITLE, title, sizeof title);
          // The field changes only when a folder was chosen; cancelling the browser keeps the
          // typed text.
          if (KRGetBrowseForFolder(dialog, start, title, chosen, sizeof chosen) > 0) {
            SetDlgItemTextA(dialog, KRRES_C_FAVF_PATH, chosen);
          }
          return TRUE;
        }
        case KRRES_C_FAVF_EXPLORE:
          ShellExecuteA(dialog, "explore", field, nullptr, nullptr, SW_SHOWNORMAL);
          return TRUE;
        case KRRES_C_FAVF_OK:
          // A blank field closes with 1 without touching the setting; a path that does not fit
          // shows the error and keeps the dialog open.
          if (!bxrIsStrNullSpace(field)) {
            if (!krbrowser::FavoritePathFits(field)) {
              krbrowser::favorites::PathTooLong(dialog);
              return TRUE;
            }
            bxrSetFavoriteRootPath(field);
          }
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          // Result 0 tells bxrShowFavoriteDlg not to rebuild the caller's tree.
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK folder_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("FavoriteDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return folder_message(dialog, msg, wparam); });
}

// Add-favourite dialog ------------------------------------------------------

void init_add(HWND dialog, int lang_id) {
  // Reset on each opening, since these globals outlive any one dialog.
  g_changed = false;
  g_editing = nullptr;
  g_fonts[0] = bxrSetDlgItemFontByLangID(dialog, KRRES_C_FAVA_NAME, lang_id);
  g_fonts[1] = bxrSetDlgItemFontByLangID(dialog, KRRES_C_FAVA_TREE, lang_id);
  // At most MAX_PATH characters, which is why store reads the name into MAX_PATH + 1 bytes.
  SendDlgItemMessageA(dialog, KRRES_C_FAVA_NAME, EM_LIMITTEXT, MAX_PATH, 0);
  char title[300] = {}, model[300] = {};
  bxrGetPartsName(title, sizeof title);
  bxrGetPartsModelName(model, sizeof model);
  SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, krbrowser::FavoriteProposedName(title, model).c_str());
  setup_tree(GetDlgItem(dialog, KRRES_C_FAVA_TREE), krbrowser::favorites::kDialogFlags);
  update_buttons(dialog);
}

void store(HWND dialog) {
  HWND tree = GetDlgItem(dialog, KRRES_C_FAVA_TREE);
  char name[MAX_PATH + 1] = {};
  GetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, name, sizeof name);
  char written[MAX_PATH] = {};
  switch (krbrowser::favorites::WriteLink(tree, name, written, sizeof written)) {
    case StoreResult::kWritten:
      // Copied so that bxrShowFavoriteDlg's rebuild of the caller's tree preselects the new link.
      lstrcpynA(g_selection, written, sizeof g_selection);
      EndDialog(dialog, 1);
      return;
    case StoreResult::kTooLong:
      krbrowser::favorites::PathTooLong(dialog);
      return;
    case StoreResult::kWriteFailed:
      // The link was not written: say so and keep the dialog open.
      krbrowser::favorites::SystemError(dialog, GetLastError());
      return;
    default:  // declined or nothing to store: the dialog stays
      MessageBeep(MB_OK);
      return;
  }
}

void new_folder(HWND dialog) {
  HWND tree = GetDlgItem(dialog, KRRES_C_FAVA_TREE);
  char path[MAX_PATH] = {};
  // The old g_changed is kept, so a failure here does not undo an earlier change; path stays empty
  // on failure and no edit starts.
  g_changed = bxrCreateFavoriteFolder(tree, path, sizeof path) != 0 || g_changed;
  if (!path[0]) return;
  refresh_and_select(tree, path);
  // The new folder is selected and put straight into label edit so it can be named at once.
  g_editing = bxrEditFavoriteLabel(tree);
}

void delete_item(HWND dialog) {
  HWND tree = GetDlgItem(dialog, KRRES_C_FAVA_TREE);
  if (bxrIsFavoriteRootSelected(dialog)) return;
  // Nothing changes when the selection has no path or the delete fails or is refused.
  if (!bxrDeleteFavoriteItem(tree)) return;
  g_changed = true;
  bxrRefreshFavoriteTree(tree);
  // Buttons follow the selection after the refresh.
  update_buttons(dialog);
}

// The end of a label edit: the new label names the item within its folder.
void end_label(HWND dialog, NMTVDISPINFOA* info) {
  // Undoes the switch of the default button to End edit made at TVN_BEGINLABELEDITA, so Enter
  // stores again.
  g_editing = nullptr;
  SendMessageA(dialog, DM_SETDEFID, KRRES_C_FAVA_STORE, 0);
  // A null text marks a cancelled edit; a blank one is ignored too.
  if (!info->item.pszText || bxrIsStrNullSpace(info->item.pszText)) return;
  HWND tree = info->hdr.hwndFrom;
  HTREEITEM item = info->item.hItem;
  const std::string old_path = item_path(tree, item);
  // When the parent yields no path, the tree's root path stands in as the folder.
  std::string folder = item_path(tree, tree_item(tree, item, TVGN_PARENT));
  if (folder.empty()) {
    char root[MAX_PATH] = {};
    ExplorerTreeView_GetRootPath(dialog, root, sizeof root);
    folder = root;
  }
  char ext[MAX_PATH] = {};
  ExplorerTreeView_GetExtension(dialog, ext, sizeof ext);
  ExplorerItemData* rec = nullptr;
  TVITEMA tv = {};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  if (SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) {
    rec = reinterpret_cast<ExplorerItemData*>(tv.lParam);
  }
  // The folder attribute of the item's data tells FavoriteRenamePath whether the label names a
  // folder or a link file.
  const bool is_folder = rec && (rec->attributes & SFGAO_FOLDER);
  if (old_path.empty() || folder.empty()) return;
  const std::string new_path = krbrowser::FavoriteRenamePath(folder, info->item.pszText, is_folder, ext);
  if (new_path.empty()) {
    // A label that names nothing is ignored; one too long is refused.
    const size_t wanted = folder.size() + 1 + std::strlen(info->item.pszText) + 1 + std::strlen(ext);
    if (!krbrowser::FavoritePathFits(std::string(wanted, 'x'))) krbrowser::favorites::PathTooLong(dialog);
    return;
  }
  // The rename goes through bxrFileRename with FOF_ALLOWUNDO; on failure nothing is refreshed and
  // the old name stays.
  const int renamed = bxrFileRename(dialog, old_path.c_str(), new_path.c_str(), FOF_ALLOWUNDO);
  g_changed = renamed != 0 || g_changed;
  if (renamed) refresh_and_select(tree, new_path);
}

INT_PTR add_notify(HWND dialog, NMHDR* hdr) {
  if (!hdr || hdr->idFrom != KRRES_C_FAVA_TREE) return FALSE;
  // The explorer tree sees each tree notification before the cases below.
  ExplorerTreeViewNotify(dialog, hdr->hwndFrom, nullptr, hdr->idFrom, hdr);
  switch (hdr->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      update_buttons(dialog);
      return FALSE;
    case TVN_BEGINLABELEDITA:
      if (bxrIsFavoriteRootSelected(dialog)) {
        // With DWLP_MSGRESULT TRUE the tree cancels the edit; returning TRUE makes the dialog
        // manager pass that result on.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);  // the root keeps its name
        return TRUE;
      }
      g_editing = reinterpret_cast<HWND>(SendMessageA(hdr->hwndFrom, TVM_GETEDITCONTROL, 0, 0));
      // Enter now ends the edit instead of storing the link.
      SendMessageA(dialog, DM_SETDEFID, KRRES_C_FAVA_END_EDIT, 0);
      return FALSE;
    case TVN_ENDLABELEDITA:
      end_label(dialog, reinterpret_cast<NMTVDISPINFOA*>(hdr));
      // FALSE rejects the edited text in the control itself; a successful rename shows the new
      // label through the refresh in end_label.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, FALSE);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR add_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND tree = GetDlgItem(dialog, KRRES_C_FAVA_TREE);
  switch (msg) {
    case WM_INITDIALOG:
      init_add(dialog, static_cast<int>(lparam));
      return TRUE;
    case WM_NOTIFY:
      return add_notify(dialog, reinterpret_cast<NMHDR*>(lparam));
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case KRRES_C_FAVA_STORE:
          if (g_editing) {
            // Enter during an edit keeps the typed text (FALSE = do not cancel).
            SendMessageA(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
          } else {
            store(dialog);
          }
          return TRUE;
        case KRRES_C_FAVA_NEW_FOLDER:
          new_folder(dialog);
          return TRUE;
        case KRRES_C_FAVA_RENAME:
          if (!bxrIsFavoriteRootSelected(dialog)) g_editing = bxrEditFavoriteLabel(tree);
          return TRUE;
        case KRRES_C_FAVA_END_EDIT:
          if (g_editing) SendMessageA(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
          return TRUE;
        case KRRES_C_FAVA_DELETE:
          delete_item(dialog);
          return TRUE;
        case IDCANCEL:
          if (g_editing) {
            // Escape during an edit discards it (TRUE = cancel) instead of closing the dialog.
            SendMessageA(tree, TVM_ENDEDITLABELNOW, TRUE, 0);
          } else {
            EndDialog(dialog, g_changed ? 1 : 0);
          }
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      // Frees the explorer item data kept for this dialog, then the two fonts.
      ExplorerTreeViewFreeData(dialog);
      for (HFONT& font : g_fonts) {
        if (font) DeleteObject(font);
        font = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK add_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("FavoriteDlg", 0, dialog, msg, wparam, lparam,
                              [&] { return add_message(dialog, msg, wparam, lparam); });
}

}  // namespace

extern "C" {

// add nonzero opens the add-favourite dialog, else the folder dialog; tree is optional, seeds
// g_selection with its selected path and is rebuilt with pane flags when the dialog returns more
// than 0.
INT_PTR bxrShowFavoriteDlg(HWND owner, HWND tree, int add, int lang_id) {
  std::memset(g_selection, 0, sizeof g_selection);
  if (tree) ExplorerTreeView_GetSelectedPath(tree, g_selection);
  HINSTANCE module = static_cast<HINSTANCE>(KRGetMainModuleHandle());
  const INT_PTR result =
      add ? bxrBoxDialogWithParam(module, KRRES_D_FAV_ADD, owner, add_proc, static_cast<LPARAM>(lang_id))
          : bxrBoxDialogWithParam(module, KRRES_D_FAV_FOLDER, owner, folder_proc, 0);
  if (result > 0 && tree) {
    // The explorer data is freed through the tree's parent before setup_tree fills it again.
    ExplorerTreeViewFreeData(GetParent(tree));
    setup_tree(tree, krbrowser::favorites::kPaneFlags);
  }
  if (tree && IsWindowVisible(tree)) SetFocus(tree);
  return result;
}

}  // extern "C"
