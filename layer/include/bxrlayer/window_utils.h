// Window utilities: owner drawing, controls, lock, clipboard, files, dialogs and
// programs.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#endif

extern "C" {

// File names, filters and times.
int bxrCheckFileName(char* text);
int bxrIsRelativePath(const char* path);
int bxrMakeFileFilter(const char* group, char* buf, int size);
int bxrMakeFileFilterList(const char* list, char* buf, int size);

#ifdef _WIN32
// Owner drawing and controls.
void DrawComboList(const DRAWITEMSTRUCT* item);
void DrawListList(const DRAWITEMSTRUCT* item);
void DrawStaticCtlText(const DRAWITEMSTRUCT* item);
void DrawListViewItemWithTextColor(const DRAWITEMSTRUCT* item, COLORREF text_colour);
void DrawListViewItem(const DRAWITEMSTRUCT* item);
int KRListViewSetToolTip(HWND window, NMLVGETINFOTIPA* tip);
LPARAM bxrGetCurSelItemData(HWND control);
int bxrGetWindowRectInParent(HWND window, HWND other, RECT* rect);
HWND bxrSetActiveWindow(HWND window);
int bxrGetTextExtentPoint(HWND window, const char* text, int count, SIZE* size);
int bxrIsTextRect(HWND control, POINT point, const char* text, int alignment);
HCURSOR GetCursorHand(void);
int URLLinkProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, int style);
int BxrSetWindowLockStatus(int enable);
int bxrGetWindowLockKeep(void);
int bxrSetWindowLockKeep(int flag);
int bxrSetClipboardData(HWND owner, const char* text);

// Files and folders.
int BxrGetTempFileName(char* buf, int size, const char* name);
int bxrDeleteTempFileByName(const char* name);
int BxrDeleteTempFile(void);
int bxrFileDirIsExist(const char* path);
int bxrMakeSubDir(const char* path);
int bxrFileDelete(HWND owner, const char* path, int flags);
int bxrFileRename(HWND owner, const char* from, const char* to, int flags);
int bxrFileCopy(HWND owner, const char* from, const char* to, int flags);
int bxrMoveDataFileCallback(const char* existing, const char* target);
int bxrGetWindowsRootPath(char* buf, int size);

// Dialogs.
int KRGetBrowseForFolder(HWND owner, char* start, const char* title, char* path, int size);
int KRGetOpenFileName(HWND owner, const char* title, const char* extensions, char* path, int size,
                      DWORD flags);
int KRGetSaveFileName(HWND owner, const char* title, const char* extensions, char* path, int size,
                      DWORD flags);

// Programs and links.
int KRRunKRApp(HWND owner, const char* class_name, const char* program, int message_id,
               const char* arguments);
int KRGetKRLinkURL(HWND owner);
long KRTimeGetLongData(const SYSTEMTIME* time, int day_flag);
int KRGetOSMajorVersion(void);
void bxrDoEvents(void);
void bxrDoEventsByhWnd(HWND window);

// Controls of the catalog browser.
int bxrResetPartsCodeSearchPanel(HWND panel, int keep_combo);
int bxrResetSearchCtls(void);
int bxrDataEleCtlReset(void);
int bxrReLoadCurDrawData(int parts_row_id, int data_index, int view, int from_saved);
#endif

}  // extern "C"
