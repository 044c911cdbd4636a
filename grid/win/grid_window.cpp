// The grid dialog: creation and destruction, rebuilding the model, the
// update step (scroll bars and editor), scrolling by lines and positions,
// showing the current cell, and the dialog procedure that dispatches the
// window messages.
#include <algorithm>

#include "grid_internal.h"
#include "grid_rules.h"

namespace {

// The height of a line measured in the font the grid's own context had
// before the painter chose its font (base_font, when a painter holds it).
int MeasureLineHeight(HWND hwnd, HGDIOBJ base_font = nullptr) {
  HDC dc = GetDC(hwnd);
  SIZE size = {};
  if (dc) {
    // The base font is selected only for the measurement, and the font it replaced is put back
    // before the context is released.
    HGDIOBJ held = base_font ? SelectObject(dc, base_font) : nullptr;
    GetTextExtentPoint32A(dc, "|", 1, &size);
    if (held) SelectObject(dc, held);
    ReleaseDC(hwnd, dc);
  }
  // If no context could be had, the text height passed on is 0.
  return GridDefaultLineHeight(size.cy, GetSystemMetrics(SM_CYFRAME));
}

// The struct is zeroed first, so callers reading it after a failed call see zeros. Only the
// position and range are asked for.
bool BarInfo(HWND hwnd, int bar, SCROLLINFO* si) {
  *si = SCROLLINFO();
  si->cbSize = sizeof *si;
  si->fMask = SIF_POS | SIF_RANGE;
  return GetScrollInfo(hwnd, bar, si) != FALSE;
}

// Gives 0 when the bar's info can't be read.
int BarMax(HWND hwnd, int bar) {
  SCROLLINFO si;
  return BarInfo(hwnd, bar, &si) ? si.nMax : 0;
}

// One bar of the update step. Returns whether the scroll offset changed.
bool UpdateBar(GridWindow* gw, bool vertical, bool proportional) {
  GridData& g = *gw->model;
  HWND hwnd = gw->hwnd;
  RECT client;
  GetClientRect(hwnd, &client);
  int bar = vertical ? SB_VERT : SB_HORZ;
  // The range comes from the model and the client height (vertical) or width (horizontal).
  GridBarRange range = vertical ? GridVertRange(g, client.bottom) : GridHorzRange(g, client.right);
  int old_offset = vertical ? g.v_offset : g.h_offset;
  // A hidden bar sends the view back to the first line or position and sets the range to 0..0, so
  // showing the bar again starts at the top.
  if (!range.shown) {
    (vertical ? g.v_bar_shown : g.h_bar_shown) = 0;
    if (vertical) g.SetFirstVisibleLine(0); else g.SetFirstVisiblePosition(0);
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, TRUE);
    ShowScrollBar(hwnd, bar, FALSE);
  } else {
    (vertical ? g.v_bar_shown : g.h_bar_shown) = 1;
    SCROLLINFO old;
    // The old maximum is read before the new range is set; proportional mode uses it to keep the
    // view at the same relative place.
    int old_max = BarInfo(hwnd, bar, &old) ? old.nMax : 0;
    ShowScrollBar(hwnd, bar, TRUE);
    SCROLLINFO si = {sizeof si, SIF_RANGE, 0, range.max, 0, 0, 0};
    if (proportional) {
      int first = vertical ? g.body.first_visible_line : g.body.first_visible_position;
      int pos = GridProportionalPos(first, old_max, range.max);
      si.fMask |= SIF_POS;
      si.nPos = pos;
      if (vertical) g.SetFirstVisibleLine(pos); else g.SetFirstVisiblePosition(pos);
    }
    SetScrollInfo(hwnd, bar, &si, TRUE);
  }
  // The setters above can move the model's pixel offset; only a real change makes GridUpdate
  // repaint everything.
  return (vertical ? g.v_offset : g.h_offset) != old_offset;
}

void RepaintSpan(GridWindow* gw, bool vertical, const GridSpan& span) {
  if (span.Empty()) return;
  GridData& g = *gw->model;
  int count = vertical ? g.body.LineCount() : g.body.positions;
  // last is capped at the count, so a span running past the end repaints the strip at index count
  // and none beyond it.
  int last = std::min(span.last, count);  // one strip past the end is enough
  for (int a = span.first; a <= last; ++a) {
    if (vertical) {
      GridRepaintLine(gw, GRID_BLOCK_BODY, a);
      GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, a);
    } else {
      GridRepaintPosition(gw, GRID_BLOCK_BODY, a);
      GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, a);
    }
  }
}

GridBuildParams DefaultParams(HWND hwnd) {
  GridBuildParams p;
  p.line_height = MeasureLineHeight(hwnd);
  p.face_color = GetSysColor(COLOR_BTNFACE);
  p.window_color = GetSysColor(COLOR_WINDOW);
  return p;
}

void OnInitDialog(HWND hwnd, LPARAM lp) {
  GridWindow* gw = new GridWindow;
  gw->hwnd = hwnd;
  // The record is attached before anything else, so messages sent during setup find it through
  // GridFromWindow.
  GridAttachRecord(hwnd, gw);
  // The low word of the init parameter is the language the painter is made for.
  WORD lang = static_cast<WORD>(lp & 0xFFFF);
  // The editors, made on first need, start with the grid's font as the
  // controls of its template do.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  for (HFONT& f : gw->editor_fonts) f = font;
  gw->model = GridData::Build(DefaultParams(hwnd));
  GridMakePainter(gw, lang);
  GridSubClassControls(gw);
  GridCreateGridToolTip(gw);
  GridSetEditorFont(gw, GRID_ID_EDIT, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), FALSE);
  // The editor gets focus only when a model was built and its no_focus is 0.
  if (gw->model && !gw->model->no_focus) GridFocusEditor(gw, 0);
  GridUpdate(gw, false);
}

void OnDestroy(HWND hwnd) {
  GridWindow* gw = GridFromWindow(hwnd);
  if (!gw) return;
  if (gw->tip_made) GridDestroyCtlToolTip(&gw->tip);
  gw->tip_made = false;
  GridUnSubClassControls(gw);
  GridReleaseModel(gw);
  GridDetachRecord(hwnd);
  // Read before the delete, because gw is gone by the time the library is let go.
  const bool holds_library = gw->holds_res_library;
  delete gw;
  if (holds_library) GridLetGoResLibrary();
}

INT_PTR HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Called for every message, before any dispatch.
  GridFaultPoint(msg);
  if (msg == WM_INITDIALOG) {
    OnInitDialog(hwnd, lp);
    // FALSE tells the dialog manager not to set the default focus, leaving whatever focus the init
    // step gave.
    return FALSE;
  }
  GridWindow* gw = GridFromWindow(hwnd);
  // Messages arriving before init or after destroy, when no record is attached, are left to
  // default handling.
  if (!gw) return FALSE;
  switch (msg) {
    case WM_DESTROY:
      OnDestroy(hwnd);
      return TRUE;
    case WM_SIZE:
      if (gw->model) {
        GridUpdate(gw, true);
        GridStartResizeGuard(gw);
      }
      return TRUE;
    case WM_SETFOCUS:
      if (gw->model) GridFocusEditor(gw, gw->model->no_focus);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) GridPaintAll(gw, dc);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_DRAWITEM:
      return GridOnDrawItem(gw, reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
      // Only this one notification code is answered; every notification returns FALSE.
      if (hdr && static_cast<int>(hdr->code) == -520) GridOnToolTipText(gw, hdr);
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      // Commands from other controls are ignored but still reported as handled.
      if (id == GRID_ID_EDIT || id == GRID_ID_DROPLIST || id == GRID_ID_COMBO)
        GridOnEditorCommand(gw, id, HIWORD(wp), reinterpret_cast<HWND>(lp));
      return TRUE;
    }
    case WM_TIMER:
      GridOnTimer(gw, wp);
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      if (!gw->model) return TRUE;
      bool vertical = msg == WM_VSCROLL;
      SCROLLINFO si;
      int pos = BarInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si) ? si.nPos : 0;
      // The thumb value is read as a signed 16-bit number. A step of 0 scrolls nothing.
      int d = GridScrollStep(LOWORD(wp), static_cast<short>(HIWORD(wp)), pos);
      if (d != 0) GridScrollBy(gw, vertical, d);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<INT_PTR>(GridOnCtlColorEdit(gw, reinterpret_cast<HDC>(wp)));
    case WM_CTLCOLORLISTBOX:
      GridOnCtlColorListBox(gw, reinterpret_cast<HWND>(lp));
      // Returning FALSE leaves the brush to the default handling.
      return FALSE;
    case WM_MOUSEMOVE:
      gw->last_mouse_x = LOWORD(lp);
      gw->last_mouse_y = HIWORD(lp);
      if (gw->tip_made) GridTrackCtlToolTip(&gw->tip, msg, wp, lp);
      return FALSE;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      GridOnButtonUp(gw, msg == WM_LBUTTONUP, lp);
      return TRUE;
    case WM_LBUTTONDBLCLK:
    // The grid's own double-click message takes the same path as a real left double-click.
    case GRID_MSG_DBLCLK:
      if (gw->model) {
        GridNotify(gw, GRIDN_DBLCLK, gw->model->current_block);
      }
      return TRUE;
    case GRID_MSG_KEY_UP:
      GridOnKeyUp(gw, static_cast<int>(wp));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Any exception escaping a handler is shown in a message box, and the message is reported as
// handled.
INT_PTR CALLBACK GridDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  try {
    return HandleMessage(hwnd, msg, wp, lp);
  } catch (...) {
    GridErrMsgBox(hwnd, "GridDlg");
    return TRUE;
  }
}

void GridReleaseModel(GridWindow* gw) {
  if (gw->model) gw->model->Destroy();
  GridReleasePainter(gw);
  gw->model.reset();
}

bool GridRebuild(GridWindow* gw, const GridBuildParams& params, WORD lang) {
  // A painter of the same language serves the new model: its fonts and
  // context stay, the rest is renewed as a new painter would make it.
  const bool keep_painter = gw->painter.dc && gw->painter.lang == lang;
  // When the painter is kept, only the model is destroyed; otherwise the painter goes as well.
  if (keep_painter) {
    if (gw->model) gw->model->Destroy();
    gw->model.reset();
  } else {
    GridReleaseModel(gw);
  }
  GridBuildParams p = params;
  // With a kept painter, its saved font is used for measuring, so the line height matches what
  // DefaultParams measures for a fresh grid.
  p.line_height = MeasureLineHeight(gw->hwnd, keep_painter ? gw->painter.old_font : nullptr);
  p.face_color = GetSysColor(COLOR_BTNFACE);
  p.window_color = GetSysColor(COLOR_WINDOW);
  gw->model = GridData::Build(p);
  // A failed build also drops the painter, so no painter is left behind without a model.
  if (!gw->model) {
    GridReleasePainter(gw);
    return false;
  }
  if (keep_painter) {
    GridRenewPainter(gw);
  } else {
    GridMakePainter(gw, lang);
  }
  if (!gw->tip_made) GridCreateGridToolTip(gw);
  GridUpdate(gw, true);
  return true;
}

void GridUpdate(GridWindow* gw, bool proportional) {
  if (!gw->model) return;
  // Showing or hiding a bar changes the client area and sends WM_SIZE,
  // which updates again; that nested update sees the final client size.
  bool moved = UpdateBar(gw, false, proportional);
  // The model is checked again after each bar, because the messages a bar step sends run handlers
  // before it returns.
  if (!gw->model) return;
  moved |= UpdateBar(gw, true, proportional);
  if (!gw->model) return;
  if (moved) InvalidateRect(gw->hwnd, nullptr, TRUE);
  // The focus control is shrunk to 1x1 at the origin.
  SetWindowPos(GridChild(gw, GRID_ID_FOCUS), nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
  // All three editors are hidden; GridPlaceEditor then shows and places the one the current cell
  // needs.
  for (int id : {GRID_ID_COMBO, GRID_ID_DROPLIST, GRID_ID_EDIT})
    ShowWindow(GridChild(gw, id), SW_HIDE);
  GridPlaceEditor(gw);
}

// The area that scrolls vertically: the client rectangle below the first body cell's top. Without
// a model or cell, r stays the whole client rectangle and false comes back.
bool GridVCellsRect(GridWindow* gw, RECT* r) {
  GetClientRect(gw->hwnd, r);
  if (!gw->model) return false;
  const GridCell* c = gw->model->body.Cell(0, 0);
  if (!c) return false;
  r->top = c->rect.top;
  return true;
}

// The horizontal counterpart: the client rectangle to the right of the first body cell's left
// edge.
bool GridHCellsRect(GridWindow* gw, RECT* r) {
  GetClientRect(gw->hwnd, r);
  if (!gw->model) return false;
  const GridCell* c = gw->model->body.Cell(0, 0);
  if (!c) return false;
  r->left = c->rect.left;
  return true;
}

void GridScrollBy(GridWindow* gw, bool vertical, int d) {
  if (!gw->model) return;
  GridData& g = *gw->model;
  HWND hwnd = gw->hwnd;
  int bar = vertical ? SB_VERT : SB_HORZ;
  SCROLLINFO si;
  // GridScrollAllowed decides from the position, step and maximum whether this step may go ahead
  // at all.
  if (!BarInfo(hwnd, bar, &si) || !GridScrollAllowed(si.nPos, d, si.nMax)) return;
  SetScrollPos(hwnd, bar, si.nPos + d, TRUE);
  int first = vertical ? g.body.first_visible_line : g.body.first_visible_position;
  // Example: first 3 with d = -5 clamps to 0. A negative maximum is treated as 0.
  first = std::clamp(first + d, 0, std::max(0, si.nMax));
  // The setter's return value is used as the distance the pixels move.
  int amount = vertical ? g.SetFirstVisibleLine(first) : g.SetFirstVisiblePosition(first);
  RECT area;
  bool have = vertical ? GridVCellsRect(gw, &area) : GridHCellsRect(gw, &area);
  if (have && amount != 0) {
    // Only the cell area is scrolled, so the headers outside it stay in place. The strips it
    // exposes are then repainted one by one.
    ScrollWindowEx(hwnd, vertical ? 0 : amount, vertical ? amount : 0, &area, &area, nullptr,
                   nullptr, 0);
    GridSpan span = vertical ? GridExposedLines(g, amount, area.top, area.bottom)
                             : GridExposedPositions(g, amount, area.left, area.right);
    RepaintSpan(gw, vertical, span);
  }
  GridPlaceEditor(gw);
}

bool GridShowCurrent(GridWindow* gw) {
  if (!gw->model) return false;
  GridData& g = *gw->model;
  RECT client;
  GetClientRect(gw->hwnd, &client);
  int line = 0, pos = 0;
  if (!GridShowCellTarget(g, client.right, client.bottom, BarMax(gw->hwnd, SB_VERT),
                          BarMax(gw->hwnd, SB_HORZ), &line, &pos))
    return false;
  int before_line = g.body.first_visible_line, before_pos = g.body.first_visible_position;
  // The target goes through WM_VSCROLL and WM_HSCROLL, taking the same path as a thumb drag.
  SendMessageA(gw->hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, line), 0);
  SendMessageA(gw->hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
  // Returns true only if either the first visible line or position changed.
  if (!gw->model) return false;
  return gw->model->body.first_visible_line != before_line ||
         gw->model->body.first_visible_position != before_pos;
}

// ---- Exports: rebuilding, update, repaint, scrolling -----------------------------

BXRGRID_API int bxrSetNewGrid(HWND grid, int no_focus, int body_cols, int body_rows, int fixed_cols,
                              int fixed_rows, int line_numbering, int position_numbering,
                              int lang_id) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw) return 0;
    GridBuildParams p;
    p.no_focus = no_focus;
    p.body_cols = body_cols;
    p.body_rows = body_rows;
    p.fixed_cols = fixed_cols;
    p.fixed_rows = fixed_rows;
    p.line_numbering = line_numbering;
    p.position_numbering = position_numbering;
    // Only the low 16 bits of lang_id are passed. The export returns 1 whether or not the rebuild
    // produced a model.
    GridRebuild(gw, p, static_cast<WORD>(lang_id & 0xFFFF));
    return 1;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrSetNewGridWithIndex(HWND grid, int no_focus, int body_cols, int body_rows,
                                       int fixed_cols, int fixed_rows, int lang_id) {
  // Both line and position numbering are turned on.
  return bxrSetNewGrid(grid, no_focus, body_cols, body_rows, fixed_cols, fixed_rows, 1, 1, lang_id);
}

BXRGRID_API void bxrUpDateGrid(HWND grid) {
  try {
    if (GridWindow* gw = GridFromWindow(grid)) GridUpdate(gw, true);
  } catch (...) {
  }
}

BXRGRID_API void bxrReDrawGrid(HWND grid) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw) return;
    // UpdateWindow paints at once, so the editor is placed over the grid after it has been drawn.
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    GridPlaceEditor(gw);
  } catch (...) {
  }
}

BXRGRID_API void bxrReDrawTitleGrid(HWND grid, int line) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw || !gw->model) return;
    GridRepaintLine(gw, GRID_BLOCK_TOP_HEADER, line);
    GridPlaceEditor(gw);
  } catch (...) {
  }
}

BXRGRID_API void bxrReDrawColCellGrid(HWND grid, int new_col, int new_row, int old_col,
                                      int old_row) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw || !gw->model) return;
    // The old cell is repainted first, then the new one. The col value is used as a line in the
    // body and line headers, and the row value as a top-header position.
    GridRepaintLine(gw, GRID_BLOCK_BODY, old_col);
    GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, old_col);
    GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, old_row);
    GridRepaintLine(gw, GRID_BLOCK_BODY, new_col);
    GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, new_col);
    GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, new_row);
    GridPlaceEditor(gw);
  } catch (...) {
  }
}

BXRGRID_API void bxrReDrawRowCellGrid(HWND grid, int new_col, int new_row, int old_col,
                                      int old_row) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw || !gw->model) return;
    // The mirror of the column case: row values as body and top-header positions, col values as
    // line-header lines.
    GridRepaintPosition(gw, GRID_BLOCK_BODY, old_row);
    GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, old_row);
    GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, old_col);
    GridRepaintPosition(gw, GRID_BLOCK_BODY, new_row);
    GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, new_row);
    GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, new_col);
    GridPlaceEditor(gw);
  } catch (...) {
  }
}

BXRGRID_API int bxrShowCurrentCell(HWND grid) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    return gw && GridShowCurrent(gw) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API LRESULT bxrSetGridScrollBarPos(HWND grid, UINT message, int pos) {
  if (!GridFromWindow(grid)) return 0;
  // Sends the given scroll message as a thumb position, so it goes through the same handler as the
  // scroll bar.
  return SendMessageA(grid, message, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
}

BXRGRID_API int bxrGetGridScrollBarPos(HWND grid, int bar) {
  if (!GridFromWindow(grid)) return 0;
  SCROLLINFO si;
  return BarInfo(grid, bar, &si) ? si.nPos : 0;
}

BXRGRID_API int bxrGetGridScrollBarShowStatus(HWND grid, int bar) {
  GridData* g = GridModelOf(grid);
  if (!g) return 0;
  // Reads the flag UpdateBar last set; any bar value other than SB_VERT reads the horizontal flag.
  return bar == SB_VERT ? g->v_bar_shown : g->h_bar_shown;
}

BXRGRID_API int bxrGetGridWidth(HWND grid) {
  if (!GridFromWindow(grid)) return 0;
  RECT r;
  GetClientRect(grid, &r);
  return r.right - r.left;
}

BXRGRID_API int bxrGetGridHeight(HWND grid) {
  if (!GridFromWindow(grid)) return 0;
  RECT r;
  GetClientRect(grid, &r);
  return r.bottom - r.top;
}

BXRGRID_API int bxrGetVCellsRect(HWND grid, RECT* rect) {
  GridWindow* gw = GridFromWindow(grid);
  if (!gw || !rect) return 0;
  return GridVCellsRect(gw, rect) ? 1 : 0;
}

BXRGRID_API int bxrGetHCellsRect(HWND grid, RECT* rect) {
  GridWindow* gw = GridFromWindow(grid);
  if (!gw || !rect) return 0;
  return GridHCellsRect(gw, rect) ? 1 : 0;
}

BXRGRID_API int bxrGetGridCellsRange(HWND grid, int col, int row, RECT* rect) {
  GridData* g = GridModelOf(grid);
  GridRect r;
  // Gives 0 when there is no model, no output rectangle, or the model reports no bounds for the
  // cell.
  if (!g || !rect || !g->body.Bounds(col, row, &r)) return 0;
  *rect = RECT{r.left, r.top, r.right, r.bottom};
  return 1;
}
