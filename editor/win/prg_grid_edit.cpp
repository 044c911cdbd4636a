// What edits of the program grid do to the program and the drawing: the
// program rebuilt from the grid and run, one line refreshed, Enter in a cell
// (a quick edit of one command and its elements, or a refresh), type
// changes, jump targets after inserts and deletes, steps, and the redraw or
// marking of one command's elements.
#include <windows.h>

#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/interp.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrlayer/drawview.h"
#include "prg_edit.h"
#include "bxrbase/program_records.h"

namespace kredit {

namespace {

using Setter = int (*)(bxrprg*, const char*);

// Picks the parser that reads one grid line's text into the program, chosen by command type. Both
// rectangle kinds share bxrPrg_rectSet. Any type not listed here, including negative or extension
// types, goes to bxrPrg_ExCmdSet.
Setter setter_of(int type) {
  switch (type) {
    case BXR_PRG_VAR: return bxrPrg_varSet;
    case BXR_PRG_LINE: return bxrPrg_LineSet;
    case BXR_PRG_POINT: return bxrPrg_PointSet;
    case BXR_PRG_CIRCLE: return bxrPrg_circleSet;
    case BXR_PRG_ARC: return bxrPrg_arcSet;
    case BXR_PRG_TEXT: return bxrPrg_textSet;
    case BXR_PRG_RECT_CHAMFER:
    case BXR_PRG_RECT_ROUND: return bxrPrg_rectSet;
    case BXR_PRG_COPY: return bxrPrg_copySet;
    case BXR_PRG_SETCMD: return bxrPrg_setcmdSet;
    case BXR_PRG_CONDITION: return bxrPrg_conditionSet;
    case BXR_PRG_ELLIPSE: return bxrPrg_ellipseSet;
    case BXR_PRG_ELLARC: return bxrPrg_ellArcSet;
    case BXR_PRG_LOOP: return bxrPrg_loopSet;
    case BXR_PRG_MESSAGE: return bxrPrg_MsgCmdSet;
    case BXR_PRG_SHOWVAR: return bxrPrg_ShowVarCmdSet;
    default: return bxrPrg_ExCmdSet;
  }
}

// The command type is the leading integer of the text in cell 0 of the grid line.
int cell_type(HWND grid, int line) { return LeadingInt(GridCells(grid).Text(line, 0)); }

// The fields 1-13 of a grid line's program line (index 0 unused).
std::vector<std::string> line_fields(HWND grid, int line) {
  std::string text;
  PrgGridLineText(grid, line, &text);
  std::vector<std::string> f(1);
  size_t start = 0;
  // The text is split at every comma, with no quoting, so a comma inside a value starts a new
  // field. For example, "3,a,b" gives f[1]="3", f[2]="a" and f[3]="b".
  for (;;) {
    const size_t comma = text.find(',', start);
    f.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // This pads missing fields with empty strings up to f[13] and drops any fields past 13. Callers
  // can then index 1-13 without checking the size.
  f.resize(14);
  return f;
}

}  // namespace

bxrprg* PrgGridToProgram(HWND grid, bxrprg* program, int n) {
  if (!grid || !program) return program;
  for (int line = 0; line < n; ++line) {
    std::string text;
    PrgGridLineText(grid, line, &text);
    setter_of(cell_type(grid, line))(program, text.c_str());
  }
  if (n > 0) program->loaded = 1;
  return program;
}

// Replaces the current draw data for this view with a new one. The old draw's parts row, view
// number and callerWord are kept, or 0 when there was none. The new program is then rebuilt from
// the first n grid lines. Returns 0 when no data is loaded or creation fails.
int PrgGridRun(HWND view, HWND grid, int n) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db || !db->data.loaded || !grid) return 0;
  int row = 0, view_no = 0, changed = 0;
  // These are read before bxrCreateNewDrawData, because afterwards db->currentDraw is read as the
  // new draw data.
  if (DrawData* old = db->currentDraw) {
    row = old->partsRow;
    view_no = old->view;
    changed = old->program ? old->program->callerWord : 0;
  }
  if (!bxrCreateNewDrawData(reinterpret_cast<uint64_t>(view), db, row, view_no)) return 0;
  DrawData* dd = db->currentDraw;
  if (!dd || !dd->program) return 0;
  dd->program->callerWord = changed;
  PrgGridToProgram(grid, dd->program, n);
  // Element data is set only when the rebuilt program is loaded and the draw has an element array.
  // With n == 0 the program is not loaded, so this step is skipped.
  if (dd->program->loaded && dd->elements) bxrEleDataSet(dd);
  return 1;
}

// Reruns the whole grid program and redraws all elements. It then refreshes the current-line
// marks, the headers and just the one edited cell, and refills that line. It needs an existing
// current draw.
int PrgGridRefreshLine(HWND view, HWND grid, int line, int cell) {
  if (!PrgCurrentDraw() || !grid) return 0;
  if (!PrgGridRun(view, grid, PrgGridLineCount(grid))) return 0;
  bxrdrawele(1, view);
  PrgGridShowCurrent(grid);
  PrgGridRepaintHeaders(grid);
  bxrReDrawColCellGrid(grid, PrgWholeLine(line), PrgWholeCell(cell), PrgWholeLine(line),
                       PrgWholeCell(cell));
  PrgGridFillLine(grid, line);
  return 1;
}

int PrgGridRefreshCurrent(HWND view, HWND grid) {
  if (!grid) return 0;
  // In this grid the column index is the program line and the row index is the cell, so they are
  // passed in that order.
  return PrgGridRefreshLine(view, grid, bxrGetCurrentCellColIndex(grid), bxrGetCurrentCellRowIndex(grid));
}

// Redraws only the elements that one program line produced, [first, first + count), in the given
// mode. Returns 0 when the program is not loaded or the line fails bxrCheckpPrg.
int PrgGridRedrawStep(HWND view, int line, int mode) {
  bxrprg* prg = PrgCurrentProgram();
  if (!prg || !prg->loaded || !bxrCheckpPrg(prg, line)) return 0;
  const int first = bxrgetPrgData_EleIndex(line, prg);
  const int count = bxrgetPrgData_EleCount(line, prg);
  return bxrReDrawPartialEle(view, first, first + count, mode);
}

namespace {

// Edits one command in place with its fields; 2 asks for a refresh.
int edit_in_place(HWND grid, DrawData* dd, int line, int type) {
  // Shape types take their line type from field 3 and fall through to take their color from field
  // 4. Text takes only the color. The type-specific editor then gets fields 7 to 12 (text also
  // gets 3 and 5). Rectangles get no field arguments. Types with no editor return 2, which the
  // caller turns into a full refresh.
  const std::vector<std::string> f = line_fields(grid, line);
  const auto c = [&](int field) { return f[static_cast<size_t>(field)].c_str(); };
  switch (type) {
    case BXR_PRG_LINE: case BXR_PRG_POINT: case BXR_PRG_CIRCLE: case BXR_PRG_ARC:
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND: case BXR_PRG_ELLIPSE: case BXR_PRG_ELLARC:
      bxrEditPrgAttrLType(dd, line, LeadingInt(f[3]));
      [[fallthrough]];
    case BXR_PRG_TEXT:
      bxrEditPrgAttrColor(dd, line, LeadingInt(f[4]));
      break;
    default:
      break;
  }
  switch (type) {
    case BXR_PRG_LINE: return bxrEditPrgLine(dd, line, c(7), c(8), c(9), c(10));
    case BXR_PRG_POINT: return bxrEditPrgPoint(dd, line, c(7), c(8));
    case BXR_PRG_CIRCLE: return bxrEditPrgCircle(dd, line, c(7), c(8), c(9));
    case BXR_PRG_ARC: return bxrEditPrgArc(dd, line, c(7), c(8), c(9), c(10), c(11));
    case BXR_PRG_RECT_CHAMFER:
    case BXR_PRG_RECT_ROUND: return bxrEditPrgRect(dd, line);
    case BXR_PRG_TEXT: return bxrEditPrgText(dd, line, c(7), c(8), c(9), c(10), c(3), c(5), c(11));
    case BXR_PRG_ELLIPSE: return bxrEditPrgEllipse(dd, line, c(7), c(8), c(9), c(10), c(5));
    case BXR_PRG_ELLARC: return bxrEditPrgEllArc(dd, line, c(7), c(8), c(9), c(10), c(5), c(11), c(12));
    default: return 2;
  }
}

}  // namespace

// Handles Enter in a cell. Cell 0 checks for a type change, then refreshes. The comment cell, and
// the goto cell on non-condition lines, only refresh. Other cells redraw the line's old elements
// with -1, edit in place, then redraw with 1.
int PrgGridEditLine(HWND grid, HWND view, int line, int cell) {
  if (!grid) return 0;
  if (cell == 0) {
    PrgGridCheckTypeChange(grid, line, 0);
    return PrgGridRefreshLine(view, grid, line, 0);
  }
  const int type = cell_type(grid, line);
  if (cell == kPrgCommentCell || (cell == kPrgGotoCell && type != BXR_PRG_CONDITION))
    return PrgGridRefreshLine(view, grid, line, cell);
  DrawData* dd = PrgCurrentDraw();
  if (!dd) return 0;
  PrgGridRedrawStep(view, line, -1);
  int result;
  // Types above BXR_PRG_SHOWVAR or below 0 are extension commands handled through ExCmdEvent. A
  // result of 0 returns straight away, without the redraw with mode 1.
  if (type > BXR_PRG_SHOWVAR || type < 0) {
    result = ExCmdEvent(grid, EXCMD_CELL_ENTER, static_cast<unsigned>(line), 0, nullptr);
    if (result == 0) return 0;
  } else if ((type == BXR_PRG_RECT_CHAMFER || type == BXR_PRG_RECT_ROUND) && cell == 3) {
    result = 2;
  } else {
    result = edit_in_place(grid, dd, line, type);
  }
  PrgGridRedrawStep(view, line, 1);
  if (result == 2) PrgGridRefreshLine(view, grid, line, cell);
  return 1;
}

// Acts only on cell 0. It compares the type now typed in the grid with the type stored in the
// program for that line. When PrgTypeChangeKeeps rejects the change, cells 1 to kPrgCells-1 are
// blanked and 1 is returned. Otherwise it returns 0.
int PrgGridCheckTypeChange(HWND grid, int line, int cell) {
  if (!grid || cell != 0) return 0;
  bxrprg* prg = PrgCurrentProgram();
  if (!prg || !bxrCheckpPrg(prg, line)) return 0;
  const int n = cell_type(grid, line), o = prg->cmds[line].type;
  if (n == o) return 0;
  // Because of short-circuiting, the extension is asked only when the new type is above
  // BXR_PRG_SHOWVAR. For built-in types ext_keeps is false.
  const bool ext_keeps =
      n > BXR_PRG_SHOWVAR &&
      ExCmdEvent(grid, EXCMD_TYPE_CHANGE, static_cast<unsigned>(line), n, nullptr) != 0;
  if (PrgTypeChangeKeeps(n, o, ext_keeps)) return 0;
  for (int c = 1; c < kPrgCells; ++c) bxrSetCellCellText(grid, line, c, "");
  return 1;
}

void PrgGridRenumber(HWND grid, int delta, int changed) {
  if (!grid) return;
  GridCells cells(grid);
  PrgRenumber(cells, delta, changed);
}

int PrgNextStepLine(HWND grid, int line) {
  (void)grid;
  // The grid is unused. The next line is derived from this line's goto address in the current draw
  // data.
  return PrgNextStepLine(bxrgetPrgData_GoToAddress(line, PrgCurrentDraw()), line);
}

int PrgGridMoveToNextStep(HWND grid) {
  if (!grid) return 0;
  const int k = bxrGetCurrentCellColIndex(grid);
  // The step is computed from the current column's goto address and the grid's line count. Only
  // the column moves to step.current; the row (the cell) stays.
  const PrgStep step =
      PrgStepFrom(bxrgetPrgData_GoToAddress(k, PrgCurrentDraw()), k, PrgGridLineCount(grid));
  bxrSetCurrentCellIndex(grid, step.current, bxrGetCurrentCellRowIndex(grid));
  return 1;
}

int PrgGridStep(HWND view, HWND grid) {
  if (!grid) return 0;
  const int n = PrgGridLineCount(grid), k = bxrGetCurrentCellColIndex(grid);
  // The step is taken before PrgGridMoveToNextStep, because that call changes the current column.
  // Only step.runLines lines are then run.
  const PrgStep step = PrgStepFrom(bxrgetPrgData_GoToAddress(k, PrgCurrentDraw()), k, n);
  PrgGridMoveToNextStep(grid);
  if (!PrgGridRun(view, grid, step.runLines)) return 0;
  bxrdrawele(1, view);
  PrgGridShowCurrent(grid);
  PrgGridRepaintHeaders(grid);
  return 1;
}

void PrgGridMarkStep(HWND grid, HWND view, int new_line, int old_line) {
  (void)grid;
  // Elements of the old line get status 0 and those of the new line get status 1, each range
  // redrawn with mode 0. Equal lines do nothing. A line that fails bxrCheckpPrg is skipped on its
  // own.
  if (new_line == old_line) return;
  DrawData* dd = PrgCurrentDraw();
  if (!dd || !dd->program || !dd->elements) return;
  const auto mark = [&](int line, int status) {
    if (!bxrCheckpPrg(dd->program, line)) return;
    const int first = bxrgetPrgData_EleIndex(line, dd->program);
    const int count = bxrgetPrgData_EleCount(line, dd->program);
    for (int i = first; i < first + count; ++i) bxrseteledata_status(i, status, dd->elements);
    bxrReDrawPartialEle(view, first, first + count, 0);
  };
  mark(old_line, 0);
  mark(new_line, 1);
}

}  // namespace kredit
