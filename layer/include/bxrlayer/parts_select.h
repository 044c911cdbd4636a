// Choosing a part: from a parts-ID string, from the browse dialog, and reading a
// catalog item's parts data.
#pragma once

#include <windows.h>

struct CatInfo;

extern "C" {

int bxrGetPartsInfoFromBrowse(HWND owner, int excluded_cat_id, CatInfo* record);

// Reading parts.
int bxrReadDataFromDataBase(const char* data_file, const char* section, int data_id);

// Selecting a part from a parts-ID string.
int KRSetPartsToCtl(const char* partsid, const char* search);
int KRSetPartsToCtlWithSetDataBaseStatus(const char* partsid, const char* search);

}  // extern "C"
