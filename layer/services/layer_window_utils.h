// Exported window services of the layer: line-type titles, window positions
// and the recent database menu, control subclassing with tool tips, the input
// dialog, owner drawing, link controls, window lock, clipboard, temp files,
// file operations and dialogs, program starts and link URLs.
#pragma once

#include <windows.h>
#include <commctrl.h>

extern "C" {
// Line types.
int bxrGetLineTypeTitle(int line_type, char* buf);

// Window positions, database folder and status.
int bxrWriteWinPosValue(HWND window, const char* name, int value);
int bxrIsWindowRectUsable(const RECT* rect);
int BxrGetWindowRectFromSectionEx(const char* name, HWND window, HWND reference, int move);
int BxrGetWindowRectFromSection(const char* name, HWND window, int move);
int BxrSetWindowRectToSection(const char* name, HWND window);
void bxrSetRecentDataBaseMenu(const char* current);
int bxrChooseDataBaseFolder(HWND owner);
int bxrSetStatusByPartsIDString(const char* partsid);
int KRWriteCurPartsCodePartsID(void);

// Subclassing and the input dialog.
int BxrLoadSubClassEx(HWND control, LONG_PTR data, HWND owner, int arrow_mode, int toggle_look);
int BxrLoadSubClass(HWND control, LONG_PTR data, HWND owner, int arrow_mode);
void BxrUnLoadSubClass(HWND control);
int BxrSetSubClassToolTipText(HWND control, const char* text);
HWND BxrGethWndFromClass(HWND parent, const char* class_name);
LRESULT CALLBACK BxrSubClassProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR KRInputString(HWND owner, const char* caption, const char* prompt, const char* confirm,
                      char* buf, int size);
INT_PTR KRInputStringByResID(HWND owner, int caption_id, int prompt_id, int confirm_id, char* buf,
                             int size);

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
}

namespace krlayer {
// Moves and sizes a window as MoveWindow with repainting does, but only when
// its rectangle in its parent differs: each move costs messages, a repaint
// and a round of the window manager, and layouts repeat while the browser's
// panes are built. True when the window is where it was asked to be.
bool PlaceWindow(HWND window, int x, int y, int width, int height);
// Opens a web address with the shell: only http and https addresses are
// handed on; anything else is refused (false).
bool OpenWebAddress(HWND owner, const char* url);
}  // namespace krlayer
