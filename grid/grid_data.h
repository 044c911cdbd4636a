// GridData: the model of one grid. Four blocks of cells (corner, line
// headers, top header, body), the grid-wide selection lists, the current
// block, the scroll offsets and the flags that the window, the keys and the
// editors keep. It knows no window: the window measures the line height and
// reads the system colours and hands them to Build; painting, scroll bars,
// fonts and the tool tip live beside the model.
//
// Index kinds used by the whole interface:
//   whole-grid (W): col 0 .. ColCount()-1, row 0 .. RowCount()-1, header
//     lines and header cells first;
//   body-relative (B): (col, row) of the body block itself;
//   block (line, position) of one block.
// An index outside its block finds no cell: lookups give null and the
// operations give 0 without effect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bxrgrid/bxrgrid_types.h"
#include "grid_cell.h"
#include "grid_text_list.h"

// System colours as the window reads them (COLOR_BTNFACE, COLOR_WINDOW);
// these defaults stand in when none are given.
enum : GridColor {
  GRID_DEFAULT_FACE_COLOR = 0x00F0F0F0,
  GRID_DEFAULT_WINDOW_COLOR = 0x00FFFFFF,
};

// Line height when nothing could be measured.
enum { GRID_DEFAULT_LINE_HEIGHT = 20 };

// The default line height: the text height of "|" in the grid's device
// context plus the sizing-frame height; 20 when the text height is 0.
int GridDefaultLineHeight(int text_height, int frame_height);

struct GridBuildParams {
  int body_cols = 1;             // at least 1
  int body_rows = 1;             // at least 1
  int fixed_cols = 1;            // at least 0; +1 with position numbering
  int fixed_rows = 1;            // at least 0; +1 with line numbering
  int line_height = GRID_DEFAULT_LINE_HEIGHT;  // <= 0 gives 20
  int line_numbering = 0;
  int position_numbering = 0;
  int no_focus = 0;
  GridColor face_color = GRID_DEFAULT_FACE_COLOR;      // header backgrounds
  GridColor window_color = GRID_DEFAULT_WINDOW_COLOR;  // body background
};

// An entry of the colour list. Entries are found by the leading number of
// their name, not by the number field.
struct GridColorData {
  int number = 0;
  std::string name;  // at most GRID_TEXT_MAX bytes
  GridColor color = 0;
};

// A cell found by whole-grid indexes: its block and its place in the block.
struct GridCellRef {
  GridCellBlock* block = nullptr;
  int line = 0;
  int position = 0;
};

class GridData {
 public:
  // A new model, or null when it cannot be allocated (or its pixel layout
  // would not fit the int range).
  static std::unique_ptr<GridData> Build(const GridBuildParams& params);
  ~GridData();
  GridData(const GridData&) = delete;
  GridData& operator=(const GridData&) = delete;

  // ---- Blocks and counts -------------------------------------------------
  GridCellBlock corner;
  GridCellBlock line_headers;
  GridCellBlock top_header;
  GridCellBlock body;
  GridBlockType current_block = GRID_BLOCK_BODY;

  GridCellBlock* Block(int type);               // null for another value
  GridCellBlock* CurrentBlock() { return Block(current_block); }
  int FixedCols() const { return top_header.LineCount(); }
  int FixedRows() const { return line_headers.positions; }
  int BodyCols() const { return body.LineCount(); }
  int BodyRows() const { return body.positions; }
  int ColCount() const { return FixedCols() + BodyCols(); }
  int RowCount() const { return FixedRows() + BodyRows(); }

  // ---- Window state kept in the model ------------------------------------
  int h_bar_shown = 0;
  int v_bar_shown = 0;
  int v_offset = 0;             // pixels, <= 0
  int h_offset = 0;             // pixels, <= 0
  int setting_text = 0;         // the grid itself writes an editor's text
  int resize_guard = 0;         // set from a size change until its timer
  int enter_flags = 0;          // bit 0 append a line, bit 1 a position
  int copy_mark_line = -1;      // body-relative, -1 none
  int copy_mark_position = -1;  // body-relative, -1 none
  int non_grid_pattern = 0;
  int no_focus = 0;
  int left_arm = 0;
  int right_arm = 0;
  int header_click = 0;

  // ---- Grid-wide selection lists -----------------------------------------
  std::vector<GridColorData> colors;  // types 2 and 6
  GridTextList line_types;            // types 3 and 7
  GridTextList commands;              // type 1
  GridTextList options;               // type 4

  // ---- Cell lookup -------------------------------------------------------
  bool LocateW(int col, int row, GridCellRef* out);
  GridCell* CellW(int col, int row);
  GridCell* CellB(int col, int row) { return body.Cell(col, row); }
  // The current cell of the current block, or null (also when the stored
  // current indexes lie outside the block).
  GridCell* CurrentCell();

  // ---- Current cell ------------------------------------------------------
  // Whole-grid index of the current cell: the current block's own line in
  // the corner and top header, else + FixedCols(); its own position in the
  // corner and line headers, else + FixedRows().
  int CurrentColW();
  int CurrentRowW();
  // Stores (line, position) as the body's current cell, line as the line
  // headers' current line and position as the top header's current
  // position; the current block stays. The indexes are stored unchecked.
  // Gives the body's previous current cell.
  void SetCurrentBodyCell(int line, int position, int* old_line, int* old_position);
  // Makes (a, b) of the block current: the block becomes the current block
  // and (except for the body) takes (a, b) as its current cell. Gives the
  // body cell that is to be made current next (SetCurrentBodyCell and the
  // current-cell notification): body (a, b); top header (line headers'
  // current line, b); line headers (a, top header's current position);
  // corner the body's current cell. False for an unknown block type.
  bool SelectInBlock(int type, int a, int b, int* body_line, int* body_position);

  // ---- Geometry and scrolling --------------------------------------------
  // A block's cell rectangle as shown: the horizontal offset moves the body
  // and the top header, the vertical offset the body and the line headers.
  GridRect ScrolledRect(int type, const GridRect& r) const;
  // Sets the first visible body line (k <= 0 gives 0) in the body and the
  // line headers and the vertical offset to the distance between the top of
  // body line k (clamped to the last line) and the bottom of the top header.
  // Returns the change of the offset (new - old).
  int SetFirstVisibleLine(int k);
  // The same for positions against the right edge of the line headers.
  int SetFirstVisiblePosition(int k);
  // Width of whole-grid position r set to w in every whole-grid line, the
  // following cells re-laid edge to edge. w is kept within 0 .. 100000.
  // Returns ColCount().
  int SetPositionWidth(int r, int w);

  // ---- Lines and positions (line headers + body, top header + body) ------
  // Each gives 1 when both blocks changed, else 0 and nothing changed.
  int InsertLine(int i);         // before body line i
  int AppendLine();
  int DeleteLine(int i);         // body line i
  int InsertPosition(int j, bool after);  // before / after body position j
  int DeletePosition(int j);     // body position j

  // ---- Cells -------------------------------------------------------------
  // Copies whole-grid cell (src_col, src_row) onto (dst_col, dst_row);
  // 1, or 0 when either cell does not exist.
  int CopyCell(int src_col, int src_row, int dst_col, int dst_row);
  // Edit modes of a new line at whole-grid col c / a new position at
  // whole-grid row r (with extra bits m for the lines below the headers).
  void InheritLineModes(int c);
  void InheritPositionModes(int r, int m);
  // Mode of every cell of whole-grid line col at positions >= FixedRows();
  // of every cell at whole-grid position row in lines >= FixedCols().
  // 1, or 0 when the line / position does not exist.
  int SetLineEditMode(int col, int mode);
  int SetPositionEditMode(int row, int mode);

  // ---- Selection lists ---------------------------------------------------
  // Appends a colour entry; a null name becomes the number as "%d".
  bool AddColor(int number, const char* name, GridColor color);
  // First colour entry whose name's leading number is n, or null.
  const GridColorData* FindColor(int n) const;
  // Its colour, 0 when there is none.
  GridColor ColorOf(int n) const;
  // First line-type / command text whose leading number is n, or null.
  const char* LineTypeText(int n) const;
  const char* CommandText(int n) const;
  // The items of a drop-down list of the given selection-list type for a
  // cell, in source order (empty for other types).
  std::vector<std::string> SelectionTexts(int type, const GridCell& cell) const;

  // Releases everything in order: flags cleared; corner, top header, line
  // headers and body destroyed (every cell's list texts and item data
  // released, code 2); option, command, line-type and colour lists cleared.
  // Afterwards the model has no cells. Called by the destructor.
  void Destroy();

 private:
  GridData() = default;
};
