// GridCell, GridRect and GridCellBlock: one cell, and one rectangular block
// of lines x positions of cells with its own current cell, scroll state,
// numbering and line height. A line is a horizontal strip of cells (the
// interface calls its index "col"); a position is a cell's place within its
// line ("row").
//
// Pointers to cells stay valid only until the next structural change of
// their block (insert, append or delete of a line or position).
#pragma once

#include <string>
#include <vector>

#include "bxrgrid/bxrgrid_types.h"
#include "grid_item_data.h"
#include "grid_text_list.h"

// A rectangle in client pixels; right and bottom are the exclusive edges
// the system's RECT uses.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Width of a position when a grid is built or a position is inserted.
enum { GRID_POSITION_WIDTH = 80 };

struct GridCell {
  int edit_mode = GRID_EDIT_NONE;
  int sel_list_type = GRID_LIST_CELL;
  int sub_cell_status = 0;
  GridRect rect;                // client coordinates before scrolling
  GridColor text_color = 0;
  GridColor bg_color = 0;
  std::string text;             // at most GRID_TEXT_MAX bytes
  std::string tool_tip_text;    // at most GRID_TEXT_MAX bytes
  GridTextList list_texts;
  GridItemData item_data;

  void SetText(const char* s);
  void SetToolTipText(const char* s);
  // Empties the cell: texts, tool-tip text, list texts and item data (code 2).
  // Modes, colours and the rectangle stay.
  void Empty();
  // Copies src onto this cell: modes, list type, colours, sub-cell status,
  // item data (deep copy), texts and list texts; the rectangle stays.
  // Walks src's list cursor to the end. Copying a cell onto itself changes
  // nothing.
  void CopyFrom(GridCell& src);
};

struct GridCellBlock {
  GridBlockType type = GRID_BLOCK_BODY;
  int positions = 0;            // cells in every line, also without lines
  int current_line = 0;
  int current_position = 0;
  int first_visible_line = 0;
  int first_visible_position = 0;
  int line_numbering = 0;       // first position shows the 1-based line number
  int position_numbering = 0;   // first line shows 1-based position numbers
  int line_height = 20;
  GridColor background = 0;     // background colour of fresh cells
  std::vector<std::vector<GridCell>> lines;

  int LineCount() const { return static_cast<int>(lines.size()); }
  bool HasCells() const { return !lines.empty() && positions > 0; }
  // The cell at (line, position), or null outside the block.
  GridCell* Cell(int line, int position);
  const GridCell* Cell(int line, int position) const;

  // Rectangle from the top-left of cell (0, 0) to the bottom-right of the
  // cell at (line, position), both clamped into the block. False for a block
  // without cells.
  bool Bounds(int line, int position, GridRect* out) const;
  // Bounds up to the last cell.
  bool Bounds(GridRect* out) const { return Bounds(LineCount() - 1, positions - 1, out); }

  // A cell as the block makes it: defaults and the block's background.
  GridCell FreshCell() const;

  // Lays out count lines of positions cells from (x, y): line i spans
  // y + i * line_height down by line_height; cells follow each other with
  // the given widths (missing widths are GRID_POSITION_WIDTH).
  void Layout(int count, int x, int y, const std::vector<int>& widths);

  // Structural changes of this block alone. Each returns true when it
  // changed the block; on false nothing changed. They may throw
  // std::bad_alloc, and then only before anything changed.
  bool AppendLine();
  bool InsertLine(int i);
  bool DeleteLine(int i);
  bool InsertPosition(int j, bool after);
  bool DeletePosition(int j);

  // The two steps of a line insert or append, for changes that must succeed
  // in two blocks or in neither. NewLine(i) makes the fresh line that goes
  // before line i (0 <= i < LineCount: the cells take the rectangles of line
  // i) or, for i == LineCount, below the last line (as high as the first
  // line, with its widths, from the block's left edge); it may throw and
  // changes nothing. After ReserveLine, PutLine(i, line) cannot fail: it
  // moves lines i and below down by the line height and puts the line in.
  std::vector<GridCell> NewLine(int i) const;
  void PutLine(int i, std::vector<GridCell> line) noexcept;
  // Makes room for one more line / one more position in every line, so that
  // PutLine and InsertPosition do not allocate.
  void ReserveLine();
  void ReservePosition();

  // Numbers the first cell of every line 1, 2, ... / the cells of the first
  // line 1, 2, ...
  void RenumberLines();
  void RenumberPositions();
};
