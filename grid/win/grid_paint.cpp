// The grid's painter and the painting of its cells: swatches, line-type
// cells, highlighted current lines, header frames with the current and copy
// marks, the sub-cell mark, the pattern beyond the grid, and the repaint of
// single lines and positions through the grid's own device context.
#include <algorithm>

#include "grid_internal.h"
#include "grid_text.h"

namespace {

RECT ToRect(const GridRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A brush is made and deleted on each fill, so no brush outlives the call; if it cannot be made,
// nothing is filled.
void FillColor(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  if (b) {
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

// A push-button frame is used only when the fill already is the button face colour. Any other
// colour gets only a raised edge, so the colour filled before stays visible.
void HeaderFrame(HDC dc, RECT r, COLORREF bg) {
  if (bg == GetSysColor(COLOR_BTNFACE)) {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  }
}

// The C-shaped mark of a cell with a sub-cell status; returns the x where the
// text starts.
int DrawSubCellMark(HDC dc, const RECT& inset) {
  // Worked example: an inset 16 high gives side 10 and a square from left+2 to left+12, starting 3
  // below the top, and text then starts at left+17.
  int h = inset.bottom - inset.top;
  int side = h / 2 + 2;
  RECT sq = {inset.left + 2, inset.top + h / 4 - 1, 0, 0};
  sq.right = sq.left + side;
  sq.bottom = sq.top + side;
  FillRect(dc, &sq, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawEdge(dc, &sq, EDGE_BUMP, BF_RECT | BF_FLAT);
  int cx = (sq.left + sq.right) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  // The counter-clockwise arc runs from the top right, over the left side, to the bottom right,
  // which makes the C. The old direction is put back because the context may be the grid's own,
  // which keeps its settings between paints.
  int old_dir = SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  Arc(dc, sq.left + 2, sq.top + 2, sq.right - 2, sq.bottom - 2, cx + 3, sq.top, cx + 3, sq.bottom);
  SetArcDirection(dc, old_dir);
  SelectObject(dc, old);
  DeleteObject(pen);
  return sq.right + 5;
}

void DrawCellText(HDC dc, const RECT& r, const char* text, COLORREF color, bool centred,
                  int sub_cell_status) {
  // The mark is drawn before the empty-text test, so a sub-cell cell with no text still shows it.
  RECT inset = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 3};
  if (sub_cell_status) inset.left = DrawSubCellMark(dc, inset);
  if (!text || !*text) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  // DT_NOPREFIX shows an ampersand as itself. Text too long for the inset ends in an ellipsis
  // instead of spilling into the next cell.
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
             (centred ? DT_CENTER : DT_LEFT);
  DrawTextA(dc, text, -1, &inset, fmt);
}

// Draws one cell of a block at its scrolled place. It returns early when the cell is missing or
// starts at or past the client's right or bottom edge. Outside the corner, it also returns when
// the scrolled cell ends at or before the left or top edge of the block's bounds. The switch then
// picks the look by block type.
void PaintCell(GridWindow* gw, HDC dc, int type, int line, int pos, const RECT& client) {
  GridData& g = *gw->model;
  GridCellBlock* b = g.Block(type);
  GridCell* c = b ? b->Cell(line, pos) : nullptr;
  if (!c) return;
  GridRect sr = g.ScrolledRect(type, c->rect);
  if (sr.left >= client.right || sr.top >= client.bottom) return;
  GridRect bounds;
  if (type != GRID_BLOCK_CORNER && b->Bounds(&bounds)) {
    if (sr.right <= bounds.left || sr.bottom <= bounds.top) return;
  }
  RECT r = ToRect(sr);
  const GridPainter& p = gw->painter;
  switch (type) {
    case GRID_BLOCK_BODY: {
      int lt = c->sel_list_type;
      // A colour-list cell is filled with the colour ColorOf gives for its text's leading number.
      // A line-type cell shows LineTypeText for that number instead of its own text.
      if (lt == GRID_LIST_COLORS || lt == GRID_LIST_COLORS_ALL) {
        FillColor(dc, r, g.ColorOf(GridLeadingNumber(c->text.c_str())));
        RECT in = {r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
        DrawEdge(dc, &in, EDGE_BUMP, BF_RECT);
        DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
        DrawCellText(dc, r, c->text.c_str(), RGB(0, 0, 0), true, c->sub_cell_status);
      } else if (lt == GRID_LIST_LINETYPES || lt == GRID_LIST_LINETYPES_ALL) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
        const char* t = g.LineTypeText(GridLeadingNumber(c->text.c_str()));
        DrawCellText(dc, r, t, GetSysColor(COLOR_WINDOWTEXT), false, c->sub_cell_status);
      } else {
        // Cells of the current line are highlighted, except the current position itself, which
        // keeps its own colours so that it stands out from the rest of the line.
        bool in_line = line == b->current_line;
        bool current = in_line && pos == b->current_position;
        if (in_line && !current) {
          FillRect(dc, &r, p.highlight);
          DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
          DrawCellText(dc, r, c->text.c_str(), GetSysColor(COLOR_HIGHLIGHTTEXT), false,
                       c->sub_cell_status);
        } else {
          FillColor(dc, r, c->bg_color);
          DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
          DrawCellText(dc, r, c->text.c_str(), c->text_color, false, c->sub_cell_status);
        }
      }
      break;
    }
    case GRID_BLOCK_LINE_HEADERS:
    case GRID_BLOCK_TOP_HEADER: {
      // Line headers follow the current line and the copy-mark line; the top header follows the
      // current position and the copy-mark position. A current header is black with white text,
      // and the copy mark is an extra bump frame drawn over either look.
      bool lines = type == GRID_BLOCK_LINE_HEADERS;
      bool current = lines ? line == b->current_line : pos == b->current_position;
      bool marked = lines ? line == g.copy_mark_line : pos == g.copy_mark_position;
      if (current) {
        FillRect(dc, &r, p.black);
        DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
      } else {
        FillColor(dc, r, c->bg_color);
        HeaderFrame(dc, r, c->bg_color);
      }
      if (marked) {
        RECT m = {r.left, r.top, r.right - 2, r.bottom - 2};
        DrawEdge(dc, &m, EDGE_BUMP, BF_RECT);
      }
      DrawCellText(dc, r, c->text.c_str(), current ? RGB(255, 255, 255) : c->text_color, false,
                   c->sub_cell_status);
      break;
    }
    default:  // corner
      FillColor(dc, r, c->bg_color);
      HeaderFrame(dc, r, c->bg_color);
      DrawCellText(dc, r, c->text.c_str(), c->text_color, false, c->sub_cell_status);
      break;
  }
}

// Clips the context to the part of the client area a block may show in, so
// that scrolled cells never draw over the headers.
void ClipToBlock(GridWindow* gw, HDC dc, int type, const RECT& client) {
  // The limits come from the block's unscrolled first cell, so they stay put while its cells
  // scroll. For example, a body whose first cell sits at 60,20 is clipped to x from 60 and y from
  // 20 up to the client's right and bottom.
  GridData& g = *gw->model;
  RECT area = client;
  const GridCell* origin = g.Block(type)->Cell(0, 0);
  if (!origin) return;
  if (type == GRID_BLOCK_BODY || type == GRID_BLOCK_LINE_HEADERS) area.top = origin->rect.top;
  if (type == GRID_BLOCK_BODY || type == GRID_BLOCK_TOP_HEADER) area.left = origin->rect.left;
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
}

void PaintBlock(GridWindow* gw, HDC dc, int type, const RECT& client) {
  GridCellBlock* b = gw->model->Block(type);
  // Saving and restoring the context drops this block's clip, so the next block is not cut by it.
  int save = SaveDC(dc);
  ClipToBlock(gw, dc, type, client);
  for (int l = std::max(0, b->first_visible_line); l < b->LineCount(); ++l)
    for (int p = std::max(0, b->first_visible_position); p < b->positions; ++p)
      PaintCell(gw, dc, type, l, p, client);
  RestoreDC(dc, save);
}

// Width of whole-grid position j and height of whole-grid line i, beyond
// the grid the last one (80 and 20 when there is none).
int PatternWidth(GridData& g, int j, int* last) {
  // The last width found is carried on to positions past the grid. For example, widths 50 and 70
  // followed by no cell give 70 for every position after.
  if (GridCell* c = g.CellW(0, j)) *last = c->rect.Width();
  return *last;
}
int PatternHeight(GridData& g, int i, int* last) {
  if (GridCell* c = g.CellW(i, 0)) *last = c->rect.Height();
  return *last;
}

// Tiles the whole client area with cell frames. Wherever no whole-grid cell exists, the previous
// size is repeated.
void PaintPattern(GridWindow* gw, HDC dc, const RECT& client) {
  GridData& g = *gw->model;
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  int last_h = GRID_DEFAULT_LINE_HEIGHT;
  int y = 0;
  for (int i = 0; y < client.bottom; ++i) {
    // Sizes are kept at 1 or more so that a zero-sized cell cannot stop x or y from growing and
    // the loops always end.
    int h = std::max(1, PatternHeight(g, i, &last_h));
    int last_w = GRID_POSITION_WIDTH;
    int x = 0;
    for (int j = 0; x < client.right; ++j) {
      int w = std::max(1, PatternWidth(g, j, &last_w));
      RECT r = {x, y, x + w, y + h};
      if (i < g.FixedCols() || j < g.FixedRows()) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
      } else {
        DrawEdge(dc, &r, EDGE_BUMP, BF_RIGHT | BF_BOTTOM);
      }
      x += w;
    }
    y += h;
  }
}

}  // namespace

namespace {

// Counts calls to GridMakePainter; it is never lowered and is only read by the testing query.
int g_painters_made = 0;

// The brushes follow the system colours of the moment.
void MakeBrushes(GridPainter& p) {
  // The face brush fills the strips left bare when a line or position past the end of a block is
  // repainted.
  p.highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  p.black = CreateSolidBrush(RGB(0, 0, 0));
  p.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

void DeleteBrushes(GridPainter& p) {
  // Handles are cleared after deletion, so a later DeleteBrushes or GridReleasePainter never
  // deletes them a second time.
  for (HBRUSH b : {p.highlight, p.black, p.face}) {
    if (b) DeleteObject(b);
  }
  p.highlight = p.black = p.face = nullptr;
}

// The editors take the painter's fonts (those not made yet when made).
void GiveFontsToEditors(GridWindow* gw) {
  const GridPainter& p = gw->painter;
  // The combo and the drop list share the combo font, and the edit control takes the edit font. A
  // font that is still null is skipped.
  if (p.combo_font) {
    GridSetEditorFont(gw, GRID_ID_COMBO, p.combo_font, TRUE);
    GridSetEditorFont(gw, GRID_ID_DROPLIST, p.combo_font, TRUE);
  }
  if (p.edit_font) GridSetEditorFont(gw, GRID_ID_EDIT, p.edit_font, TRUE);
}

}  // namespace

// Order matters here. Brushes and the device context come first, then the shared fonts, which are
// handed to the editors. Last, the cell font is selected into the grid's own context, keeping the
// font it replaced for GridReleasePainter.
void GridMakePainter(GridWindow* gw, WORD lang) {
  GridPainter& p = gw->painter;
  HWND hwnd = gw->hwnd;
  ++g_painters_made;
  p.window = hwnd;
  p.lang = lang;
  MakeBrushes(p);
  p.dc = GetDC(hwnd);
  // The cell and edit fonts take the height of the editable combo's font,
  // which is the grid's own when the combo has none (or is not made yet).
  HFONT base = GridEditorFont(gw, GRID_ID_COMBO);
  if (!base) base = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  // Each acquire adds one user. Cell and edit fonts asked for with the same base and language
  // share one font with two users, so each of them is released on its own.
  p.cell_font = GridAcquireFontLike(base, lang);
  p.edit_font = GridAcquireFontLike(base, lang);
  p.combo_font = GridAcquireFontByLangID(hwnd, lang);
  GiveFontsToEditors(gw);
  if (p.dc && p.cell_font) p.old_font = SelectObject(p.dc, p.cell_font);
}

// Only the brushes follow the new system colours; the fonts stay and are simply handed to the
// editors again.
void GridRenewPainter(GridWindow* gw) {
  GridPainter& p = gw->painter;
  DeleteBrushes(p);
  MakeBrushes(p);
  GiveFontsToEditors(gw);
}

int GridPaintersMadeForTesting() { return g_painters_made; }

void GridReleasePainter(GridWindow* gw) {
  GridPainter* p = &gw->painter;
  // Editors still holding the fonts go back to the system font first.
  if (p->window && IsWindow(p->window)) {
    for (int id : {GRID_ID_EDIT, GRID_ID_DROPLIST, GRID_ID_COMBO}) {
      HFONT f = GridEditorFont(gw, id);
      if (f && (f == p->edit_font || f == p->combo_font)) GridSetEditorFont(gw, id, nullptr, FALSE);
    }
  }
  if (p->dc && p->old_font) SelectObject(p->dc, p->old_font);
  DeleteBrushes(*p);
  for (HFONT f : {p->cell_font, p->edit_font, p->combo_font}) GridReleaseFont(f);
  if (p->dc) ReleaseDC(p->window, p->dc);
  *p = GridPainter();
}

void GridPaintAll(GridWindow* gw, HDC dc) {
  if (!gw->model) return;
  RECT client;
  GetClientRect(gw->hwnd, &client);
  // The context may be the grid's own or one given for this paint. Only a context other than the
  // grid's own gets its old font back, since the grid's own context keeps the cell font selected.
  HGDIOBJ old = gw->painter.cell_font ? SelectObject(dc, gw->painter.cell_font) : nullptr;
  // The pattern goes down first and the blocks over it in this order, so the corner and top header
  // are drawn last.
  if (gw->model->non_grid_pattern) PaintPattern(gw, dc, client);
  for (int type : {GRID_BLOCK_BODY, GRID_BLOCK_LINE_HEADERS, GRID_BLOCK_CORNER,
                   GRID_BLOCK_TOP_HEADER})
    PaintBlock(gw, dc, type, client);
  if (old && dc != gw->painter.dc) SelectObject(dc, old);
}

// Repaints one line through the grid's own context, outside any paint message.
void GridRepaintLine(GridWindow* gw, int type, int line) {
  if (!gw->model || !gw->painter.dc) return;
  GridData& g = *gw->model;
  GridCellBlock* b = g.Block(type);
  if (!b || line < 0) return;
  HDC dc = gw->painter.dc;
  RECT client;
  GetClientRect(gw->hwnd, &client);
  int save = SaveDC(dc);
  ClipToBlock(gw, dc, type, client);
  // A line past the end clears the strip below the block's scrolled bounds. For example, bounds
  // ending at y 200 in a client 300 high fill y 200 to 300 with the face brush.
  if (line >= b->LineCount()) {
    GridRect bounds;
    if (b->Bounds(&bounds)) {
      GridRect s = g.ScrolledRect(type, bounds);
      RECT strip = {s.left, s.bottom, s.right, client.bottom};
      if (strip.top < strip.bottom) FillRect(dc, &strip, gw->painter.face);
    }
  } else {
    for (int p = std::max(0, b->first_visible_position); p < b->positions; ++p)
      PaintCell(gw, dc, type, line, p, client);
  }
  RestoreDC(dc, save);
}

// Like GridRepaintLine, but for one position. A position past the end clears the strip from the
// block's scrolled right edge to the client's right edge.
void GridRepaintPosition(GridWindow* gw, int type, int pos) {
  if (!gw->model || !gw->painter.dc) return;
  GridData& g = *gw->model;
  GridCellBlock* b = g.Block(type);
  if (!b || pos < 0) return;
  HDC dc = gw->painter.dc;
  RECT client;
  GetClientRect(gw->hwnd, &client);
  int save = SaveDC(dc);
  ClipToBlock(gw, dc, type, client);
  if (pos >= b->positions) {
    GridRect bounds;
    if (b->Bounds(&bounds)) {
      GridRect s = g.ScrolledRect(type, bounds);
      RECT strip = {s.right, s.top, client.right, s.bottom};
      if (strip.left < strip.right) FillRect(dc, &strip, gw->painter.face);
    }
  } else {
    for (int l = std::max(0, b->first_visible_line); l < b->LineCount(); ++l)
      PaintCell(gw, dc, type, l, pos, client);
  }
  RestoreDC(dc, save);
}
