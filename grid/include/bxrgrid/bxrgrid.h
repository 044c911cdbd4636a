/* The exported interface of the grid control bxrgrid.dll (Windows only).
   Every function takes the grid window first. A null or foreign window, a
   grid without a model or an index that finds no cell gives 0 (null, no
   effect). Index kinds: W whole-grid (col = line, row = position within the
   line, header lines and header cells first), B body-relative. Buffers that
   receive texts hold 1024 bytes. */
#pragma once

#include <windows.h>

#include "bxrgrid/bxrgrid_types.h"

#if defined(BXRGRID_BUILD)
#define BXRGRID_API extern "C"
#else
#define BXRGRID_API extern "C" __declspec(dllimport)
#endif

/* What crosses the boundary besides the system's own RECT: colours as the
   portable GridColor, the same 32 bits as COLORREF on x64 and x86, and the
   owner's cdecl callback. */
static_assert(sizeof(GridColor) == sizeof(COLORREF), "GridColor is a COLORREF");
static_assert(sizeof(RECT) == 16, "RECT is four 32-bit edges");
#if defined(_WIN64)
static_assert(sizeof(GridItemDataProc) == 8, "callback pointer on x64");
#elif defined(_WIN32)
static_assert(sizeof(GridItemDataProc) == 4, "callback pointer on x86");
#endif

/* Notifications sent to the grid's parent; wParam is the grid window. */
enum {
  GRIDN_LBUTTONUP = 1128,     /* lParam: block type of the current cell */
  GRIDN_RBUTTONUP = 1129,     /* lParam: block type of the current cell */
  GRIDN_CURCELLCHANGED = 2025, /* lParam: (old position << 16) | old line */
  GRIDN_CHANGED = 2026,       /* lParam: 0 */
  GRIDN_ENTER = 2027,         /* lParam: (position << 16) | line */
  GRIDN_DBLCLK = 2029,        /* lParam: block type of the current cell */
};

/* Creation, layout and repainting */
BXRGRID_API HWND bxrCreateGrid(HWND parent, int lang_id);
BXRGRID_API BOOL bxrDeleteGrid(HWND grid);
BXRGRID_API int bxrSetNewGrid(HWND grid, int no_focus, int body_cols, int body_rows, int fixed_cols,
                              int fixed_rows, int line_numbering, int position_numbering,
                              int lang_id);
BXRGRID_API int bxrSetNewGridWithIndex(HWND grid, int no_focus, int body_cols, int body_rows,
                                       int fixed_cols, int fixed_rows, int lang_id);
BXRGRID_API void bxrUpDateGrid(HWND grid);
BXRGRID_API void bxrReDrawGrid(HWND grid);
BXRGRID_API void bxrReDrawTitleGrid(HWND grid, int line);
BXRGRID_API void bxrReDrawColCellGrid(HWND grid, int new_col, int new_row, int old_col,
                                      int old_row);
BXRGRID_API void bxrReDrawRowCellGrid(HWND grid, int new_col, int new_row, int old_col,
                                      int old_row);
BXRGRID_API int bxrShowCurrentCell(HWND grid);
BXRGRID_API int bxrSetDrawNonGridRectStaus(HWND grid, int flag);
BXRGRID_API int bxrGetGridWidth(HWND grid);
BXRGRID_API int bxrGetGridHeight(HWND grid);
BXRGRID_API int bxrGetVCellsRect(HWND grid, RECT* rect);
BXRGRID_API int bxrGetHCellsRect(HWND grid, RECT* rect);
BXRGRID_API int bxrGetGridCellsRange(HWND grid, int col, int row, RECT* rect);

/* Scrolling and focus */
BXRGRID_API LRESULT bxrSetGridScrollBarPos(HWND grid, UINT message, int pos);
BXRGRID_API int bxrGetGridScrollBarPos(HWND grid, int bar);
BXRGRID_API int bxrGetGridScrollBarShowStatus(HWND grid, int bar);
BXRGRID_API int bxrSetGridSetFocusStaus(HWND grid, int flag);
BXRGRID_API int bxrGetGridSetFocusStaus(HWND grid);
BXRGRID_API HWND bxrSetGridFocus(HWND grid, int no_focus);
BXRGRID_API int bxrSetGridSetFixCellEditStaus(HWND grid, int flag);
BXRGRID_API int bxrSetFuncKeyStatus(HWND grid, int bits);

/* Counts and sizes */
BXRGRID_API int bxrGetColCount(HWND grid);
BXRGRID_API int bxrGetRowCount(HWND grid);
BXRGRID_API int bxrGetCellColCount(HWND grid);
BXRGRID_API int bxrGetCellRowCount(HWND grid);
BXRGRID_API int bxrGetFixColCount(HWND grid);
BXRGRID_API int bxrGetFixRowCount(HWND grid);
BXRGRID_API int bxrGetFixColStatus(HWND grid);
BXRGRID_API int bxrGetFixRowStatus(HWND grid);
BXRGRID_API int bxrGetRowWidth(HWND grid, int row);
BXRGRID_API int bxrSetRowWidth(HWND grid, int row, int width);
BXRGRID_API int bxrGetRowHeight(HWND grid, int col);

/* Current cell */
BXRGRID_API int bxrGetCurrentColIndex(HWND grid);
BXRGRID_API int bxrGetCurrentRowIndex(HWND grid);
BXRGRID_API int bxrGetCurrentCellColIndex(HWND grid);
BXRGRID_API int bxrGetCurrentCellRowIndex(HWND grid);
BXRGRID_API int bxrSetCurrentCellIndex(HWND grid, int col, int row);
BXRGRID_API int bxrGetCurrentCellBlockType(HWND grid);
BXRGRID_API int bxrSetCurrentCopyCellIndex(HWND grid, int type, int index);

/* Cells, whole-grid (W) and body-relative (B) twins */
BXRGRID_API int bxrGetCellText(HWND grid, int col, int row, char* buf);
BXRGRID_API int bxrGetCellCellText(HWND grid, int col, int row, char* buf);
BXRGRID_API int bxrSetCellText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrSetCellCellText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrSetCellTextByDouble(HWND grid, int col, int row, double value);
BXRGRID_API int bxrSetCellCellTextByDouble(HWND grid, int col, int row, double value);
BXRGRID_API int bxrSetCellTextByInt(HWND grid, int col, int row, int value);
BXRGRID_API int bxrSetCellCellTextByInt(HWND grid, int col, int row, int value);
BXRGRID_API int bxrSetCellToolTipText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrSetCellCellToolTipText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrGetCellEditMode(HWND grid, int col, int row);
BXRGRID_API int bxrGetCellCellEditMode(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellEditMode(HWND grid, int col, int row, int mode);
BXRGRID_API int bxrSetCellCellEditMode(HWND grid, int col, int row, int mode);
BXRGRID_API int bxrGetCellSelListType(HWND grid, int col, int row);
BXRGRID_API int bxrGetCellCellSelListType(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellSelListType(HWND grid, int col, int row, int type);
BXRGRID_API int bxrSetCellCellSelListType(HWND grid, int col, int row, int type);
BXRGRID_API COLORREF bxrGetCellTextColor(HWND grid, int col, int row);
BXRGRID_API COLORREF bxrGetCellCellTextColor(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellTextColor(HWND grid, int col, int row, COLORREF color);
BXRGRID_API int bxrSetCellCellTextColor(HWND grid, int col, int row, COLORREF color);
BXRGRID_API COLORREF bxrGetCellBGColor(HWND grid, int col, int row);
BXRGRID_API COLORREF bxrGetCellCellBGColor(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellBGColor(HWND grid, int col, int row, COLORREF color);
BXRGRID_API int bxrSetCellCellBGColor(HWND grid, int col, int row, COLORREF color);
BXRGRID_API int bxrAddCellText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrAddCellCellText(HWND grid, int col, int row, const char* text);
BXRGRID_API int bxrClearCellText(HWND grid, int col, int row);
BXRGRID_API int bxrClearCellCellText(HWND grid, int col, int row);
BXRGRID_API int bxrGetCellSubCellStatus(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellSubCellStatus(HWND grid, int col, int row, int status);
BXRGRID_API int bxrCellMoveListTextFirst(HWND grid, int col, int row);
BXRGRID_API int bxrCellMoveListTextNext(HWND grid, int col, int row);
BXRGRID_API int bxrCellGetCurListText(HWND grid, int col, int row, char* buf);
BXRGRID_API int bxrCellGetCurListCount(HWND grid, int col, int row);
BXRGRID_API int bxrGetCellItemDataSize(HWND grid, int col, int row);
BXRGRID_API void* bxrGetCellpItemData(HWND grid, int col, int row);
BXRGRID_API int bxrSetCellItemData(HWND grid, int col, int row, const void* data, int size,
                                   GridItemDataProc proc);
BXRGRID_API int bxrFreeCellItemData(HWND grid, int col, int row);

/* Other cell functions */
BXRGRID_API int bxrGridCellCopy(HWND grid, int src_col, int src_row, int dst_col, int dst_row);
BXRGRID_API int bxrSetColCellsEditMode(HWND grid, int col, int mode);
BXRGRID_API int bxrSetRowCellsEditMode(HWND grid, int row, int mode);

/* Grid-wide selection lists */
BXRGRID_API int bxrAddColorData(HWND grid, int number, const char* name, COLORREF color);
BXRGRID_API int bxrAddLineTypeData(HWND grid, const char* text);
BXRGRID_API int bxrAddCommandData(HWND grid, const char* text);
BXRGRID_API int bxrAddOptionData(HWND grid, const char* text);
BXRGRID_API int bxrGetCommandText(HWND grid, char* buf, int size, int number);

/* Lines and positions (no notification) */
BXRGRID_API int bxrInsertGridColLine(HWND grid, int col);
BXRGRID_API int bxrAddLastGridColLine(HWND grid);
BXRGRID_API int bxrDelGridColLine(HWND grid, int col);
BXRGRID_API int bxrInsertGridRowLine(HWND grid, int row);
BXRGRID_API int bxrDelGridRowLine(HWND grid, int row);

/* Commands (notify the parent) */
BXRGRID_API int bxrGridColInsertCmd(HWND grid, int after);
BXRGRID_API int bxrGridRowInsertCmd(HWND grid, int after, int mode_bits);
BXRGRID_API int bxrGridColDelCmd(HWND grid);
BXRGRID_API int bxrGridColDelCmdByColIndex(HWND grid, int col);
BXRGRID_API int bxrGridRowDelCmd(HWND grid);
BXRGRID_API int bxrGridRowDelCmdByRowIndex(HWND grid, int row);
BXRGRID_API int bxrGridColLineCopy(HWND grid, int mode, int src_col, int dst_col);
BXRGRID_API int bxrGridRowLineCopy(HWND grid, int mode, int src_row, int dst_row);

/* Editor controls and dialogs */
BXRGRID_API int bxrLoadSubClassForGirdTooltip(HWND grid);
BXRGRID_API int bxrUnLoadSubClassForGirdTooltip(HWND grid);
BXRGRID_API INT_PTR bxrCreateEditDataDialog(HWND grid, int col, int row);
