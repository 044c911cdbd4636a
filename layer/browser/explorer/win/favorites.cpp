// Favourites: the root and current-path settings, link files and the
// favourites tree of the catalog dialog (an explorer tree listing folders and
// link files with our own images).
#include "favorites.h"

#include <cstring>
#include <string>

#include "catalog_queries.h"
#include "catalog_tree.h"
#include "explorer_internal.h"
#include "explorer_rules.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "user_data_files.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"

namespace {

// The INI section that holds a link file's values.
const char kSection[] = "KESTRELINFO";
const char kFile[] = "FILE";

// Returns the length copied, or 0 with an empty buffer when the text needs the last byte; for
// example size 10 accepts at most 9 characters.
int copy_out(const std::string& text, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (text.size() >= static_cast<size_t>(size)) return 0;  // never a cut path
  std::memcpy(buf, text.data(), text.size());
  return static_cast<int>(text.size());
}

std::string selected_path(HWND tree) {
  char path[MAX_PATH] = {};
  ExplorerTreeView_GetSelectedPath(tree, path);
  return path;
}

HTREEITEM selected_item(HWND tree) {
  return tree ? reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) : nullptr;
}

// Also passed to FavoriteNewFolderPath to test which folder names are taken.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool is_folder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder a new link goes into: the selected folder, else the selected
// link's folder, else the root.
std::string link_folder(HWND tree) {
  char path[MAX_PATH] = {};
  HTREEITEM item = selected_item(tree);
  if (item) {
    // For a selected link the parent item is used; a link with no parent leaves path empty, so the
    // root is used.
    HTREEITEM folder = ExplorerTreeView_SelectedIsFolder(tree)
                           ? item
                           : reinterpret_cast<HTREEITEM>(SendMessageA(
                                 tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
    if (folder) ExplorerTreeView_GetItemPath(tree, folder, path);
  }
  if (!path[0]) bxrGetFavoriteRootPath(path, sizeof path);
  return path;
}

}  // namespace

namespace krbrowser::favorites {

void PathTooLong(HWND owner) {
  KRResBoxMessageByID(owner, KRRES_S_FAV_PATH_TOO_LONG, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// FormatMessageA gives the system text for the code; when it gives none, the decimal code is shown
// instead.
void SystemError(HWND owner, DWORD code) {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text, nullptr);
  if (!text[0]) lstrcpynA(text, std::to_string(code).c_str(), sizeof text);
  KRBoxMessageByCaptionResID(owner, text, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// Returns kBlank for a blank name, no current part or no folder, kTooLong when FavoriteLinkPath
// gives nothing, kDeclined when overwriting is refused, kWriteFailed when the INI write fails,
// else kWritten with the path in written.
StoreResult WriteLink(HWND tree, char* name, char* written, int size) {
  if (written && size > 0) std::memset(written, 0, static_cast<size_t>(size));
  if (!name || bxrIsStrNullSpace(name)) return StoreResult::kBlank;
  // bxrCheckFileName gets the writable name before the later step tests it for blankness again.
  bxrCheckFileName(name);
  char partsid[1024] = {};
  if (bxrGetCurPartsID(partsid, sizeof partsid) <= 0 || bxrIsStrNullSpace(partsid)) {
    return StoreResult::kBlank;
  }
  const std::string folder = link_folder(tree);
  if (bxrIsStrNullSpace(folder.c_str()) || bxrIsStrNullSpace(name)) return StoreResult::kBlank;
  const std::string file = krbrowser::FavoriteLinkPath(folder, name);
  if (file.empty()) return StoreResult::kTooLong;
  // The overwrite question is owned by the tree's dialog.
  HWND owner = tree ? GetParent(tree) : nullptr;
  if (exists(file) && KRResBoxMessageByID(owner, KRRES_S_FAV_OVERWRITE, KRRES_S_ED_QUESTION,
                                          MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return StoreResult::kDeclined;
  }
  char title[300] = {}, model[300] = {};
  bxrGetPartsName(title, sizeof title);
  bxrGetPartsModelName(model, sizeof model);
  const std::string section = krbrowser::FavoriteLinkSection(title, model, partsid);
  // WritePrivateProfileSectionA replaces the whole section and leaves its failure in GetLastError,
  // which store reports.
  if (!WritePrivateProfileSectionA(kSection, section.c_str(), file.c_str())) {
    return StoreResult::kWriteFailed;
  }
  if (written) lstrcpynA(written, file.c_str(), size);
  return StoreResult::kWritten;
}

}  // namespace krbrowser::favorites

extern "C" {

// The setting wins; without it the user data path is passed to FavoriteRootFrom; the result is
// made absolute, loses its trailing backslash and is created when missing, and 0 with an empty
// buffer marks failure.
int bxrGetFavoriteRootPath(char* buf, int size) {
  char setting[MAX_PATH] = {}, user[MAX_PATH] = {};
  const bool have = bxrReadSettingofStr(kFile, "FAVORITEROOTPATH", setting, sizeof setting) > 0;
  if (!have) KRGetUserDataPathName(user, sizeof user);
  std::string root = krbrowser::FavoriteRootFrom(have, setting, user);
  if (root.empty()) return copy_out("", buf, size);
  char full[MAX_PATH] = {};
  const DWORD n = GetFullPathNameA(root.c_str(), sizeof full, full, nullptr);
  // n >= sizeof full means the buffer was too small for the full path.
  if (n == 0 || n >= sizeof full) return copy_out("", buf, size);
  root = krbrowser::ExplorerWithoutBackslash(full);
  if (!krbrowser::FavoritePathFits(root)) return copy_out("", buf, size);
  if (!is_folder(root)) CreateDirectoryA(root.c_str(), nullptr);
  return copy_out(root, buf, size);
}

int bxrSetFavoriteRootPath(const char* path) {
  // A blank path leaves the setting unchanged and returns 0.
  if (!path || bxrIsStrNullSpace(path)) return 0;
  return bxrWriteSettingofStr(kFile, "FAVORITEROOTPATH", path);
}

int bxrGetFavoriteCurPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  return bxrReadSettingofStr(kFile, "FAVORITECURPATH", buf, size) > 0 ? static_cast<int>(std::strlen(buf)) : 0;
}

void bxrSaveFavoriteCurPath(HWND tree) {
  const std::string path = selected_path(tree);
  // A blank selection does not overwrite the saved path.
  if (!bxrIsStrNullSpace(path.c_str())) bxrWriteSettingofStr(kFile, "FAVORITECURPATH", path.c_str());
}

int bxrGetFavoriteLinkValue(const char* link, const char* key, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!link || !key) return 0;
  const std::string value = krbrowser::FavoriteLinkValue(link, key);
  // A missing value yields 0 and an empty buffer.
  if (value.empty()) return 0;
  lstrcpynA(buf, value.c_str(), size);
  return static_cast<int>(std::strlen(buf));
}

int bxrFillFavoriteTree(HWND tree) {
  char root[MAX_PATH] = {};
  if (!tree || bxrGetFavoriteRootPath(root, sizeof root) <= 0) return 0;
  char cur[MAX_PATH] = {};
  bxrGetFavoriteCurPath(cur, sizeof cur);
  // A link preselects its folder; a folder or a missing path nothing.
  std::string select;
  // Selecting the saved link's folder opens the tree where the last link was.
  if (cur[0] && exists(cur) && !is_folder(cur)) select = krbrowser::ExplorerFolderOf(cur);
  return ExplorerTreeView_Setup(tree, root, select.empty() ? nullptr : select.c_str(),
                                krbrowser::kFavoriteExtension, krbrowser::favorites::kPaneFlags);
}

int bxrRefreshFavoriteTree(HWND tree) { return ExplorerTreeView_Refresh(tree); }

void bxrFreeFavoriteTree(HWND tree) {
  if (!tree) return;
  // The selection is saved before the item data it depends on is freed.
  bxrSaveFavoriteCurPath(tree);
  ExplorerTreeViewFreeData(GetParent(tree));
}

int bxrFavoriteTreeNotify(HWND tree, int id, NMHDR* hdr) {
  if (!tree) return 0;
  return ExplorerTreeViewNotify(GetParent(tree), tree, nullptr, static_cast<WPARAM>(id), hdr);
}

int bxrOpenFavoriteLink(HWND tree, HTREEITEM item) {
  if (!item) item = selected_item(tree);
  if (!item) return 0;
  char link[MAX_PATH] = {}, partsid[1024] = {};
  if (ExplorerTreeView_GetItemPath(tree, item, link) <= 0) return 0;
  // Only a link with a PARTSID value can be opened; returns 1 when that part was set.
  if (bxrGetFavoriteLinkValue(link, "PARTSID", partsid, sizeof partsid) <= 0) return 0;
  return KRSetPartsToCtlWithSetDataBaseStatus(partsid, nullptr) ? 1 : 0;
}

// When the catalog's visible favourites tree has a link selected that FavoriteLinkIsOther judges
// to be for another part, selection moves to its parent and 1 is returned.
int bxrLeaveOtherFavoriteLink(HWND catalog_dialog, const char* partsid) {
  HWND tree = catalog_dialog ? GetDlgItem(catalog_dialog, KRRES_C_CAT_FAVORITES) : nullptr;
  if (!tree || !IsWindowVisible(tree) || !partsid || bxrIsStrNullSpace(partsid)) return 0;
  HTREEITEM item = selected_item(tree);
  char link[MAX_PATH] = {}, id[1024] = {};
  if (!item || ExplorerTreeView_GetItemPath(tree, item, link) <= 0) return 0;
  if (bxrGetFavoriteLinkValue(link, "PARTSID", id, sizeof id) <= 0) return 0;
  if (!krbrowser::FavoriteLinkIsOther(id, partsid)) return 0;
  HTREEITEM parent = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent));
  return 1;
}

int bxrIsFavoriteFolderSelected(HWND tree) { return ExplorerTreeView_SelectedIsFolder(tree); }

int bxrIsFavoriteRootSelected(HWND dialog) {
  HWND tree = dialog ? GetDlgItem(dialog, KRRES_C_FAVA_TREE) : nullptr;
  // The root counts only when the tree has the namespace flag; otherwise this is always 0.
  if (!tree || !(ExplorerTreeView_GetFlags(dialog) & kExplorerTreeNamespace)) return 0;
  HTREEITEM item = selected_item(tree);
  return item && item == reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)) ? 1
                                                                                                       : 0;
}

HWND bxrEditFavoriteLabel(HWND tree) {
  HTREEITEM item = selected_item(tree);
  if (!item) return nullptr;
  SetFocus(tree);
  // Returns the edit control, or null when nothing is selected or the tree refuses the edit.
  return reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item)));
}

int bxrDeleteFavoriteItem(HWND tree) {
  if (!selected_item(tree)) return 0;
  const std::string path = selected_path(tree);
  if (bxrIsStrNullSpace(path.c_str())) return 0;
  // FOF_ALLOWUNDO sends the item to the Recycle Bin.
  return bxrFileDelete(GetParent(tree), path.c_str(), FOF_ALLOWUNDO);
}

int bxrMakeFavoriteLinkFileName(HWND tree, const char* name, char* buf, int size) {
  if (!name) return copy_out("", buf, size);
  return copy_out(krbrowser::FavoriteLinkPath(link_folder(tree), name), buf, size);
}

int bxrWriteFavoriteLink(HWND tree, char* name) {
  using krbrowser::favorites::StoreResult;
  switch (krbrowser::favorites::WriteLink(tree, name, nullptr, 0)) {
    case StoreResult::kWritten:
      return 1;
    case StoreResult::kDeclined:
      // -1 marks a refused overwrite, 0 every other failure.
      return -1;
    default:
      return 0;
  }
}

int bxrCreateFavoriteFolder(HWND tree, char* buf, int size) {
  // Needs a selected folder; buf gets the new folder's path and 1 is returned.
  if (!ExplorerTreeView_SelectedIsFolder(tree)) return 0;
  const std::string selected = selected_path(tree);
  if (bxrIsStrNullSpace(selected.c_str())) return 0;
  HWND owner = GetParent(tree);
  const std::string folder = krbrowser::ExplorerWithBackslash(selected);
  // The length is tested with the trailing backslash the new name is appended to.
  if (!krbrowser::FavoritePathFits(folder)) {
    krbrowser::favorites::PathTooLong(owner);
    return 0;
  }
  char first[MAX_PATH] = {}, numbered[MAX_PATH] = {};
  KRResLoadString(KRRES_S_FAV_NEW_FOLDER, first, sizeof first);
  KRResLoadString(KRRES_S_FAV_NEW_FOLDER_N, numbered, sizeof numbered);
  const std::string path = krbrowser::FavoriteNewFolderPath(folder, first, numbered, exists);
  if (path.empty()) {
    krbrowser::favorites::PathTooLong(owner);
    return 0;
  }
  if (!CreateDirectoryA(path.c_str(), nullptr)) {
    krbrowser::favorites::SystemError(owner, GetLastError());
    return 0;
  }
  copy_out(path, buf, size);
  return 1;
}

}  // extern "C"
