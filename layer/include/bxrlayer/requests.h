// Requests to the online parts service: data files, sections, catalog pages,
// command lines and the single-maker record.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

#ifdef _WIN32
// The single maker's name and icon in a window's title bar.
int KRSetSpecifiedMakerNameToWindowTitlebar(HWND window);
#endif

int KRGetOnLineCommandLine(const char* step, char* buf, int size);
int KRGetOnLineAnkenPriceInfoCommandLine(const char* step, char* buf, int size,
                                         const char* order_no);

// Single-maker record.
int KRsetSpecifiedMakerFileName(const char* maker_id);

int KRGetSpecifiedMakerNameFromServer(void);

#ifdef _WIN32
int bxrGetOnLineDataEx(const char* data_id, const char* section, const char* path);
int bxrGetOnLineData(const char* data_id, const char* section, char* path);
int KRGetOnLineDataSectionInfo(HWND list, const char* data_file, const char* select);
int KRGetOnLineCatInfoURLInfo(int cat_id, char* buf, int size);
int bxrGetOnLine3DDataFile(const char* base_name, const char* extension, char* path, int size);
int KRGetOnLineXMLData(void* unused, const char* request, int report,
                       int (*callback)(const char*, const char*, void*), void* data);
#endif

}  // extern "C"
