// The explorer folder tree and file list over the shell namespace.
#pragma once

#include <windows.h>

extern "C" {

// The file list's callback for a chosen file.
typedef void (*ExplorerListViewProc)(HWND list, char* path);

HWND ExplorerTreeViewCreate(HWND parent, int id, int flags);
int ExplorerTreeViewNotify(HWND parent, HWND tree, HWND list, WPARAM wparam, NMHDR* hdr);
int ExplorerTreeViewFreeData(HWND parent);
void SetFolderPathToExplorerTreeViewByIDL(HWND tree, HWND list, const char* path);

HWND ExplorerListViewCreate(HWND parent, int id);
int ExplorerListViewNotify(HWND parent, HWND tree, HWND list, void* unused, WPARAM wparam,
                           NMHDR* hdr);
int ExplorerListViewFreeData(HWND parent);
int ExplorerListView_SetShowExtensionName(HWND parent, const char* extension);
void* ExplorerListView_SetFolderlistViewProc(HWND parent, ExplorerListViewProc proc);

}  // extern "C"
