// Exported line and position functions and the commands built on them: the
// plain functions change the model and update the window without telling
// the parent; the commands move the current cell, set the new edit modes and
// notify the parent.
#include "grid_internal.h"

namespace {

// After a structural change: the scrolled part is repainted and the bars
// and the editor follow.
void AfterChange(GridWindow* gw) {
  InvalidateRect(gw->hwnd, nullptr, TRUE);
  GridUpdate(gw, true);
}

GridWindow* Grid(HWND grid) {
  GridWindow* gw = GridFromWindow(grid);
  return gw && gw->model ? gw : nullptr;
}

int DeleteLine(GridWindow* gw, int line) {
  int r = gw->model->DeleteLine(line);
  GridScrollBy(gw, true, -1);
  if (gw->model) AfterChange(gw);
  return r;
}

int DeletePosition(GridWindow* gw, int pos) {
  int r = gw->model->DeletePosition(pos);
  GridScrollBy(gw, false, -1);
  if (gw->model) AfterChange(gw);
  return r;
}

int DelLineCmd(GridWindow* gw, int line) {
  int r = DeleteLine(gw, line);
  if (!gw->model) return r;
  GridShowCurrent(gw);
  if (GridAlive(gw->hwnd, gw)) GridNotify(gw, GRIDN_CHANGED, 0);
  return r;
}

int DelPositionCmd(GridWindow* gw, int pos) {
  int r = DeletePosition(gw, pos);
  if (!gw->model) return r;
  GridShowCurrent(gw);
  if (GridAlive(gw->hwnd, gw)) GridNotify(gw, GRIDN_CHANGED, 0);
  return r;
}

}  // namespace

BXRGRID_API int bxrInsertGridColLine(HWND grid, int col) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw) return 0;
    int r = gw->model->InsertLine(col);
    AfterChange(gw);
    return r;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrAddLastGridColLine(HWND grid) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw) return 0;
    int r = gw->model->AppendLine();
    AfterChange(gw);
    return r;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrDelGridColLine(HWND grid, int col) {
  try {
    GridWindow* gw = Grid(grid);
    return gw ? DeleteLine(gw, col) : 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrInsertGridRowLine(HWND grid, int row) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw) return 0;
    int r = gw->model->InsertPosition(row, false);
    AfterChange(gw);
    return r;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrDelGridRowLine(HWND grid, int row) {
  try {
    GridWindow* gw = Grid(grid);
    return gw ? DeletePosition(gw, row) : 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridColInsertCmd(HWND grid, int after) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw) return 0;
    HWND hwnd = gw->hwnd;
    if (after) {
      GridData& g = *gw->model;
      if (!GridSetCurrentBody(gw, g.body.current_line + 1, g.body.current_position)) return 0;
    }
    GridData& g = *gw->model;
    int line = g.body.current_line;
    int r, inserted;
    if (line >= g.body.LineCount()) {
      r = g.AppendLine();
      inserted = g.body.LineCount() - 1;
    } else {
      r = g.InsertLine(line);
      inserted = line;
    }
    AfterChange(gw);
    GridShowCurrent(gw);
    if (!GridAlive(hwnd, gw)) return r;
    gw->model->InheritLineModes(gw->model->FixedCols() + inserted);
    GridNotify(gw, GRIDN_CHANGED, 0);
    return r;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridRowInsertCmd(HWND grid, int after, int mode_bits) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw) return 0;
    HWND hwnd = gw->hwnd;
    GridData& g = *gw->model;
    int pos = g.body.current_position;
    int r, inserted;
    if (after) {
      r = g.InsertPosition(pos, true);
      inserted = pos + 1;
      AfterChange(gw);
      if (!GridSetCurrentBody(gw, gw->model->body.current_line, pos + 1)) return r;
    } else {
      r = g.InsertPosition(pos, false);
      inserted = pos;
      AfterChange(gw);
    }
    GridShowCurrent(gw);
    if (!GridAlive(hwnd, gw)) return r;
    gw->model->InheritPositionModes(gw->model->FixedRows() + inserted, mode_bits);
    GridNotify(gw, GRIDN_CHANGED, 0);
    return r;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridColDelCmdByColIndex(HWND grid, int col) {
  try {
    GridWindow* gw = Grid(grid);
    return gw ? DelLineCmd(gw, col) : 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridColDelCmd(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? bxrGridColDelCmdByColIndex(grid, g->body.current_line) : 0;
}

BXRGRID_API int bxrGridRowDelCmdByRowIndex(HWND grid, int row) {
  try {
    GridWindow* gw = Grid(grid);
    return gw ? DelPositionCmd(gw, row) : 0;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridRowDelCmd(HWND grid) {
  GridData* g = GridModelOf(grid);
  return g ? bxrGridRowDelCmdByRowIndex(grid, g->body.current_position) : 0;
}

BXRGRID_API int bxrGridColLineCopy(HWND grid, int mode, int src_col, int dst_col) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw || mode == 0 || src_col == dst_col) return 0;
    HWND hwnd = gw->hwnd;
    GridData& g = *gw->model;
    int fc = g.FixedCols();
    if (src_col < fc || dst_col < fc || src_col >= g.ColCount() || dst_col >= g.ColCount())
      return 0;
    int first = g.line_headers.line_numbering ? 1 : 0;
    for (int row = first; row < g.RowCount(); ++row) g.CopyCell(src_col, row, dst_col, row);
    int result = 1;
    if (mode == 2) {
      result = DelLineCmd(gw, src_col - fc);
      if (!GridAlive(hwnd, gw)) return result;
      if (src_col < dst_col) {
        GridData& g2 = *gw->model;
        if (!GridSetCurrentBody(gw, g2.body.current_line - 1, g2.body.current_position))
          return result;
      }
    }
    GridData& g3 = *gw->model;
    int target = dst_col - fc;
    if (mode == 2 && src_col < dst_col) --target;
    GridRepaintLine(gw, GRID_BLOCK_BODY, target);
    GridRepaintLine(gw, GRID_BLOCK_LINE_HEADERS, target);
    (void)g3;
    GridShowCurrent(gw);
    if (GridAlive(hwnd, gw)) GridNotify(gw, GRIDN_CHANGED, 0);
    return result;
  } catch (...) {
    return 0;
  }
}

BXRGRID_API int bxrGridRowLineCopy(HWND grid, int mode, int src_row, int dst_row) {
  try {
    GridWindow* gw = Grid(grid);
    if (!gw || mode == 0 || src_row == dst_row) return 0;
    HWND hwnd = gw->hwnd;
    GridData& g = *gw->model;
    int fr = g.FixedRows();
    if (src_row < fr || dst_row < fr || src_row >= g.RowCount() || dst_row >= g.RowCount())
      return 0;
    int first = g.top_header.position_numbering ? 1 : 0;
    for (int col = first; col < g.ColCount(); ++col) g.CopyCell(col, src_row, col, dst_row);
    if (mode == 2) {
      int result = DelPositionCmd(gw, src_row - fr);
      if (GridAlive(hwnd, gw) && src_row < dst_row) {
        GridData& g2 = *gw->model;
        GridSetCurrentBody(gw, g2.body.current_line, g2.body.current_position - 1);
      }
      return result;
    }
    GridRepaintPosition(gw, GRID_BLOCK_BODY, dst_row - fr);
    GridRepaintPosition(gw, GRID_BLOCK_TOP_HEADER, dst_row - fr);
    GridShowCurrent(gw);
    if (GridAlive(hwnd, gw)) GridNotify(gw, GRIDN_CHANGED, 0);
    return 1;
  } catch (...) {
    return 0;
  }
}
