// Rules of the drawing program editor that need no window: the program line
// text of a grid line, the colour written for an empty colour cell, the jump
// targets after an inserted or removed line, whether a type change keeps a
// line's cells, which line a step runs to, the window's layout, the message
// command's text and the variable list's items. The program grid stands
// behind a small cell-source interface, so the rules run on any table.
#pragma once

#include <functional>
#include <string>

#include "bxrbase/data_records.h"

namespace kredit {

// Cells of the program grid: body lines 0 .. Lines() - 1, cells 0-11 (0 the
// command type, 1-10 fields 3-12, 11 the comment).
class PrgCells {
 public:
  virtual ~PrgCells() = default;
  virtual int Lines() const = 0;
  virtual std::string Text(int line, int cell) const = 0;
  virtual void SetText(int line, int cell, const std::string& text) = 0;
};

constexpr int kPrgCells = 12;
constexpr int kPrgCommentCell = 11;
constexpr int kPrgGotoCell = 4;
// Size of the buffer a program line is built in, terminator included.
constexpr size_t kPrgLineSize = 16384;

// The integer at the start of a text as the runtime reads it (blanks, sign,
// digits; 0 when there are none).
int LeadingInt(const std::string& text);

// The colour written for a colour cell holding `colour`: 0 becomes 10 for
// drawing commands (1-7, 11, 12), 9 for messages (14) and -1 for set
// commands (9); everything else is kept (extended commands get theirs from
// the extension library).
int PrgDefaultColor(int type, int colour);

// Lets the extension library change the colour of an extended command's
// line (in and out).
using PrgExtColor = std::function<void(int line, int* colour)>;

// The program line of grid line `line`: thirteen fields joined by `sep`,
// the last being "//" and the comment. Expressions are converted to stored
// form with the parts data. Returns the OR of the conversion results (2, 4,
// 8), 4 without an output and 8 without loaded parts data; `out` is then
// left empty. The line is never cut: a save refuses a line longer than the
// readers' line size.
int PrgGridLineText(const PrgCells& cells, int line, const char* sep, const bxrdata* data,
                    const PrgExtColor& ext_color, std::string* out);

// Shifts the jump targets after a line was inserted (+1) or removed (-1) at
// body line `changed`: gotos (cell 4), the then and else lines of conditions
// (cells 1 and 2; their cell 4 is emptied) and the loop ranges of copies and
// loops (cells 8 and 9). A target d is rewritten as d + delta when
// changed < d and, for a goto or condition target, when it points forward
// from its own line (d > 0 and line + 1 < d + delta).
void PrgRenumber(PrgCells& cells, int delta, int changed);

// Whether changing a line's command from type `old_type` to `new_type`
// keeps its cells 1-11 (`ext_keeps`: the extension library's answer for an
// extended new type). Equal types keep everything.
bool PrgTypeChangeKeeps(int new_type, int old_type, bool ext_keeps);

// One step from line k (0-based) of n lines, whose command jumps to the
// 1-based `goto_line` (0 or less: no jump): the number of lines to run and
// the line that becomes current.
struct PrgStep {
  int runLines = 0;
  int current = 0;
};
int PrgNextStepLine(int goto_line, int k);
PrgStep PrgStepFrom(int goto_line, int k, int n);

// The window's layout for a client area of W x H with the toolbar's bottom
// at `toolbar_bottom`.
struct PrgRect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct PrgLayout {
  PrgRect list, view, grid;
};
PrgLayout PrgEditLayout(int width, int height, int toolbar_bottom);

// The message command's text: its format (a text of the data file) with the
// four variable values, through the safe formatter: only four "%s" expand,
// anything else prints literally; at most 1023 bytes.
std::string PrgMessageText(const char* format, const char* const values[4]);

// A variable list item "name=value", cut to 1023 bytes on a character
// boundary of the current code page.
std::string VarListItem(const char* name, const char* value);

// The path of the extension command library `name` in the application
// folder (with or without its trailing folder mark); empty when there is no
// folder, no name or the path would not fit 255 bytes. The library is never
// looked up by its bare name on the search path.
std::string ExCmdLibPath(const char* app_folder, const char* name);

}  // namespace kredit
