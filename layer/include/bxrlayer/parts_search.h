// The parts search panel and the search reply files of the catalog browser.
#pragma once

#include <windows.h>

extern "C" {

int bxrReadCatSearchResultFile(HWND combo, const char* path);
int bxrReadPartsSearchResultFile(HWND panel, int sum, int page, const char* path);
int bxrEnablePartsSearchCtls(HWND panel, int enable);

void bxrRunPartsSearch(HWND dialog, int take_typed, int sum, int sort_id, int* directions);

int bxrLoadPartsSearchSettings(HWND dialog);
int bxrSavePartsSearchSettings(HWND dialog);
int bxrGetSelSearchResultPartsID(HWND dialog, char* buf, int size);
int bxrGetSelSearchResultURL(HWND dialog, char* buf, int size);
int bxrFillSearchPageCombo(HWND dialog, int total, int page, int page_size);

}  // extern "C"
