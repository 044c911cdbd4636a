// Inside the grid DLL: the window record that a grid dialog keeps, the
// painter, the private copy of the control subclassing with tool tips, and
// the operations the window, input, editor and export files share.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "bxrgrid/bxrgrid.h"
#include "krres_ids.h"
#include "grid_data.h"

// Controls of the grid template.
enum {
  GRID_ID_EDIT = KRRES_C_GRID_EDIT,          // edit box, mode 1
  GRID_ID_DROPLIST = KRRES_C_GRID_DROPLIST,  // drop-down list, mode 2
  GRID_ID_COMBO = KRRES_C_GRID_COMBO,        // editable combo, mode 3
  GRID_ID_FOCUS = KRRES_C_GRID_FOCUS,        // holds the focus when no editor is shown
};

// Templates of the language resource library used by the grid.
enum { GRID_TEMPLATE_GRID = KRRES_D_GRID, GRID_TEMPLATE_EDIT_DATA = KRRES_D_GRID_EDIT_DATA };

// Messages the subclassed controls send or post to their owner.
enum {
  GRID_MSG_ENTER_UP = 1125,
  GRID_MSG_KEY_UP = 1127,
  GRID_MSG_RBUTTON_UP = 1129,
  GRID_MSG_DBLCLK = 1130,
};

enum { GRID_RESIZE_TIMER = 1000 };

// The window class the grid template names: a dialog class whose windows
// own their device context, so the painter's context is the grid's own.
#define GRID_WINDOW_CLASS KRRES_GRID_CLASS

// ---- Tool tips and subclassing (private copy) ---------------------------------

struct GridToolTipRecord {
  HWND tip = nullptr;
  HWND control = nullptr;
  int last_x = -1;
  int last_y = -1;
  char text[1024] = {};      // fixed tip text
  char expanded[1024] = {};  // the text handed to the tip
  HFONT font = nullptr;
  bool pending = false;      // the window is still to be made
};

// Creates a tool tip for the control (a tool on a 15 x 15 box that follows
// the mouse, text asked for on demand); the font is made by the language.
// The window itself is made when the first mouse message is relayed to it;
// false when no tip can be made for the control.
bool GridCreateCtlToolTip(HWND control, GridToolTipRecord* rec, WORD lang);
void GridDestroyCtlToolTip(GridToolTipRecord* rec);
int GridTrackCtlToolTip(GridToolTipRecord* rec, UINT msg, WPARAM wp, LPARAM lp);

// Subclasses a control: key releases (1127), Enter releases (1125), double
// clicks (1130) and right releases (1129) go to owner; in arrow mode the
// arrow key presses and all key releases are kept from the control.
// The tip's font is made in lang, or in the owner grid's language when lang
// is negative.
int GridLoadSubClass(HWND control, HWND data, HWND owner, int arrow_mode, int lang = -1);
void GridUnLoadSubClass(HWND control);
bool GridIsSubClassed(HWND control);
int GridSetSubClassToolTipText(HWND control, const char* text);
// Hides the tool tip of a subclassed control if it shows.
void GridPopSubClassToolTip(HWND control);
// The first direct child of parent whose class name equals name.
HWND GridFindChildByClass(HWND parent, const char* name);

// ---- Module services ------------------------------------------------------------

HMODULE GridModule();
// The language resource library for the system language (the grid module's
// folder, then the program's; then "krresjp.dll" the same way), or null,
// held until GridLetGoResLibrary: loaded by the first hold and freed when the
// last hold goes. A call that finds none takes no hold.
HMODULE GridHoldResLibrary();
void GridLetGoResLibrary();
bool GridRegisterWindowClass();
// The font of the language at the height of the window's font (else its
// parent's, else the system font's), shared: one font per height and
// character set, deleted when each GridAcquireFontByLangID has had its
// GridReleaseFont. Null when none can be made.
HFONT GridAcquireFontByLangID(HWND window, WORD lang);
// The same for a font in hand (null: the system font's height).
HFONT GridAcquireFontLike(HFONT source, WORD lang);
void GridReleaseFont(HFONT font);
// Test seam, not exported: resource library loads and fonts made since the
// process started, and the shared fonts alive now.
struct GridMakeCounts {
  int res_loads = 0;
  int fonts_made = 0;
  int fonts_live = 0;
};
GridMakeCounts GridMakeCountsForTesting();
// The last system error in a box with the caption (the grid's copy of the
// layer's error box). 0 with an error code, 1 without.
int GridErrMsgBox(HWND owner, const char* caption);
WORD GridSystemLangID();

// Test seam, not exported: while a message number is set, the grid's dialog
// procedure and the edit-data dialog throw when they receive that message,
// as a fault inside a handler would. 0 (the start) never throws.
void GridSetFaultMessageForTesting(UINT msg);
void GridFaultPoint(UINT msg);

// ---- The grid window ------------------------------------------------------------

struct GridPainter {
  HBRUSH highlight = nullptr;
  HBRUSH black = nullptr;
  HBRUSH face = nullptr;
  HWND window = nullptr;
  HDC dc = nullptr;
  HFONT cell_font = nullptr;
  HFONT edit_font = nullptr;
  HFONT combo_font = nullptr;
  HGDIOBJ old_font = nullptr;
  WORD lang = 0;
};

struct GridWindow {
  HWND hwnd = nullptr;
  std::unique_ptr<GridData> model;
  GridPainter painter;          // made and released with the model
  GridToolTipRecord tip;        // survives a rebuild
  bool tip_made = false;
  bool holds_res_library = false;  // one hold on the resource library
  int last_mouse_x = -1;        // last mouse position relayed to the tip
  int last_mouse_y = -1;
  std::string tip_text;         // text handed to the grid's tip
  // The focus holder and the in-place editors as last found or made, by
  // GridChild: the grid asks for them on every move of the current cell.
  // An editor not made yet is looked for once only; GridMakeEditor keeps
  // the one it makes here.
  HWND children[4] = {};
  bool children_looked[4] = {};
  // The in-place editors are made when a cell first needs one. Until then
  // each keeps here the font it is to be made with (in the order of
  // `children`, after the focus holder), and whether the grid's subclassing
  // is to hold it.
  HFONT editor_fonts[3] = {};
  bool editors_subclassed = true;
  // When the subclassing took hold: the fonts the editors had then and the
  // grid's language, which the tips of editors made later take.
  HFONT editor_tip_fonts[3] = {};
  WORD editor_tip_lang = 0;
};

// The grid's focus holder or in-place editor `id`, as GetDlgItem finds it;
// kept in the record and checked against the window's own records before
// each use, since GetDlgItem asks the window server.
HWND GridChild(GridWindow* gw, int id);
// The slot of GridWindow::children of the focus holder or an editor; -1 for
// any other identifier.
int GridChildSlot(int id);

// Ties a record to its window (user data slot and a property) and back.
void GridAttachRecord(HWND hwnd, GridWindow* gw);
GridWindow* GridDetachRecord(HWND hwnd);
// The grid record of a window of this module, or null for any other window.
GridWindow* GridFromWindow(HWND hwnd);
// The model of a grid window, or null.
GridData* GridModelOf(HWND hwnd);

INT_PTR CALLBACK GridDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Model building and painter (grid_window.cpp, grid_paint.cpp).
bool GridRebuild(GridWindow* gw, const GridBuildParams& params, WORD lang);
void GridMakePainter(GridWindow* gw, WORD lang);
// A painter kept for a new model: new brushes, its fonts handed to the
// editors again.
void GridRenewPainter(GridWindow* gw);
void GridReleasePainter(GridWindow* gw);
// Test seam, not exported: painters made since the process started.
int GridPaintersMadeForTesting();
void GridReleaseModel(GridWindow* gw);

// Update: scroll bars (proportional positions or only ranges) and editor.
void GridUpdate(GridWindow* gw, bool proportional);
// Scrolls by d lines (vertical) or positions; nothing outside the range.
void GridScrollBy(GridWindow* gw, bool vertical, int d);
// Scrolls the current body cell into view; true when it scrolled.
bool GridShowCurrent(GridWindow* gw);
// The area below the header lines / right of the header cells.
bool GridVCellsRect(GridWindow* gw, RECT* r);
bool GridHCellsRect(GridWindow* gw, RECT* r);

// Painting (grid_paint.cpp).
void GridPaintAll(GridWindow* gw, HDC paint_dc);
void GridRepaintLine(GridWindow* gw, int block_type, int line);
void GridRepaintPosition(GridWindow* gw, int block_type, int position);

// Input and notifications (grid_input.cpp).
// Sends a notification to the parent; false when the grid or its model did
// not survive the parent's handling of it.
bool GridNotify(GridWindow* gw, UINT code, LPARAM lp);
bool GridAlive(HWND hwnd, GridWindow* gw);
bool GridSetCurrentBody(GridWindow* gw, int line, int position);
bool GridMakeCurrentInBlock(GridWindow* gw, int block, int line, int position);
void GridOnKeyUp(GridWindow* gw, int key);
void GridOnButtonUp(GridWindow* gw, bool left, LPARAM lp);
void GridOnTimer(GridWindow* gw, UINT_PTR id);
void GridStartResizeGuard(GridWindow* gw);

// In-place editors and tool tips (grid_editors.cpp).
void GridPlaceEditor(GridWindow* gw);
void GridOnEditorCommand(GridWindow* gw, int id, int code, HWND control);
BOOL GridOnDrawItem(GridWindow* gw, DRAWITEMSTRUCT* dis);
HBRUSH GridOnCtlColorEdit(GridWindow* gw, HDC dc);
void GridOnCtlColorListBox(GridWindow* gw, HWND list);
HWND GridFocusEditor(GridWindow* gw, int no_focus);
void GridOnToolTipText(GridWindow* gw, NMHDR* hdr);
void GridSubClassControls(GridWindow* gw);
// The in-place editor of the id (GRID_ID_EDIT, _DROPLIST or _COMBO), made
// now when the grid has none yet (hidden, with its font and subclassing);
// null when it cannot be made.
HWND GridMakeEditor(GridWindow* gw, int id);
// Gives an editor its font, or keeps the font for it until it is made.
void GridSetEditorFont(GridWindow* gw, int id, HFONT font, BOOL redraw);
// The font an editor has or is to be made with.
HFONT GridEditorFont(GridWindow* gw, int id);
void GridUnSubClassControls(GridWindow* gw);
void GridCreateGridToolTip(GridWindow* gw);
