// Keys, mouse and notifications: the current cell and its notification,
// the key table and the Enter walk on key releases reported by the editor
// controls, button releases with the hit test, double clicks and the resize
// guard.
#include "grid_internal.h"
#include "grid_rules.h"

namespace {

LPARAM PackCell(int line, int position) {
  return static_cast<LPARAM>((static_cast<DWORD>(position) << 16) |
                             (static_cast<DWORD>(line) & 0xFFFF));
}

// Moves by a key in the current block and shows the current cell. The left
// and right arrows first pass the edge rule. False when the grid went away.
bool ActAsKey(GridWindow* gw, int key) {
  HWND hwnd = gw->hwnd;
  GridData& g = *gw->model;
  int line = 0, pos = 0;
  if (!GridKeyTarget(g, key, &line, &pos)) return true;
  if (key == GRID_KEY_LEFT || key == GRID_KEY_RIGHT) {
    HWND edit = GetDlgItem(hwnd, GRID_ID_EDIT);
    int len = edit ? GetWindowTextLengthA(edit) : 0;
    DWORD start = 0, end = 0;
    if (edit) SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end));
    if (!GridEdgeRuleMoves(key, len, static_cast<int>(start), static_cast<int>(end), &g.left_arm,
                           &g.right_arm))
      return true;
  }
  if (!GridMakeCurrentInBlock(gw, g.current_block, line, pos)) return false;
  GridShowCurrent(gw);
  return GridAlive(hwnd, gw);
}

bool LastLine(const GridCellBlock& b) { return b.current_line >= b.LineCount() - 1; }
bool LastPosition(const GridCellBlock& b) { return b.current_position >= b.positions - 1; }

void OnEnter(GridWindow* gw) {
  HWND hwnd = gw->hwnd;
  {
    GridData& g = *gw->model;
    if (!GridNotify(gw, GRIDN_ENTER, PackCell(g.body.current_line, g.body.current_position)))
      return;
  }
  GridData& g = *gw->model;
  switch (g.current_block) {
    case GRID_BLOCK_BODY:
      if (!LastPosition(g.body)) {
        g.right_arm = 1;
        if (!ActAsKey(gw, GRID_KEY_RIGHT)) return;
      } else if (!LastLine(g.body)) {
        if (!ActAsKey(gw, GRID_KEY_HOME) || !ActAsKey(gw, GRID_KEY_DOWN)) return;
      }
      break;
    case GRID_BLOCK_TOP_HEADER:
      if (!LastPosition(g.top_header)) {
        g.right_arm = 1;
        if (!ActAsKey(gw, GRID_KEY_RIGHT)) return;
      } else if (g.enter_flags & 2) {
        int last = g.top_header.positions - 1;
        g.InsertPosition(last, true);
        g.InheritPositionModes(g.FixedRows() + last + 1, 1);
        GridUpdate(gw, false);
        if (!GridNotify(gw, GRIDN_CHANGED, 0)) return;
        gw->model->right_arm = 1;
        if (!ActAsKey(gw, GRID_KEY_RIGHT)) return;
      } else {
        if (!ActAsKey(gw, GRID_KEY_HOME)) return;
      }
      break;
    case GRID_BLOCK_LINE_HEADERS:
      if (!LastLine(g.line_headers)) {
        if (!ActAsKey(gw, GRID_KEY_DOWN)) return;
      } else if (g.enter_flags & 1) {
        g.AppendLine();
        g.InheritLineModes(g.FixedCols() + g.body.LineCount() - 1);
        GridUpdate(gw, false);
        if (!GridNotify(gw, GRIDN_CHANGED, 0)) return;
        if (!ActAsKey(gw, GRID_KEY_DOWN)) return;
        GridData& g2 = *gw->model;
        if (!GridNotify(gw, GRIDN_ENTER,
                        PackCell(g2.body.current_line, g2.body.current_position)))
          return;
        GridData& g3 = *gw->model;
        if (!GridMakeCurrentInBlock(gw, GRID_BLOCK_BODY, g3.body.current_line,
                                    g3.body.current_position))
          return;
        if (!ActAsKey(gw, GRID_KEY_HOME)) return;
      } else {
        if (!ActAsKey(gw, GRID_KEY_PAGE_DOWN)) return;
      }
      break;
    default:
      break;
  }
  if (GridAlive(hwnd, gw)) GridUpdate(gw, false);
}

}  // namespace

bool GridAlive(HWND hwnd, GridWindow* gw) { return GridFromWindow(hwnd) == gw && gw->model; }

bool GridNotify(GridWindow* gw, UINT code, LPARAM lp) {
  HWND hwnd = gw->hwnd;
  HWND parent = GetParent(hwnd);
  if (parent) SendMessageA(parent, code, reinterpret_cast<WPARAM>(hwnd), lp);
  return GridAlive(hwnd, gw);
}

bool GridSetCurrentBody(GridWindow* gw, int line, int position) {
  HWND hwnd = gw->hwnd;
  int l0 = 0, p0 = 0;
  gw->model->SetCurrentBodyCell(line, position, &l0, &p0);
  if (!GridNotify(gw, GRIDN_CURCELLCHANGED, PackCell(l0, p0))) return false;
  GridRepaintLine(gw, GRID_BLOCK_BODY, l0);
  GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, l0);
  GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, p0);
  GridRepaintLine(gw, GRID_BLOCK_BODY, line);
  GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, line);
  GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, position);
  GridPlaceEditor(gw);
  return GridAlive(hwnd, gw);
}

bool GridMakeCurrentInBlock(GridWindow* gw, int block, int line, int position) {
  int l = 0, p = 0;
  if (!gw->model->SelectInBlock(block, line, position, &l, &p)) return true;
  return GridSetCurrentBody(gw, l, p);
}

void GridOnKeyUp(GridWindow* gw, int key) {
  if (!gw->model) return;
  if (key == GRID_KEY_ENTER) {
    OnEnter(gw);
    return;
  }
  ActAsKey(gw, key);
}

void GridOnButtonUp(GridWindow* gw, bool left, LPARAM lp) {
  if (!gw->model || gw->model->resize_guard) return;
  GridData& g = *gw->model;
  GridHit hit = GridHitTest(g, LOWORD(lp), HIWORD(lp));
  if (g.header_click && hit.block >= 0) hit = GridHeaderClickToBody(g, hit);
  if (hit.block >= 0 && !GridMakeCurrentInBlock(gw, hit.block, hit.line, hit.position)) return;
  GridNotify(gw, left ? GRIDN_LBUTTONUP : GRIDN_RBUTTONUP, gw->model->current_block);
}

void GridStartResizeGuard(GridWindow* gw) {
  if (SetTimer(gw->hwnd, GRID_RESIZE_TIMER, GetDoubleClickTime() + 10, nullptr) && gw->model)
    gw->model->resize_guard = 1;
}

void GridOnTimer(GridWindow* gw, UINT_PTR id) {
  KillTimer(gw->hwnd, id);
  if (id == GRID_RESIZE_TIMER && gw->model) gw->model->resize_guard = 0;
}

// ---- Exports: current cell and flags ------------------------------------------------

BXRGRID_API int bxrSetCurrentCellIndex(HWND grid, int col, int row) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw || !gw->model) return 0;
    GridSetCurrentBody(gw, col, row);
    return 1;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGetCurrentColIndex(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->CurrentColW() : 0;
}

BXRGRID_API int bxrGetCurrentRowIndex(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->CurrentRowW() : 0;
}

BXRGRID_API int bxrGetCurrentCellColIndex(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->body.current_line : 0;
}

BXRGRID_API int bxrGetCurrentCellRowIndex(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->body.current_position : 0;
}

BXRGRID_API int bxrGetCurrentCellBlockType(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->current_block : 0;
}

BXRGRID_API int bxrSetCurrentCopyCellIndex(HWND grid, int type, int index) {
  try {
    GridWindow* gw = GridFromWindow(grid);
    if (!gw || !gw->model) return 0;
    GridData& g = *gw->model;
    if (type == 1) {
      int old = g.copy_mark_line;
      g.copy_mark_line = index;
      GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, old);
      return 1;
    }
    if (type == 2) {
      int old = g.copy_mark_position;
      g.copy_mark_position = index;
      GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, old);
      return 1;
    }
    return 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrSetFuncKeyStatus(HWND grid, int bits) {
  GridData* g = GridModelOf(grid);
  if (!g) return 0;
  g->enter_flags = bits;
  return 1;
}

BXRGRID_API int bxrSetGridSetFixCellEditStaus(HWND grid, int flag) {
  GridData* g = GridModelOf(grid);
  if (!g) return 0;
  g->header_click = flag;
  return 1;
}

BXRGRID_API int bxrSetGridSetFocusStaus(HWND grid, int flag) {
  GridData* g = GridModelOf(grid);
  if (!g) return 0;
  g->no_focus = flag;
  return 1;
}

BXRGRID_API int bxrGetGridSetFocusStaus(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? g->no_focus : 0;
}

BXRGRID_API int bxrSetDrawNonGridRectStaus(HWND grid, int flag) {
  GridData* g = GridModelOf(grid);
  if (!g) return 0;
  g->non_grid_pattern = flag;
  return 1;
}
