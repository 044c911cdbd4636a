// The current part and the selected catalog item: names, times, data file and
// page address, as the data editor and the plug-ins ask for them.
#pragma once

#include <windows.h>
#include <cstdint>

// CatInfo is incomplete here. Code that sees only this header can pass CatInfo pointers along but
// cannot read their fields or take their size.
struct CatInfo;

extern "C" {

// Declared with C linkage, so this and every other name below is unmangled and can be found by
// name with GetProcAddress.
CatInfo* BxrGetCurCatInfoByItem(HWND catalog_dialog);

HWND bxrGetCatDlgWindowHandle(void);

int bxrGetCurSelectedCatID(void);
int bxrGetCurPartsFolderID(void);
int bxrGetCurrentCatTitle(char* buf, int size);
int bxrGetPartsName(char* buf, int size);
int bxrGetMakerID(void);

int bxrGetClassName(char* buf, int size);
int bxrGetMakerPartsNameEx(char* buf, int size, const char* separator, int exclude_maker,
                           int from_parent);

int BxrCurCatInfoIs3DParaDataParts(void);
int bxrCurCatIs3DParaData(HWND catalog_dialog);
int bxrCurCatIs3DData(HWND catalog_dialog);
int64_t bxrGetCurCatInfoTime(HWND catalog_dialog, int creation);
int bxrGetCurCatLinkCount(void);
int bxrGetCurCatIDText(HWND catalog_dialog, char* buf, int size);
int bxrGetCurCatDataFileName(HWND catalog_dialog, char* buf, int size, int with_folder);
int bxrIsCatIDOnSelectedPath(int cat_id, int from_parent);
// Takes a const pointer, so the record cannot be changed through this parameter.
int bxrCatInfoDataExists(const CatInfo* record);
int bxrCurCatItemIsEditableData(int force);
int bxrCatEditAllowed(void);
int bxrGetCatDlgCatFileName(int with_folder, int unused, char* buf, int size);

int bxrGetPartsInfoLinkDBXMLFileName(char* buf, int size);
int bxrGetPartsInfoLinkDBFileName(char* buf, int size);
int bxrGetCurrentCatURLByCatInfo(const CatInfo* record, char* url, int size, char* program,
                                 int program_size);

// The separator comes as one char by value, unlike the string separator of bxrGetMakerPartsNameEx.
int bxrFormatCurPartsID(int url_encode, char separator, char* buf, int size);
int bxrGetCurPartsID(char* buf, int size);
int bxrSaveCurPartsID(void);

int bxrSetDataBaseStatusEx(int status);
int bxrToggleDataBaseStatus(void);
int bxrSettleDataBaseStatus(void);
int bxrSwitchDataBasePath(int entry, const char* folder);

}  // extern "C"
