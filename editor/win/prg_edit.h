// The drawing program edit window's parts: the program grid (filling,
// layout by command type, title and value lines, program lines), the edits
// and runs that rebuild the program from the grid, and the extension
// command library. One such window exists at a time; its state is
// process-wide.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bxrbase/data_records.h"
#include "bxrbase/program_records.h"
#include "prg_rules.h"

namespace kredit {

// ---- The program grid ------------------------------------------------------------
// Whole-grid numbering: lines 0 numbering, 1 titles, 2 values, then one
// line per command; cell 0 is the numbering, cells 1-12 the body cells 0-11.
constexpr int kPrgHeaderLines = 3;
constexpr int kPrgTitleLine = 1;
constexpr int kPrgValueLine = 2;
inline int PrgWholeLine(int line) { return line + kPrgHeaderLines; }
inline int PrgWholeCell(int cell) { return cell + 1; }

// The grid's body cells as a table for the rules.
class GridCells : public PrgCells {
 public:
  explicit GridCells(HWND grid) : grid_(grid) {}
  int Lines() const override;
  std::string Text(int line, int cell) const override;
  void SetText(int line, int cell, const std::string& text) override;

 private:
  HWND grid_;
};

// The current draw data of the current context and its program (null when
// there is no loaded parts data, draw data or program).
DrawData* PrgCurrentDraw();
bxrprg* PrgCurrentProgram();

int PrgGridFill(HWND grid);
int PrgGridNew(HWND grid);
int PrgGridLoad(HWND grid);
int PrgGridFillLine(HWND grid, int line);
int PrgGridShowValues(HWND grid, int line);
int PrgGridShowCurrent(HWND grid);
// The program line of a grid line (separator "," when null).
int PrgGridLineText(HWND grid, int line, std::string* out, const char* sep = nullptr);
// The program lines of every grid line.
std::vector<std::string> PrgGridProgramLines(HWND grid);
int PrgGridLineCount(HWND grid);
int PrgGridCurrentLine(HWND grid);
// Redraws the title and value lines.
void PrgGridRepaintHeaders(HWND grid);

// ---- Edits and runs -----------------------------------------------------------------
bxrprg* PrgGridToProgram(HWND grid, bxrprg* program, int n);
int PrgGridRun(HWND view, HWND grid, int n);
int PrgGridRefreshLine(HWND view, HWND grid, int line, int cell);
int PrgGridRefreshCurrent(HWND view, HWND grid);
int PrgGridEditLine(HWND grid, HWND view, int line, int cell);
int PrgGridCheckTypeChange(HWND grid, int line, int cell);
void PrgGridRenumber(HWND grid, int delta, int changed);
int PrgNextStepLine(HWND grid, int line);
int PrgGridMoveToNextStep(HWND grid);
int PrgGridStep(HWND view, HWND grid);
int PrgGridRedrawStep(HWND view, int line, int mode);
void PrgGridMarkStep(HWND grid, HWND view, int new_line, int old_line);

// ---- The extension command library -------------------------------------------------
enum ExCmdCode {
  EXCMD_FILL_LINE = 1,
  EXCMD_SHOW_VALUES = 2,
  EXCMD_DEFAULT_COLOR = 3,
  EXCMD_CELL_ENTER = 4,
  EXCMD_BODY_DBLCLK = 5,
  EXCMD_CELL_MOVED = 6,
  EXCMD_TYPE_CHANGE = 7,
};
int ExCmdLibLoad(const char* section);
void ExCmdLibFree();
int ExCmdInit(HWND grid);
int ExCmdEvent(HWND grid, int code, unsigned int index, INT_PTR value, void* pointer);

}  // namespace kredit
