// Parts-code files, the database folder, view and window-position settings.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

int bxrGetIniSectionKeyValue(const char* section, const char* key, char* buf, int size,
                             const char* file);

int KRWritePartsCodePartsID(const char* model, const char* partsid, const char* code,
                            const char* maker_id, const char* link);
int KRGetPartsIDFromPartsCode(const char* model, const char* code, char* buf, int size);
int KRGetKRMakerIDFromPartsCode(const char* model, const char* code, char* buf, int size);
int KRGetKRMakerLinkFromPartsCode(const char* model, const char* code, char* buf, int size);

// Database folder.
int bxrInitDataBasePath(char* buf, int size);
int bxrWriteDataBasePathSetting(const char* folder);
int bxrGetAppDataBaseFolder(char* buf, int size);
int bxrPushRecentDataBasePath(const char* folder);
int bxrMigrateDataBasePathSetting(void);
int bxrReadDataBaseStatus(void);
int bxrWriteDataBaseStatus(int status);

// Selections and window positions.
int bxrReadSelDrawView(void);
int bxrWriteSelDrawView(int view);
int bxrReadSelView3DStatus(void);
int bxrWriteSelView3DStatus(int state);
int bxrReadSelDataIndex(void);
int bxrWriteSelDataIndex(int index);
int bxrReadSelPartsIDCat(char* buf, int size);
int bxrWriteSelPartsIDCat(const char* partsid);
int bxrReadWinPosStatus(void);
int bxrReadWinPosValue(const char* name, int* value);
int KRIsNotWriteRectStatus(void);
int KRSetNotWriteRectStatus(int flag);

#ifdef _WIN32
// Window positions, database folder and status.
int bxrWriteWinPosValue(HWND window, const char* name, int value);

int BxrGetWindowRectFromSectionEx(const char* name, HWND window, HWND reference, int move);
int BxrGetWindowRectFromSection(const char* name, HWND window, int move);
int BxrSetWindowRectToSection(const char* name, HWND window);
void bxrSetRecentDataBaseMenu(const char* current);
int bxrChooseDataBaseFolder(HWND owner);
int bxrSetStatusByPartsIDString(const char* partsid);
int KRWriteCurPartsCodePartsID(void);
#endif

}  // extern "C"
