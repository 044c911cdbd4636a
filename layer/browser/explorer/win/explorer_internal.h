// The explorer folder tree and file list over the shell namespace: a tree
// control whose items are read from the shell when first expanded, and a
// report list of one folder's sub-folders and matching files. Both keep their
// data in a property of their host window; the host forwards their WM_NOTIFY
// messages to the Notify functions.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include "bxrlayer/explorer.h"

extern "C" {
// One item of the tree or the list, allocated with the shell's task
// allocator and owned by the item. `folder` is the item's own folder in the
// tree (null for a file) and the containing folder in the list.
struct ExplorerItemData {
  ULONG attributes;
  IShellFolder* folder;
  LPITEMIDLIST relative;
  LPITEMIDLIST absolute;
};

// Tree flags.
enum {
  kExplorerTreeFiles = 1,      // list files with the extension; fill a selected folder
  kExplorerTreeNamespace = 2,  // the root is searched in the shell namespace
  kExplorerTreeOwnImages = 4,  // folder, open folder and link images of our own
};

int ExplorerTreeView_Setup(HWND tree, const char* root, const char* select, const char* extension,
                           int flags);
int ExplorerTreeView_Refresh(HWND tree);
int ExplorerTreeView_SelectPath(HWND tree, const char* path);
int ExplorerTreeView_SelectIDList(HWND tree, HWND list, LPCITEMIDLIST absolute);
int ExplorerTreeView_FillChildren(HWND tree, LPCITEMIDLIST absolute, IShellFolder* folder,
                                  HTREEITEM item);
int ExplorerTreeView_GetItemPath(HWND tree, HTREEITEM item, char* out);
int ExplorerTreeView_GetSelectedPath(HWND tree, char* out);
int ExplorerTreeView_SelectedIsFolder(HWND tree);
int ExplorerTreeView_GetRootPath(HWND parent, char* out, int size);
int ExplorerTreeView_GetExtension(HWND parent, char* out, int size);
int ExplorerTreeView_GetFlags(HWND parent);
int ExplorerTreeView_AddExtension(HWND parent, char* name);

int ExplorerListView_FillFolder(HWND list, LPCITEMIDLIST absolute, IShellFolder* folder);
}

namespace krbrowser::explorer {

// The shell's task allocator, obtained once for the process.
IMalloc* Allocator();
// Frees an item record: its folder reference, both ID lists and itself.
void FreeItem(ExplorerItemData* item);
// A new record; the ID lists are copied, the folder gets a reference.
ExplorerItemData* NewItem(ULONG attributes, IShellFolder* folder, LPCITEMIDLIST relative,
                          LPCITEMIDLIST absolute);
// A shell display name in the ANSI code page (at most 259 characters);
// empty when the shell gives none.
std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST relative, DWORD flags);
// The file system path of an absolute ID list; empty when it has none.
std::string PathOf(LPCITEMIDLIST absolute);
// The low 16 bits of the folder's comparison, signed; 0 when it fails.
int CompareIDs(IShellFolder* folder, LPCITEMIDLIST a, LPCITEMIDLIST b);
// The top-level window that owns enumerations and captures the mouse.
HWND TopWindow(HWND window);
// The tree item under the mouse cursor (on its text or image); null when
// there is none.
HTREEITEM ItemAtCursor(HWND tree);

// The folder where a namespace search for a network root begins (the
// Network folder, or a stand-in given by the tests) with its absolute ID
// list, both owned by the caller; and the shell description ID of an item.
struct NetworkSource {
  bool (*open)(IShellFolder** folder, LPITEMIDLIST* absolute);
  int (*description)(IShellFolder* folder, LPCITEMIDLIST relative);
};
void SetNetworkSource(const NetworkSource* source);  // null: the shell's own
bool OpenNetwork(IShellFolder** folder, LPITEMIDLIST* absolute);
int DescriptionID(IShellFolder* folder, LPCITEMIDLIST relative);

}  // namespace krbrowser::explorer
