/* The exported interface of the parts data editor bxredit.dll (Windows only),
   which the catalog browser binds by name at run time. The window functions
   run their window modally and return when it closes; the save functions
   return their result as the browser's save commands expect it. */
#pragma once

#include <windows.h>

#include <cstdint>

struct bxrcurrentdata;
struct bxrcurrentdb;

extern "C" {

/* Windows of the editor */
int bxrCreateDataEditWindow(HWND owner, const char* title, const char* data_file,
                            const char* section);
int bxrCreateDrawEditWindow(HWND owner, const char* title, const char* data_file,
                            const char* section, const char* ex_section);
int bxrCreateDrawManageWindow(HWND owner, const char* data_file);

/* The title of a drawing view's layer, bounded by size. */
int bxrGetDrawLayerTitle(int view, char* buf, int size);

/* Saves of the browser's drawing into the data file */
int bxrSavePrgEleFile(HWND owner, const char* data_file, int row, int view, int parts_id,
                      int new_part, uint64_t draw_id, char* name, int* error);
int bxrReSaveDataFile(HWND owner, const char* data_file, int row, const char* view_list,
                      const char* parts_text, int parts_id, const char* section,
                      const char* section_3d, int append);
int bxrSave3DDataFile(HWND owner, const char* data_file, const char* file_3d, const char* suffix,
                      int row, int new_part, int parts_id, char* name, int* error);

/* Cells of a drawing program's grid */
int bxrSetDoubleResultToCell(HWND grid, const char* expression, int cell, bxrcurrentdata* current);
int bxrSetIntResultToCell(HWND grid, const char* expression, int cell, bxrcurrentdata* current);
int bxrSetStrToCellText(HWND grid, int line, int cell, const char* text, int list, int mode);
int bxrSetCalcStrToCellText(HWND grid, int line, int cell, const char* expression,
                            bxrcurrentdb* db, int mode);
}
