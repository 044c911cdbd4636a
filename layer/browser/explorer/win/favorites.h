// Favourites: link files (section KESTRELINFO) of stored parts in a folder
// tree under the favourites root, shown by the catalog dialog's favourites
// pane (tree 1004) and kept by the favourites folder dialog and the
// add-favourite dialog.
#pragma once

#include <windows.h>
#include <commctrl.h>

extern "C" {
int bxrGetFavoriteRootPath(char* buf, int size);
int bxrSetFavoriteRootPath(const char* path);
int bxrGetFavoriteCurPath(char* buf, int size);
void bxrSaveFavoriteCurPath(HWND tree);
int bxrGetFavoriteLinkValue(const char* link, const char* key, char* buf, int size);

int bxrFillFavoriteTree(HWND tree);
int bxrRefreshFavoriteTree(HWND tree);
void bxrFreeFavoriteTree(HWND tree);
int bxrFavoriteTreeNotify(HWND tree, int id, NMHDR* hdr);
int bxrOpenFavoriteLink(HWND tree, HTREEITEM item);
int bxrLeaveOtherFavoriteLink(HWND catalog_dialog, const char* partsid);

int bxrIsFavoriteFolderSelected(HWND tree);
int bxrIsFavoriteRootSelected(HWND dialog);
HWND bxrEditFavoriteLabel(HWND tree);
int bxrDeleteFavoriteItem(HWND tree);
int bxrMakeFavoriteLinkFileName(HWND tree, const char* name, char* buf, int size);
int bxrWriteFavoriteLink(HWND tree, char* name);
int bxrCreateFavoriteFolder(HWND tree, char* buf, int size);
INT_PTR bxrShowFavoriteDlg(HWND owner, HWND tree, int add, int lang_id);
}

namespace krbrowser::favorites {

// The tree flags of the favourites pane and of the add-favourite dialog.
constexpr int kPaneFlags = 1 | 4;
constexpr int kDialogFlags = 1 | 2 | 4;

// Why storing a link did not write it.
enum class StoreResult { kWritten, kDeclined, kBlank, kTooLong, kWriteFailed };
StoreResult WriteLink(HWND tree, char* name, char* written, int size);

// Shows message 47 (a favourites path is too long) over the owner.
void PathTooLong(HWND owner);
// Shows the system's text for an error code with the error caption.
void SystemError(HWND owner, DWORD code);

}  // namespace krbrowser::favorites
