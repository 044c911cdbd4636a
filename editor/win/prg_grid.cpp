// The program grid of the drawing program edit window: one line per command
// of the view's program with its fields laid out by command type, the
// title and value lines of the current command, the grid's lists, the
// program line of a grid line, and the cell functions that the extension
// command library uses too.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxredit/bxredit.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/strings.h"
#include "bxrbase/current.h"
#include "bxrbase/vars.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/colors.h"
#include "prg_edit.h"
#include "bxrbase/expr.h"

namespace kredit {

// Adapts the grid to the rules' table: lines are the grid's body lines and cells are body cells
// 0-11.
int GridCells::Lines() const { return bxrGetCellColCount(grid_); }

std::string GridCells::Text(int line, int cell) const {
  // Zeroed so that a cell left unwritten by the getter reads as "".
  char buf[GRID_TEXT_MAX + 1] = {};
  bxrGetCellCellText(grid_, line, cell, buf);
  return buf;
}

void GridCells::SetText(int line, int cell, const std::string& text) {
  bxrSetCellCellText(grid_, line, cell, text.c_str());
}

// Null unless the current database exists and its data is loaded, even if a draw is set.
DrawData* PrgCurrentDraw() {
  bxrcurrentdb* db = bxrGetCurrentDB();
  return db && db->data.loaded ? db->currentDraw : nullptr;
}

bxrprg* PrgCurrentProgram() {
  DrawData* dd = PrgCurrentDraw();
  return dd ? dd->program : nullptr;
}

int PrgGridLineCount(HWND grid) { return grid ? bxrGetCellColCount(grid) : 0; }
int PrgGridCurrentLine(HWND grid) { return grid ? bxrGetCurrentCellColIndex(grid) : 0; }

namespace {

// Thirteen widths for the whole-grid cells: the numbering cell first, then the body cells. set_up
// applies them in this order.
constexpr int kCellWidths[] = {54, 111, 80, 80, 45, 45, 109, 109, 109, 109, 109, 109, 800};

std::string res(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

std::string numbered(int number, const std::string& text) {
  return std::to_string(number) + ":" + text;
}

// Out-of-range option numbers fall back to option 0. For example, 2 gives "2:" followed by the
// resource string at KRRES_S_PE_OPT_0 + 2.
std::string option_text(int n) {
  if (n < 0 || n > 3) n = 0;
  return numbered(n, res(KRRES_S_PE_OPT_0 + n));
}

// What a body cell shows.
enum Kind { B, LT, COL, EX, TX, OPT, GO, LT7, COL6, EXD };

// Indexed by body cell. PrgGridFillLine reads indexes 1-10 only, so index 0 (the type cell) is
// never used.
struct TypeLayout {
  Kind cells[11];  // cells 1-10 at 1..10
};

// The table has 16 rows for types 0-15. PrgGridFillLine calls this only for types that extended()
// rejects, i.e. 0 through BXR_PRG_SHOWVAR.
const TypeLayout& layout_of(int type) {
  static const TypeLayout kLayouts[16] = {
      {{B, B, B, B, GO, EX, EX, EX, EX, EX, B}},          // 0 variables
      {{B, LT, COL, B, GO, EX, EX, EX, EX, B, B}},         // 1 line
      {{B, LT, COL, B, GO, EX, EX, B, B, B, B}},           // 2 point
      {{B, LT, COL, B, GO, EX, EX, EX, B, B, B}},          // 3 circle
      {{B, LT, COL, B, GO, EX, EX, EX, EX, EX, B}},        // 4 arc
      {{B, TX, COL, TX, GO, EX, EX, EX, EX, TX, B}},       // 5 text
      {{B, LT, COL, EX, GO, EX, EX, EX, EX, EX, B}},       // 6 rectangle
      {{B, LT, COL, EX, GO, EX, EX, EX, EX, EX, B}},       // 7 rectangle
      {{B, OPT, B, EX, GO, EX, EX, EX, EX, EX, B}},        // 8 copy
      {{B, LT7, COL6, OPT, GO, EX, EX, EX, EXD, EXD, B}},  // 9 set command
      {{B, TX, TX, B, B, EX, EX, EX, EX, EX, B}},          // 10 condition
      {{B, LT, COL, EX, GO, EX, EX, EX, EX, B, B}},        // 11 ellipse
      {{B, LT, COL, EX, GO, EX, EX, EX, EX, EX, EX}},      // 12 elliptic arc
      {{B, OPT, B, EX, GO, EX, EX, EX, EX, EX, B}},        // 13 loop
      {{B, TX, COL, B, GO, TX, TX, TX, TX, TX, B}},        // 14 message
      {{B, B, B, B, GO, TX, TX, TX, TX, TX, B}},           // 15 show variables
  };
  return kLayouts[type];
}

// The texts of a command's line fields 3-12 (index 3..12), as stored.
struct Fields {
  // Field k is shown in body cell k - 2, as fill_cell computes: field 3 goes to cell 1, the goto
  // field 6 to cell 4, and field 12 to cell 10.
  std::string f[13];
  bool has[13] = {};
  void set(int k, const char* text) {
    f[k] = text ? text : "";
    has[k] = true;
  }
  void set(int k, int value) { set(k, std::to_string(value).c_str()); }
};

template <typename Block>
const Block* block_of(const PrgCmd& c) {
  return static_cast<const Block*>(c.block);
}

// Line type, colour and goto are filled for every command. Several block types then overwrite
// field 3, 4 or 5 with their own values. Without a block, only those three fields are set.
Fields fields_of(const PrgCmd& c) {
  Fields f;
  f.set(3, c.lineType);
  f.set(4, c.colour);
  f.set(6, c.gotoText);
  if (!c.block) return f;
  // Sets each listed field in turn; a later entry for the same field wins.
  const auto slots = [&](std::initializer_list<std::pair<int, const char*>> list) {
    for (const auto& [k, text] : list) f.set(k, text);
  };
  switch (c.type) {
    case BXR_PRG_VAR:
    case BXR_PRG_SHOWVAR: {
      const auto* b = block_of<PrgVarBlock>(c);
      for (int i = 0; i < 5; ++i) f.set(7 + i, b->setting[i]);
      break;
    }
    case BXR_PRG_LINE: {
      const auto* b = block_of<PrgLineBlock>(c);
      slots({{7, b->x1}, {8, b->y1}, {9, b->x2}, {10, b->y2}});
      break;
    }
    case BXR_PRG_POINT: {
      const auto* b = block_of<PrgPointBlock>(c);
      slots({{7, b->x}, {8, b->y}});
      break;
    }
    case BXR_PRG_CIRCLE: {
      const auto* b = block_of<PrgCircleBlock>(c);
      slots({{7, b->cx}, {8, b->cy}, {9, b->r}});
      break;
    }
    case BXR_PRG_ARC: {
      const auto* b = block_of<PrgArcBlock>(c);
      slots({{7, b->cx}, {8, b->cy}, {9, b->r}, {10, b->start}, {11, b->end}});
      break;
    }
    case BXR_PRG_TEXT: {
      const auto* b = block_of<PrgTextBlock>(c);
      slots({{3, b->valueD}, {5, b->valueC}, {7, b->x}, {8, b->y}, {9, b->valueB}, {10, b->valueA},
             {11, b->text}});
      break;
    }
    case BXR_PRG_RECT_CHAMFER:
    case BXR_PRG_RECT_ROUND: {
      const auto* b = block_of<PrgRectBlock>(c);
      slots({{5, b->corner}, {7, b->x1}, {8, b->y1}, {9, b->x2}, {10, b->y2}, {11, b->size}});
      break;
    }
    case BXR_PRG_COPY:
    case BXR_PRG_LOOP: {
      const auto* b = block_of<PrgCopyBlock>(c);
      // Uses the int overload, so the mirror value appears as its decimal text.
      f.set(3, b->mirror);
      slots({{5, b->count}, {7, b->dx}, {8, b->dy}, {9, b->angle}, {10, b->first}, {11, b->last}});
      break;
    }
    case BXR_PRG_SETCMD: {
      const auto* b = block_of<PrgSetBlock>(c);
      f.set(5, b->mirror);
      slots({{7, b->x}, {8, b->y}, {9, b->angle}, {10, b->referVar}, {11, b->view}});
      break;
    }
    case BXR_PRG_CONDITION: {
      const auto* b = block_of<PrgCondBlock>(c);
      slots({{3, b->trueGoto}, {4, b->falseGoto}, {7, b->condition}, {8, b->true1},
             {9, b->true2}, {10, b->false1}, {11, b->false2}});
      break;
    }
    case BXR_PRG_ELLIPSE: {
      const auto* b = block_of<PrgEllipseBlock>(c);
      slots({{5, b->angle}, {7, b->cx}, {8, b->cy}, {9, b->rx}, {10, b->ry}});
      break;
    }
    case BXR_PRG_ELLARC: {
      const auto* b = block_of<PrgEllArcBlock>(c);
      slots({{5, b->angle}, {7, b->cx}, {8, b->cy}, {9, b->rx}, {10, b->ry}, {11, b->start},
             {12, b->end}});
      break;
    }
    case BXR_PRG_MESSAGE: {
      const auto* b = block_of<PrgMsgBlock>(c);
      f.set(7, b->format);
      for (int i = 0; i < 4; ++i) f.set(8 + i, b->args[i]);
      break;
    }
    // Any other type, extended commands included, is read as a PrgExBlock. Its first three
    // operands replace fields 3-5 (so line type and colour too) and the next six fill fields 7-12.
    default: {
      const auto* b = block_of<PrgExBlock>(c);
      slots({{3, b->operand[0]}, {4, b->operand[1]}, {5, b->operand[2]}});
      for (int i = 0; i < 6; ++i) f.set(7 + i, b->operand[3 + i]);
      break;
    }
  }
  return f;
}

// Null when there is no program or when bxrCheckpPrg rejects the line, so callers can use the
// result directly.
PrgCmd* command_at(int line) {
  bxrprg* prg = PrgCurrentProgram();
  return prg && bxrCheckpPrg(prg, line) ? &prg->cmds[line] : nullptr;
}

// Negative types count as extended too, so they never index the layout table.
bool extended(int type) { return type > BXR_PRG_SHOWVAR || type < 0; }

// Extended types get their name from bxrGetCommandText; built-in types show "n:" plus their
// resource name, for example "3:" and the circle string.
void set_type_cell(HWND grid, int line, const PrgCmd& c) {
  std::string text;
  if (extended(c.type)) {
    char buf[1024] = {};
    bxrGetCommandText(grid, buf, sizeof buf, c.type);
    text = buf;
  } else {
    text = numbered(c.type, res(KRRES_S_PE_CMD_0 + c.type));
  }
  bxrSetStrToCellText(grid, line, 0, text.c_str(), GRID_LIST_COMMANDS, GRID_EDIT_DROPLIST);
}

// BXR_PRG_TEXT is left out of the command list. ExCmdInit runs after the built-in commands are
// added and before the colours. Colour -1 uses system colour 15 as its swatch, followed by colours
// 1-15, the seven line types -1..5 and options 0-3.
void fill_lists(HWND grid) {
  for (int t = 0; t <= BXR_PRG_SHOWVAR; ++t)
    if (t != BXR_PRG_TEXT) bxrAddCommandData(grid, numbered(t, res(KRRES_S_PE_CMD_0 + t)).c_str());
  ExCmdInit(grid);
  bxrAddColorData(grid, -1, numbered(-1, res(KRRES_S_PE_COLOUR_NONE)).c_str(),
                  static_cast<COLORREF>(BxrGetSysColor(15)));
  for (int n = 1; n <= 15; ++n)
    bxrAddColorData(grid, n, std::to_string(n).c_str(), static_cast<COLORREF>(BxrGetSysColor(n)));
  for (int lt = -1; lt <= 5; ++lt) {
    char title[1024] = {};
    bxrGetLineTypeTitle(lt, title);
    bxrAddLineTypeData(grid, title);
  }
  for (int n = 0; n <= 3; ++n) bxrAddOptionData(grid, option_text(n).c_str());
}

// Sets the grid up for n lines: widths, corner count, header labels, lists.
void set_up(HWND grid, int n) {
  // n is the number of body lines; the corner cell shows that count.
  bxrSetNewGridWithIndex(grid, 0, n, kPrgCells, 2, 0, KRGetCurLangID());
  for (int i = 0; i < static_cast<int>(sizeof kCellWidths / sizeof kCellWidths[0]); ++i)
    bxrSetRowWidth(grid, i, kCellWidths[i]);
  bxrSetCellText(grid, 0, 0, std::to_string(n).c_str());
  SetCellTextFromResource(grid, kPrgValueLine, 0, KRRES_S_PE_VALUE_LINE);
  SetCellTextFromResource(grid, kPrgTitleLine, 0, KRRES_S_PE_TITLE_LINE);
  fill_lists(grid);
}

// The variable names whose refer variable ID is -1, and the views 0-7.
void fill_set_command_lists(HWND grid, int line) {
  // Cells 8 and 9 are cleared first, so refilling a line does not duplicate entries. Only
  // variables with refer ID -1 and a name are offered in cell 8.
  bxrcurrentdb* db = bxrGetCurrentDB();
  const int whole = PrgWholeLine(line);
  for (int cell : {8, 9}) bxrClearCellText(grid, whole, PrgWholeCell(cell));
  for (int v = 0; db && v < db->data.varCount; ++v) {
    const VarData& var = db->data.vars[v];
    if (var.referVarID == -1 && var.name)
      bxrAddCellText(grid, whole, PrgWholeCell(8), var.name);
  }
  for (int view = 0; view < 8; ++view) {
    char title[100] = {};
    bxrGetDrawLayerTitle(view, title, sizeof title);
    bxrAddCellText(grid, whole, PrgWholeCell(9), (std::to_string(view) + " : " + title).c_str());
  }
}


void fill_cell(HWND grid, int line, int cell, Kind kind, const Fields& f, bxrcurrentdb* db) {
  // Maps the body cell to its field; for example, cell 5 shows field 7.
  const int k = cell + 2;
  const char* text = f.f[k].c_str();
  switch (kind) {
    case LT:
    case LT7:
      bxrSetStrToCellText(grid, line, cell, text, kind == LT ? GRID_LIST_LINETYPES : GRID_LIST_LINETYPES_ALL,
                          GRID_EDIT_DROPLIST);
      break;
    case COL:
    case COL6:
      bxrSetStrToCellText(grid, line, cell, text, kind == COL ? GRID_LIST_COLORS : GRID_LIST_COLORS_ALL,
                          GRID_EDIT_DROPLIST);
      break;
    case EX:
      bxrSetCalcStrToCellText(grid, line, cell, text, db, GRID_EDIT_BOX);
      break;
    case EXD:
      bxrSetCalcStrToCellText(grid, line, cell, text, db, GRID_EDIT_DROPLIST);
      break;
    case TX:
    case GO:
      bxrSetStrToCellText(grid, line, cell, text, GRID_LIST_CELL, GRID_EDIT_BOX);
      break;
    // Shows the option named by the stored number's leading integer; for example, a stored "2"
    // becomes "2:" plus the option-2 text.
    case OPT:
      bxrSetStrToCellText(grid, line, cell, option_text(LeadingInt(f.f[k])).c_str(), GRID_LIST_OPTIONS,
                          GRID_EDIT_DROPLIST);
      break;
    // Left as the clearing loop in PrgGridFillLine set it: empty and not editable.
    case B:
      break;
  }
}

}  // namespace

// The grid line index is also the command index in the current program. Every cell is first
// cleared and made non-editable, so cells that a layout marks B stay locked. An extended type
// fills only its type, goto and comment cells, then gets the library's FILL_LINE event with the
// command pointer and the database.
int PrgGridFillLine(HWND grid, int line) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  PrgCmd* c = command_at(line);
  if (!grid || !c) return 0;
  for (int cell = 0; cell < kPrgCells; ++cell)
    bxrSetStrToCellText(grid, line, cell, "", GRID_LIST_CELL, GRID_EDIT_NONE);
  set_type_cell(grid, line, *c);
  const Fields f = fields_of(*c);
  if (extended(c->type)) {
    bxrSetStrToCellText(grid, line, kPrgGotoCell, f.f[6].c_str(), GRID_LIST_CELL, GRID_EDIT_BOX);
  } else {
    const TypeLayout& l = layout_of(c->type);
    // Loads the variable and view lists before cells 8 and 9 are filled as drop lists.
    if (c->type == BXR_PRG_SETCMD) fill_set_command_lists(grid, line);
    for (int cell = 1; cell <= 10; ++cell) fill_cell(grid, line, cell, l.cells[cell], f, db);
  }
  bxrSetStrToCellText(grid, line, kPrgCommentCell, c->comment ? c->comment : "", GRID_LIST_CELL,
                      GRID_EDIT_BOX);
  if (extended(c->type))
    ExCmdEvent(grid, EXCMD_FILL_LINE, static_cast<unsigned>(line), reinterpret_cast<INT_PTR>(c), db);
  return 1;
}

void PrgGridRepaintHeaders(HWND grid) {
  bxrReDrawTitleGrid(grid, kPrgTitleLine);
  bxrReDrawTitleGrid(grid, kPrgValueLine);
}

namespace {

// Line 0 as an empty variable command.
void fill_empty_line(HWND grid) {
  // The new line is a variable command (type 0), with cells 4-9 and the comment editable and the
  // rest locked.
  bxrSetStrToCellText(grid, 0, 0, numbered(0, res(KRRES_S_PE_CMD_0)).c_str(), GRID_LIST_COMMANDS,
                      GRID_EDIT_DROPLIST);
  for (int cell = 1; cell <= 3; ++cell) bxrSetStrToCellText(grid, 0, cell, "", GRID_LIST_CELL, GRID_EDIT_NONE);
  for (int cell = 4; cell <= 9; ++cell) bxrSetStrToCellText(grid, 0, cell, "", GRID_LIST_CELL, GRID_EDIT_BOX);
  bxrSetStrToCellText(grid, 0, 10, "", GRID_LIST_CELL, GRID_EDIT_NONE);
  bxrSetStrToCellText(grid, 0, kPrgCommentCell, "", GRID_LIST_CELL, GRID_EDIT_BOX);
}

}  // namespace

int PrgGridNew(HWND grid) {
  if (!grid) return 0;
  // The grid gets exactly one body line, filled below.
  set_up(grid, 1);
  bxrSetFuncKeyStatus(grid, 1);
  fill_empty_line(grid);
  PrgGridShowCurrent(grid);
  PrgGridRepaintHeaders(grid);
  return 1;
}

int PrgGridLoad(HWND grid) {
  bxrprg* prg = PrgCurrentProgram();
  if (!grid) return 0;
  // Falls back to a one-line empty grid when there is no program, it is not loaded, or it has no
  // commands.
  if (!prg || !prg->loaded || prg->count < 1) return PrgGridNew(grid);
  set_up(grid, prg->count);
  for (int line = 0; line < prg->count; ++line) PrgGridFillLine(grid, line);
  bxrSetFuncKeyStatus(grid, 1);
  return 1;
}

int PrgGridFill(HWND grid) {
  // Without draw data, the grid is reset to the empty program. Otherwise it is loaded and the
  // title and value lines follow the current line.
  if (!PrgCurrentDraw()) return PrgGridNew(grid);
  const int done = PrgGridLoad(grid);
  PrgGridShowCurrent(grid);
  return done;
}

namespace {

// Value kinds of the value line.
enum Value { NONE, NUM, INT, TAIL, STORED };

// A body cell whose title replaces the default, and how its value-line cell is filled.
struct Show {
  int cell;
  int title;
  Value value;
};

// The value of the text after the first "=" (or of the whole text).
void show_tail(HWND grid, int cell, const std::string& text, bxrcurrentdata* cur) {
  // Evaluates only the text after the first "="; for example, "a=b*2" evaluates "b*2". The result
  // is printed with "%f", so 3 shows as "3.000000".
  const size_t eq = text.find('=');
  const std::string expr = eq == std::string::npos ? text : text.substr(eq + 1);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", bxrgetcalc_value(expr.c_str(), cur));
  bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(cell), buf);
}

// Types not listed here, extended ones included, get an empty list and keep the default titles.
std::vector<Show> shows_of(int type) {
  switch (type) {
    case BXR_PRG_VAR:
      return {{1, KRRES_S_PE_T_BLANK, NONE}, {2, KRRES_S_PE_T_BLANK, NONE}, {5, KRRES_S_PE_T_VAR_1, TAIL},
              {6, KRRES_S_PE_T_VAR_2, TAIL},  {7, KRRES_S_PE_T_VAR_3, TAIL},  {8, KRRES_S_PE_T_VAR_4, TAIL},
              {9, KRRES_S_PE_T_VAR_5, TAIL}};
    case BXR_PRG_LINE:
      return {{5, KRRES_S_PE_T_LINE_X1, NUM}, {6, KRRES_S_PE_T_LINE_Y1, NUM},
              {7, KRRES_S_PE_T_LINE_X2, NUM}, {8, KRRES_S_PE_T_LINE_Y2, NUM}};
    case BXR_PRG_POINT:
      return {{5, KRRES_S_PE_T_POINT_X, NUM}, {6, KRRES_S_PE_T_POINT_Y, NUM}};
    case BXR_PRG_CIRCLE:
      return {{5, KRRES_S_PE_T_CENTRE_X, NUM}, {6, KRRES_S_PE_T_CENTRE_Y, NUM}, {7, KRRES_S_PE_T_RADIUS, NUM}};
    case BXR_PRG_ARC:
      return {{5, KRRES_S_PE_T_CENTRE_X, NUM}, {6, KRRES_S_PE_T_CENTRE_Y, NUM}, {7, KRRES_S_PE_T_RADIUS, NUM},
              {8, KRRES_S_PE_T_START, NUM},    {9, KRRES_S_PE_T_END, NUM}};
    case BXR_PRG_TEXT:
      return {{1, KRRES_S_PE_T_TEXT_D, INT}, {3, KRRES_S_PE_T_TEXT_C, INT}, {5, KRRES_S_PE_T_TEXT_X, NUM},
              {6, KRRES_S_PE_T_TEXT_Y, NUM}, {7, KRRES_S_PE_T_TEXT_B, NUM}, {8, KRRES_S_PE_T_TEXT_A, NUM},
              {9, KRRES_S_PE_T_TEXT, STORED}};
    case BXR_PRG_RECT_CHAMFER:
    case BXR_PRG_RECT_ROUND:
      return {{3, KRRES_S_PE_T_CORNER, INT},  {5, KRRES_S_PE_T_RECT_X1, NUM}, {6, KRRES_S_PE_T_RECT_Y1, NUM},
              {7, KRRES_S_PE_T_RECT_X2, NUM}, {8, KRRES_S_PE_T_RECT_Y2, NUM},
              {9, type == BXR_PRG_RECT_CHAMFER ? KRRES_S_PE_T_CHAMFER : KRRES_S_PE_T_ROUND, NUM}};
    case BXR_PRG_COPY:
    case BXR_PRG_LOOP:
      return {{1, KRRES_S_PE_T_MIRROR, NONE}, {2, KRRES_S_PE_T_BLANK, NONE}, {3, KRRES_S_PE_T_COUNT, INT},
              {5, KRRES_S_PE_T_DX, NUM},      {6, KRRES_S_PE_T_DY, NUM},     {7, KRRES_S_PE_T_ANGLE, NUM},
              {8, KRRES_S_PE_T_FIRST, INT},   {9, KRRES_S_PE_T_LAST, INT}};
    case BXR_PRG_SETCMD:
      return {{3, KRRES_S_PE_T_SET_MIRROR, NONE}, {5, KRRES_S_PE_T_SET_X, NUM}, {6, KRRES_S_PE_T_SET_Y, NUM},
              {7, KRRES_S_PE_T_SET_ANGLE, NUM},   {8, KRRES_S_PE_T_REFER, NONE}, {9, KRRES_S_PE_T_LAYER, NONE}};
    case BXR_PRG_CONDITION:
      return {{1, KRRES_S_PE_T_THEN, STORED},   {2, KRRES_S_PE_T_ELSE, STORED},  {4, KRRES_S_PE_T_BLANK, NONE},
              {5, KRRES_S_PE_T_CONDITION, NONE}, {6, KRRES_S_PE_T_THEN_1, TAIL}, {7, KRRES_S_PE_T_THEN_2, TAIL},
              {8, KRRES_S_PE_T_ELSE_1, TAIL},    {9, KRRES_S_PE_T_ELSE_2, TAIL}};
    case BXR_PRG_ELLIPSE:
    case BXR_PRG_ELLARC: {
      std::vector<Show> s = {{3, KRRES_S_PE_T_ROTATION, NUM}, {5, KRRES_S_PE_T_CENTRE_X, NUM},
                             {6, KRRES_S_PE_T_CENTRE_Y, NUM}, {7, KRRES_S_PE_T_RADIUS_X, NUM},
                             {8, KRRES_S_PE_T_RADIUS_Y, NUM}};
      if (type == BXR_PRG_ELLARC) {
        s.push_back({9, KRRES_S_PE_T_START, NUM});
        s.push_back({10, KRRES_S_PE_T_END, NUM});
      }
      return s;
    }
    case BXR_PRG_MESSAGE:
      return {{1, KRRES_S_PE_T_BEEP, NONE},      {5, KRRES_S_PE_T_MESSAGE, NONE},
              {6, KRRES_S_PE_T_MSG_VAR_1, NONE}, {7, KRRES_S_PE_T_MSG_VAR_2, NONE},
              {8, KRRES_S_PE_T_MSG_VAR_3, NONE}, {9, KRRES_S_PE_T_MSG_VAR_4, NONE}};
    case BXR_PRG_SHOWVAR:
      return {{1, KRRES_S_PE_T_BLANK, NONE},  {2, KRRES_S_PE_T_BLANK, NONE},  {5, KRRES_S_PE_T_SHOW_1, STORED},
              {6, KRRES_S_PE_T_SHOW_2, STORED}, {7, KRRES_S_PE_T_SHOW_3, STORED}, {8, KRRES_S_PE_T_SHOW_4, STORED},
              {9, KRRES_S_PE_T_SHOW_5, STORED}};
    default:
      return {};
  }
}

// The current value of a variable named by a text (stored or display form).
std::string var_value(const std::string& name, bxrcurrentdb* db, bxrcurrentdata* cur) {
  // The translated display form is used when translation yields text; otherwise the name is looked
  // up as given.
  char display[BXR_CALC_TRANSLATE_MAX] = {};
  if (db) bxrCalcStr_Translate(name.c_str(), display, &db->data);
  char value[1024] = {};
  bxrGetVarValue(cur, display[0] ? display : name.c_str(), value, sizeof value);
  return value;
}

}  // namespace

// For built-in types, titles are reset to the defaults; for extended ones, titles are blanked. The
// value line is cleared except for the comment. Extended commands then return the library's
// SHOW_VALUES result instead of 1.
int PrgGridShowValues(HWND grid, int line) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  DrawData* dd = PrgCurrentDraw();
  PrgCmd* c = command_at(line);
  if (!grid || !dd || !c) return 0;
  bxrcurrentdata* cur = &dd->current;
  const int defaults[kPrgCells] = {KRRES_S_PE_T_TYPE, KRRES_S_PE_T_LINETYPE, KRRES_S_PE_T_COLOUR,
                                   KRRES_S_PE_T_BLANK, KRRES_S_PE_T_GOTO, KRRES_S_PE_T_BLANK,
                                   KRRES_S_PE_T_BLANK, KRRES_S_PE_T_BLANK, KRRES_S_PE_T_BLANK,
                                   KRRES_S_PE_T_BLANK, KRRES_S_PE_T_BLANK, KRRES_S_PE_T_COMMENT};
  for (int cell = 0; cell < kPrgCells; ++cell) {
    if (!extended(c->type)) SetCellTextFromResource(grid, kPrgTitleLine, PrgWholeCell(cell), defaults[cell]);
    else bxrSetCellText(grid, kPrgTitleLine, PrgWholeCell(cell), "");
    bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(cell), "");
  }
  bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(kPrgCommentCell), c->comment ? c->comment : "");
  if (extended(c->type))
    return ExCmdEvent(grid, EXCMD_SHOW_VALUES, static_cast<unsigned>(line), reinterpret_cast<INT_PTR>(c), cur);
  const Fields f = fields_of(*c);
  // Conditions leave the goto value cell blank.
  if (c->type != BXR_PRG_CONDITION)
    bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(kPrgGotoCell), f.f[6].c_str());
  for (const Show& s : shows_of(c->type)) {
    SetCellTextFromResource(grid, kPrgTitleLine, PrgWholeCell(s.cell), s.title);
    // Same field mapping as fill_cell: body cell n shows field n + 2.
    const std::string& text = f.f[s.cell + 2];
    switch (s.value) {
      case NUM:
        bxrSetDoubleResultToCell(grid, text.c_str(), PrgWholeCell(s.cell), cur);
        break;
      case INT:
        bxrSetIntResultToCell(grid, text.c_str(), PrgWholeCell(s.cell), cur);
        break;
      case TAIL:
        show_tail(grid, s.cell, text, cur);
        break;
      case STORED:
        bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(s.cell), text.c_str());
        break;
      case NONE:
        break;
    }
  }
  // These type-specific values run after the generic pass and overwrite what it wrote in the same
  // cells.
  switch (c->type) {
    case BXR_PRG_SETCMD:
      bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(8), var_value(f.f[10], db, cur).c_str());
      bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(9), f.f[11].c_str());
      break;
    case BXR_PRG_CONDITION:
      bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(5),
                     bxrConditionCmd(cur, f.f[7].c_str()) ? "TRUE" : "FALSE");
      break;
    case BXR_PRG_MESSAGE: {
      auto* block = static_cast<PrgMsgBlock*>(c->block);
      std::string values[4];
      const char* args[4];
      for (int i = 0; i < 4; ++i) {
        values[i] = var_value(f.f[8 + i], db, cur);
        args[i] = values[i].c_str();
        bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(6 + i), args[i]);
      }
      // The formatted message is also copied into the command's block text, truncated to the
      // block's size. Showing values therefore changes the stored command.
      const std::string message = PrgMessageText(f.f[7].c_str(), args);
      if (block) bxr_strncpy(block->text, message.c_str(), sizeof block->text);
      bxrSetCellText(grid, kPrgValueLine, PrgWholeCell(5), message.c_str());
      break;
    }
    default:
      break;
  }
  return 1;
}

int PrgGridShowCurrent(HWND grid) { return PrgGridShowValues(grid, PrgGridCurrentLine(grid)); }

// Returns 4 without a database and 8 without a grid, with `out` cleared in both cases; otherwise
// it returns the rules' result. The callback asks the library for a line's default colour by
// passing a pointer to the colour.
int PrgGridLineText(HWND grid, int line, std::string* out, const char* sep) {
  if (out) out->clear();
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db) return 4;
  if (!grid) return 8;
  const GridCells cells(grid);
  return kredit::PrgGridLineText(cells, line, sep ? sep : ",", &db->data,
                                 [grid](int l, int* colour) {
                                   ExCmdEvent(grid, EXCMD_DEFAULT_COLOR, static_cast<unsigned>(l),
                                              reinterpret_cast<INT_PTR>(colour), nullptr);
                                 },
                                 out);
}

// Each grid line adds one entry even when its text cannot be built, so entry i always belongs to
// grid line i.
std::vector<std::string> PrgGridProgramLines(HWND grid) {
  std::vector<std::string> lines;
  for (int line = 0; line < PrgGridLineCount(grid); ++line) {
    std::string text;
    PrgGridLineText(grid, line, &text);
    lines.push_back(text);
  }
  return lines;
}

}  // namespace kredit

// The try block keeps C++ exceptions from crossing into C callers; they give 0. `cell` is a
// whole-grid index, and the result always goes to the value line.
extern "C" int bxrSetDoubleResultToCell(HWND grid, const char* expression, int cell,
                                        bxrcurrentdata* current) {
  try {
    bxrSetCellTextByDouble(grid, kredit::kPrgValueLine, cell, bxrgetcalc_value(expression, current));
    return 1;
  } catch (...) {
    return 0;
  }
}

extern "C" int bxrSetIntResultToCell(HWND grid, const char* expression, int cell,
                                     bxrcurrentdata* current) {
  try {
    const double v = bxrgetcalc_value(expression, current);
    // Truncated toward zero; values beyond an int are held at its limits.
    const int n = v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? (-2147483647 - 1) : static_cast<int>(v);
    // The clamp above bounds the cast; for example, -3.9 shows as -3 and 5e9 as 2147483647.
    bxrSetCellTextByInt(grid, kredit::kPrgValueLine, cell, n);
    return 1;
  } catch (...) {
    return 0;
  }
}

// The list type and edit mode are set before the text, and a null text is stored as "".
extern "C" int bxrSetStrToCellText(HWND grid, int line, int cell, const char* text, int list,
                                   int mode) {
  try {
    bxrSetCellCellSelListType(grid, line, cell, list);
    bxrSetCellCellEditMode(grid, line, cell, mode);
    bxrSetCellCellText(grid, line, cell, text ? text : "");
    return 1;
  } catch (...) {
    return 0;
  }
}

// With a database, the expression is translated to its display form. Without one, it is copied and
// truncated to the buffer; a null expression then leaves "".
extern "C" int bxrSetCalcStrToCellText(HWND grid, int line, int cell, const char* expression,
                                       bxrcurrentdb* db, int mode) {
  try {
    char display[BXR_CALC_TRANSLATE_MAX] = {};
    if (db)
      bxrCalcStr_Translate(expression, display, &db->data);
    else if (expression)
      bxr_strncpy(display, expression, sizeof display);
    return bxrSetStrToCellText(grid, line, cell, display, GRID_LIST_CELL, mode);
  } catch (...) {
    return 0;
  }
}
