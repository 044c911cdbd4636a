// Exported cell accessors (whole-grid and body-relative twins), the other
// cell functions, the grid-wide selection lists and the counts and sizes.
#include "grid_internal.h"
#include "grid_text.h"

namespace {

enum { kTextBuffer = GRID_TEXT_MAX + 1 };

GridCell* CellOf(HWND grid, bool whole, int col, int row) {
  GridData* g = GridModelOf(grid);
  if (!g) return nullptr;
  return whole ? g->CellW(col, row) : g->CellB(col, row);
}

int GetText(HWND grid, bool whole, int col, int row, char* buf) {
  GridCell* c = CellOf(grid, whole, col, row);
  if (!c || !buf) return 0;
  GridCopyOut(buf, kTextBuffer, c->text.c_str());
  return 1;
}

int SetText(HWND grid, bool whole, int col, int row, const char* text) {
  GridCell* c = CellOf(grid, whole, col, row);
  if (!c || !text) return 0;
  try {
    c->SetText(text);
  } catch (...) {
    return 0;
  }
  return 1;
}

int SetToolTip(HWND grid, bool whole, int col, int row, const char* text) {
  GridCell* c = CellOf(grid, whole, col, row);
  if (!c || !text) return 0;
  try {
    c->SetToolTipText(text);
  } catch (...) {
    return 0;
  }
  return 1;
}

int AddListText(HWND grid, bool whole, int col, int row, const char* text) {
  GridCell* c = CellOf(grid, whole, col, row);
  if (!c || !text) return 0;
  try {
    c->list_texts.Append(text);
  } catch (...) {
    return 0;
  }
  return 1;
}

template <typename F>
int WithCell(HWND grid, bool whole, int col, int row, F f) {
  GridCell* c = CellOf(grid, whole, col, row);
  if (!c) return 0;
  f(*c);
  return 1;
}

}  // namespace

// ---- Texts -------------------------------------------------------------------------

BXRGRID_API int bxrGetCellText(HWND grid, int col, int row, char* buf) {
  return GetText(grid, true, col, row, buf);
}
BXRGRID_API int bxrGetCellCellText(HWND grid, int col, int row, char* buf) {
  return GetText(grid, false, col, row, buf);
}
BXRGRID_API int bxrSetCellText(HWND grid, int col, int row, const char* text) {
  return SetText(grid, true, col, row, text);
}
BXRGRID_API int bxrSetCellCellText(HWND grid, int col, int row, const char* text) {
  return SetText(grid, false, col, row, text);
}
BXRGRID_API int bxrSetCellTextByDouble(HWND grid, int col, int row, double value) {
  return SetText(grid, true, col, row, GridFormatDouble(value).c_str());
}
BXRGRID_API int bxrSetCellCellTextByDouble(HWND grid, int col, int row, double value) {
  return SetText(grid, false, col, row, GridFormatDouble(value).c_str());
}
BXRGRID_API int bxrSetCellTextByInt(HWND grid, int col, int row, int value) {
  return SetText(grid, true, col, row, GridFormatInt(value).c_str());
}
BXRGRID_API int bxrSetCellCellTextByInt(HWND grid, int col, int row, int value) {
  return SetText(grid, false, col, row, GridFormatInt(value).c_str());
}
BXRGRID_API int bxrSetCellToolTipText(HWND grid, int col, int row, const char* text) {
  return SetToolTip(grid, true, col, row, text);
}
BXRGRID_API int bxrSetCellCellToolTipText(HWND grid, int col, int row, const char* text) {
  return SetToolTip(grid, false, col, row, text);
}

// ---- Modes, list types and colours ------------------------------------------------------

#define KR_GRID_GETTER(name, whole, type, field)                      \
  BXRGRID_API type name(HWND grid, int col, int row) {                \
    GridCell* c = CellOf(grid, whole, col, row);                      \
    return c ? static_cast<type>(c->field) : static_cast<type>(0);    \
  }
#define KR_GRID_SETTER(name, whole, type, field)                      \
  BXRGRID_API int name(HWND grid, int col, int row, type value) {     \
    return WithCell(grid, whole, col, row,                            \
                    [&](GridCell& c) { c.field = value; });           \
  }

KR_GRID_GETTER(bxrGetCellEditMode, true, int, edit_mode)
KR_GRID_GETTER(bxrGetCellCellEditMode, false, int, edit_mode)
KR_GRID_SETTER(bxrSetCellEditMode, true, int, edit_mode)
KR_GRID_SETTER(bxrSetCellCellEditMode, false, int, edit_mode)
KR_GRID_GETTER(bxrGetCellSelListType, true, int, sel_list_type)
KR_GRID_GETTER(bxrGetCellCellSelListType, false, int, sel_list_type)
KR_GRID_SETTER(bxrSetCellSelListType, true, int, sel_list_type)
KR_GRID_SETTER(bxrSetCellCellSelListType, false, int, sel_list_type)
KR_GRID_GETTER(bxrGetCellTextColor, true, COLORREF, text_color)
KR_GRID_GETTER(bxrGetCellCellTextColor, false, COLORREF, text_color)
KR_GRID_SETTER(bxrSetCellTextColor, true, COLORREF, text_color)
KR_GRID_SETTER(bxrSetCellCellTextColor, false, COLORREF, text_color)
KR_GRID_GETTER(bxrGetCellBGColor, true, COLORREF, bg_color)
KR_GRID_GETTER(bxrGetCellCellBGColor, false, COLORREF, bg_color)
KR_GRID_SETTER(bxrSetCellBGColor, true, COLORREF, bg_color)
KR_GRID_SETTER(bxrSetCellCellBGColor, false, COLORREF, bg_color)
KR_GRID_GETTER(bxrGetCellSubCellStatus, true, int, sub_cell_status)
KR_GRID_SETTER(bxrSetCellSubCellStatus, true, int, sub_cell_status)
#undef KR_GRID_GETTER
#undef KR_GRID_SETTER

// ---- List texts -------------------------------------------------------------------------

BXRGRID_API int bxrAddCellText(HWND grid, int col, int row, const char* text) {
  return AddListText(grid, true, col, row, text);
}
BXRGRID_API int bxrAddCellCellText(HWND grid, int col, int row, const char* text) {
  return AddListText(grid, false, col, row, text);
}
BXRGRID_API int bxrClearCellText(HWND grid, int col, int row) {
  return WithCell(grid, true, col, row, [](GridCell& c) { c.list_texts.Clear(); });
}
BXRGRID_API int bxrClearCellCellText(HWND grid, int col, int row) {
  return WithCell(grid, false, col, row, [](GridCell& c) { c.list_texts.Clear(); });
}
BXRGRID_API int bxrCellMoveListTextFirst(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  return c && c->list_texts.MoveFirst() ? 1 : 0;
}
BXRGRID_API int bxrCellMoveListTextNext(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  return c && c->list_texts.MoveNext() ? 1 : 0;
}
BXRGRID_API int bxrCellGetCurListText(HWND grid, int col, int row, char* buf) {
  GridCell* c = CellOf(grid, true, col, row);
  if (!c || !buf) return 0;
  const char* t = c->list_texts.Current();
  GridCopyOut(buf, kTextBuffer, t ? t : "");
  return t ? 1 : 0;
}
BXRGRID_API int bxrCellGetCurListCount(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  return c ? c->list_texts.Count() : 0;
}

// ---- Item data ----------------------------------------------------------------------------

BXRGRID_API int bxrGetCellItemDataSize(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  return c ? c->item_data.Size() : 0;
}
BXRGRID_API void* bxrGetCellpItemData(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  return c ? c->item_data.Data() : nullptr;
}
BXRGRID_API int bxrSetCellItemData(HWND grid, int col, int row, const void* data, int size,
                                   GridItemDataProc proc) {
  GridCell* c = CellOf(grid, true, col, row);
  if (!c) return 0;
  try {
    return c->item_data.Set(data, size, proc) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
BXRGRID_API int bxrFreeCellItemData(HWND grid, int col, int row) {
  GridCell* c = CellOf(grid, true, col, row);
  if (c) c->item_data.Release();
  return 0;
}

// ---- Other cell functions -------------------------------------------------------------------

BXRGRID_API int bxrGridCellCopy(HWND grid, int src_col, int src_row, int dst_col, int dst_row) {
  GridData* g = GridModelOf(grid);
  return g ? g->CopyCell(src_col, src_row, dst_col, dst_row) : 0;
}
BXRGRID_API int bxrSetColCellsEditMode(HWND grid, int col, int mode) {
  GridData* g = GridModelOf(grid);
  return g ? g->SetLineEditMode(col, mode) : 0;
}
BXRGRID_API int bxrSetRowCellsEditMode(HWND grid, int row, int mode) {
  GridData* g = GridModelOf(grid);
  return g ? g->SetPositionEditMode(row, mode) : 0;
}

// ---- Grid-wide selection lists ----------------------------------------------------------------

BXRGRID_API int bxrAddColorData(HWND grid, int number, const char* name, COLORREF color) {
  GridData* g = GridModelOf(grid);
  return g && g->AddColor(number, name, color) ? 1 : 0;
}

namespace {
int AddToList(HWND grid, GridTextList GridData::*list, const char* text) {
  GridData* g = GridModelOf(grid);
  if (g && text) {
    try {
      (g->*list).Append(text);
    } catch (...) {
    }
  }
  return 0;
}
}  // namespace

BXRGRID_API int bxrAddLineTypeData(HWND grid, const char* text) {
  return AddToList(grid, &GridData::line_types, text);
}
BXRGRID_API int bxrAddCommandData(HWND grid, const char* text) {
  return AddToList(grid, &GridData::commands, text);
}
BXRGRID_API int bxrAddOptionData(HWND grid, const char* text) {
  return AddToList(grid, &GridData::options, text);
}
BXRGRID_API int bxrGetCommandText(HWND grid, char* buf, int size, int number) {
  if (!buf || size <= 0) return 0;
  GridCopyOut(buf, size, "");
  GridData* g = GridModelOf(grid);
  const char* t = g ? g->CommandText(number) : nullptr;
  return t ? GridCopyOut(buf, size, t) : 0;
}

// ---- Counts and sizes ---------------------------------------------------------------------------

#define KR_GRID_COUNT(name, expr)            \
  BXRGRID_API int name(HWND grid) {          \
    GridData* g = GridModelOf(grid);         \
    return g ? (expr) : 0;                   \
  }
KR_GRID_COUNT(bxrGetColCount, g->ColCount())
KR_GRID_COUNT(bxrGetRowCount, g->RowCount())
KR_GRID_COUNT(bxrGetCellColCount, g->BodyCols())
KR_GRID_COUNT(bxrGetCellRowCount, g->BodyRows())
KR_GRID_COUNT(bxrGetFixColCount, g->FixedCols())
KR_GRID_COUNT(bxrGetFixRowCount, g->FixedRows())
KR_GRID_COUNT(bxrGetFixColStatus, g->top_header.position_numbering)
KR_GRID_COUNT(bxrGetFixRowStatus, g->line_headers.line_numbering)
#undef KR_GRID_COUNT

BXRGRID_API int bxrGetRowWidth(HWND grid, int row) {
  GridCell* c = CellOf(grid, true, 0, row);
  return c ? c->rect.Width() : 0;
}
BXRGRID_API int bxrSetRowWidth(HWND grid, int row, int width) {
  GridData* g = GridModelOf(grid);
  return g ? g->SetPositionWidth(row, width) : 0;
}
BXRGRID_API int bxrGetRowHeight(HWND grid, int col) {
  GridCell* c = CellOf(grid, true, col, 0);
  return c ? c->rect.Height() : 0;
}
