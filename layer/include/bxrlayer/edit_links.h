// The links to the parts data editor.
#pragma once

#include <windows.h>

extern "C" {

// bxrReSaveDataFile with the selected item's data file and the current row.
int BxrEditReSaveData(HWND owner, const char* view_list, const char* parts_text, int parts_id,
                      const char* section, const char* section_3d, int append);
int BxrEditSave3DData(HWND owner, const char* data_file, const char* file_3d, const char* suffix,
                      int row, int new_part, int parts_id, char* name, int* error);

}  // extern "C"
