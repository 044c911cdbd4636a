// The language resource library: strings, dialogs, menus and images.
#pragma once

#include <windows.h>

extern "C" {

HMODULE KRResGetLibrary(void);
BOOL KRResFreeLibrary(void);
HMODULE KRResLoadLibrary(HMODULE module);
HMODULE bxrLoadLibraryFromModuleDir(const char* file, HMODULE module);
int KRGetCurLangID(void);
int KRGetCodePageByLangID(int lang_id);
int bxrGetCharSetByLangID(int lang_id);
int bxrGetCurCharSet(void);
int bxrSetCodePageByLangID(int lang_id);

char* KRResLoadString(int id, char* buf, int size);
char* KRResStrcatByID(char* buf, int id);
char* KRResSprintfByID(char* buf, int size, int id, ...);
int KRResBoxMessageByID(HWND owner, int text_id, int caption_id, UINT type, ...);
int KRBoxMessageByCaptionResID(HWND owner, const char* text, int caption_id, UINT type);
int bxrMessageByParam(HWND owner, const char* format, const char* caption, UINT type, ...);
int bxrErrMsgBox(HWND owner, const char* caption);
BOOL bxrSetDlgItemTextByResID(HWND dialog, int control, int id);

INT_PTR bxrBoxDialogWithParam(HINSTANCE module, int id, HWND owner, DLGPROC proc, LPARAM param);
HWND bxrDialogCreateWithParam(HINSTANCE module, int id, HWND owner, DLGPROC proc, LPARAM param);
HWND bxrWindowCreate(HINSTANCE module, HWND reference, const char* class_name, int title_id,
                     int menu_id);
ATOM bxrRegisterClass(HINSTANCE module, const char* class_name, int menu_id, WNDPROC proc);

HFONT bxrCreateFontByLangID(HWND window, int lang_id);
HFONT bxrSetFontByLangID(HWND window, int lang_id);
HFONT bxrSetDlgItemFontByLangID(HWND dialog, int control, int lang_id);
int bxrSetMainCtlFontByLangID(int lang_id);
void bxrDeleteMainCtlFonts(void);

HMONITOR bxrGetWindowMonitor(HWND window, HWND reference);
int bxrGetMonitorWorkArea(HWND window, RECT* area);
void bxrKeepWindowOnMonitor(HWND window, HWND reference);
int bxrIsRectOnMonitor(HWND reference, const RECT* rect);

int BxrWinInternet_Load(void);
void BxrWinInternet_UnLoad(void);
int BxrWinInternet_IsLoaded(void);
void* bxrInternetOpen(const char* agent, DWORD access, const char* proxy, const char* bypass,
                      DWORD flags);
void* bxrInternetSetStatusCallback(void* internet, void* callback);
BOOL bxrInternetReadFile(void* file, void* buf, DWORD size, DWORD* read);
BOOL bxrInternetWriteFile(void* file, const void* buf, DWORD size, DWORD* written);
BOOL bxrInternetCloseHandle(void* internet);
DWORD bxrInternetAttemptConnect(DWORD reserved);
int bxrInitCommonControls(void);
void bxrFreeCommonControls(void);

}  // extern "C"
