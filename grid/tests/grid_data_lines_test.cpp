/*
 * Exercises structural edits on a GridData model: deleting, inserting and appending body lines,
 * inserting and deleting positions, setting position widths, inheriting edit modes, copying cells
 * and listing selection texts. Most tests build a grid with MakeGrid and often fill every
 * whole-grid cell with its own "col,row" text so a moved cell can be recognised. They then run one
 * operation and check its status, the block counts, the renumbered header cells and that the cell
 * rectangles still touch edge to edge. Whole-grid columns index lines and whole-grid rows index
 * positions, so BodyCols counts lines and BodyRows counts positions. On screen, positions run left
 * to right inside a line, and lines stack top to bottom.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_data.h"
#include "model_test_util.h"

namespace {

// Texts of the first cell of every line-header line.
std::vector<std::string> LineNumbers(GridData& g) {
  std::vector<std::string> out;
  // With line numbering on, position 0 of each line-header line holds that line's 1-based number,
  // so the result is "1", "2", ... whenever numbering is intact.
  for (int i = 0; i < g.line_headers.LineCount(); ++i) out.push_back(g.line_headers.Cell(i, 0)->text);
  return out;
}

std::vector<std::string> PositionNumbers(GridData& g) {
  std::vector<std::string> out;
  for (int p = 0; p < g.top_header.positions; ++p) out.push_back(g.top_header.Cell(0, p)->text);
  return out;
}

// Every line of every block is gap-free from the block's left edge and lines
// follow each other without gaps from the block's top.
void ExpectGapFree(const GridCellBlock& b) {
  // Within a line, each cell must start where its left neighbour ends; across lines, only the
  // first cells are compared, each starting where the previous line's first cell ends.
  for (int i = 0; i < b.LineCount(); ++i) {
    for (int p = 1; p < b.positions; ++p) {
      EXPECT_EQ(b.Cell(i, p)->rect.left, b.Cell(i, p - 1)->rect.right) << "block " << b.type << " line " << i;
    }
    // The positions guard skips blocks without positions, which have no cell 0 to compare.
    if (i > 0 && b.positions > 0) {
      EXPECT_EQ(b.Cell(i, 0)->rect.top, b.Cell(i - 1, 0)->rect.bottom) << "block " << b.type << " line " << i;
    }
  }
}

// Cells that already hold text, such as header numbers, keep it, so the numbering checks still see
// the numbers; the null check covers indexes that find no cell.
void Fill(GridData& g) {
  for (int col = 0; col < g.ColCount(); ++col) {
    for (int row = 0; row < g.RowCount(); ++row) {
      GridCell* c = g.CellW(col, row);
      if (c && c->text.empty()) c->SetText((std::to_string(col) + "," + std::to_string(row)).c_str());
    }
  }
}

}  // namespace

TEST(GridLines, DeletingTheOnlyLineEmptiesIt) {
  auto g = MakeGrid(1, 3, 1, 1, /*line numbering*/ 1);
  ASSERT_TRUE(g);
  // Reset empties the owner's call log and live count, so the checks below count only this test's
  // callbacks.
  ItemOwner::Reset();
  for (int p = 0; p < 3; ++p) {
    GridCell* c = g->CellB(0, p);
    c->SetText("x");
    c->SetToolTipText("tip");
    c->list_texts.Append("a");
    c->edit_mode = 3;
    c->text_color = 0x123456;
    // The item is a local; after Set, the cell's stored block is what refers to the owned payload,
    // and the owner counts it as live.
    OwnedItem item = ItemOwner::Make(p, "payload");
    ASSERT_TRUE(c->item_data.Set(&item, sizeof item, ItemOwner::Proc));
  }
  // Deleting the last remaining line succeeds but keeps one line, so the body and the line headers
  // still hold one line each.
  EXPECT_EQ(g->DeleteLine(0), 1);
  EXPECT_EQ(g->BodyCols(), 1);
  EXPECT_EQ(g->line_headers.LineCount(), 1);
  // One release callback per cell of the deleted line (3 positions, 3 calls) leaves nothing live.
  EXPECT_EQ(ItemOwner::Live(), 0);
  EXPECT_EQ(ItemOwner::Calls().size(), 3u);
  for (int p = 0; p < 3; ++p) {
    GridCell* c = g->CellB(0, p);
    EXPECT_EQ(c->text, "");
    EXPECT_EQ(c->tool_tip_text, "");
    EXPECT_EQ(c->list_texts.Count(), 0);
    EXPECT_TRUE(c->item_data.Empty());
    // Content is cleared while per-cell settings survive: mode and colour are checked against the
    // values set above.
    EXPECT_EQ(c->edit_mode, 3);  // modes and colours stay
    EXPECT_EQ(c->text_color, 0x123456u);
  }
  EXPECT_EQ(LineNumbers(*g), std::vector<std::string>({"1"}));
}

// Status 1 for an index inside the existing lines; index 3 equals the line count and is refused
// like -1, since InsertLine only inserts before an existing line.
TEST(GridLines, InsertRenumbersAndMovesTheLinesBelow) {
  struct Case {
    int at;
    int result;
  } cases[] = {{0, 1}, {2, 1}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    auto g = MakeGrid(3, 2, 1, 1, /*line numbering*/ 1);
    ASSERT_TRUE(g);
    Fill(*g);
    // Text and top edge of the line about to be displaced, recorded only when at names an existing
    // line.
    std::string moved = c.at >= 0 && c.at < 3 ? g->CellB(c.at, 1)->text : "";
    int top = c.at >= 0 && c.at < 3 ? g->CellB(c.at, 1)->rect.top : 0;
    EXPECT_EQ(g->InsertLine(c.at), c.result);
    if (!c.result) {
      EXPECT_EQ(g->BodyCols(), 3);
      continue;
    }
    EXPECT_EQ(g->BodyCols(), 4);
    EXPECT_EQ(g->line_headers.LineCount(), 4);
    EXPECT_EQ(LineNumbers(*g), std::vector<std::string>({"1", "2", "3", "4"}));
    GridCell* fresh = g->CellB(c.at, 1);
    EXPECT_EQ(fresh->text, "");
    // Before insertion, line at had this top edge; the new line now occupies it.
    EXPECT_EQ(fresh->rect.top, top);  // takes the displaced line's place
    EXPECT_EQ(fresh->bg_color, GRID_DEFAULT_WINDOW_COLOR);
    // A new line gets the window colour in the body and the face colour in its header cells.
    EXPECT_EQ(g->line_headers.Cell(c.at, 1)->bg_color, GRID_DEFAULT_FACE_COLOR);
    EXPECT_EQ(g->CellB(c.at + 1, 1)->text, moved);
    // The displaced line moves down by exactly one line height, 20 in these grids.
    EXPECT_EQ(g->CellB(c.at + 1, 1)->rect.top, top + 20);
    ExpectGapFree(g->body);
    ExpectGapFree(g->line_headers);
  }
}

// Line numbering adds a fixed row, so fixed rows are 2 and whole-grid row 3 is body position 1.
TEST(GridLines, AppendAndDeleteKeepTheLayout) {
  auto g = MakeGrid(2, 3, 1, 1, 1);
  ASSERT_TRUE(g);
  g->SetPositionWidth(3, 33);  // body position 1 is 33 wide
  ASSERT_EQ(g->AppendLine(), 1);
  EXPECT_EQ(g->BodyCols(), 3);
  EXPECT_EQ(LineNumbers(*g), std::vector<std::string>({"1", "2", "3"}));
  // The appended line copies the widths of the first line, including the 33-wide position.
  EXPECT_EQ(g->CellB(2, 1)->rect.Width(), 33);  // widths of the first line
  EXPECT_EQ(g->CellB(2, 0)->rect.top, g->CellB(1, 0)->rect.bottom);
  ExpectGapFree(g->body);
  ExpectGapFree(g->line_headers);

  Fill(*g);
  // Both blocks point at the last line so that deleting a line above it forces the current line to
  // move.
  g->body.current_line = 2;
  g->line_headers.current_line = 2;
  std::string last = g->CellB(2, 2)->text;
  ASSERT_EQ(g->DeleteLine(1), 1);
  EXPECT_EQ(g->BodyCols(), 2);
  EXPECT_EQ(g->CellB(1, 2)->text, last);
  // Body starts at y 20 below the top header, so the second line (index 1) starts at 20 + 20 = 40.
  EXPECT_EQ(g->CellB(1, 2)->rect.top, 40);
  EXPECT_EQ(g->body.current_line, 1);  // clamped to the new last line
  EXPECT_EQ(g->line_headers.current_line, 1);
  EXPECT_EQ(LineNumbers(*g), std::vector<std::string>({"1", "2"}));
  ExpectGapFree(g->body);
  EXPECT_EQ(g->DeleteLine(2), 0);
  EXPECT_EQ(g->DeleteLine(-1), 0);
}

// after false inserts the new position at j; after true inserts it at j + 1, so {3, true} places
// it at 4, past the old last position, which InsertPosition accepts. {4, false} and {-1, true}
// name no existing position and are refused.
TEST(GridPositions, InsertBeforeAndAfter) {
  struct Case {
    int j;
    bool after;
    int result;
    int fresh;  // position of the new cell
  } cases[] = {{0, false, 1, 0}, {2, false, 1, 2}, {0, true, 1, 1}, {3, true, 1, 4},
               {4, false, 0, -1}, {-1, true, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.j << (c.after ? " after" : " before"));
    // Position numbering adds a fixed column, so the grid has 2 fixed columns and whole-grid
    // column 1 is the top header's numbered line.
    auto g = MakeGrid(2, 4, 1, 1, 0, /*position numbering*/ 1);
    ASSERT_TRUE(g);
    Fill(*g);
    std::vector<int> lefts;
    for (int p = 0; p < 4; ++p) lefts.push_back(g->CellB(1, p)->rect.left);
    EXPECT_EQ(g->InsertPosition(c.j, c.after), c.result);
    if (!c.result) {
      EXPECT_EQ(g->BodyRows(), 4);
      continue;
    }
    EXPECT_EQ(g->BodyRows(), 5);
    EXPECT_EQ(g->top_header.positions, 5);
    EXPECT_EQ(PositionNumbers(*g), std::vector<std::string>({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(g->CellB(1, c.fresh)->text, "");
    EXPECT_EQ(g->CellB(1, c.fresh)->rect.Width(), 80);
    for (int p = 0; p < 4; ++p) {
      // Old position p keeps its index if it lies before the new cell, otherwise shifts one place
      // right and moves right by the default width 80.
      int now = p < c.fresh ? p : p + 1;
      EXPECT_EQ(g->CellB(1, now)->rect.left, lefts[p] + (now > p ? 80 : 0)) << "old position " << p;
    }
    ExpectGapFree(g->body);
    ExpectGapFree(g->top_header);
  }
}

TEST(GridPositions, InsertNextToAWidePositionStaysGapFree) {
  auto g = MakeGrid(2, 3, 1, 1);
  ASSERT_TRUE(g);
  // With one fixed row, whole-grid row 2 is body position 1.
  g->SetPositionWidth(2, 130);  // body position 1
  // Inserting before the wide position puts an 80-wide cell at 1 and pushes the 130-wide one to 2.
  ASSERT_EQ(g->InsertPosition(1, false), 1);
  ExpectGapFree(g->body);
  ExpectGapFree(g->top_header);
  EXPECT_EQ(g->CellB(0, 1)->rect.Width(), 80);
  EXPECT_EQ(g->CellB(0, 2)->rect.Width(), 130);
  // Inserting after the wide position starts the new cell at its right edge, 130 further on, not
  // 80.
  ASSERT_EQ(g->InsertPosition(2, true), 1);
  ExpectGapFree(g->body);
  EXPECT_EQ(g->CellB(0, 3)->rect.left, g->CellB(0, 2)->rect.right);
}

TEST(GridPositions, Delete) {
  // Position numbering makes fixed columns 2 and leaves fixed rows at 1, so whole-grid row 2 below
  // is body position 1.
  auto g = MakeGrid(2, 4, 1, 1, 0, 1);
  ASSERT_TRUE(g);
  Fill(*g);
  g->SetPositionWidth(2, 50);  // body position 1
  // Current position 3 lies past the deleted position 1; after deletion both blocks report 2,
  // which is also the new last position.
  g->body.current_position = 3;
  g->top_header.current_position = 3;
  std::string third = g->CellB(0, 2)->text;
  int left = g->CellB(0, 1)->rect.left;
  ASSERT_EQ(g->DeletePosition(1), 1);
  EXPECT_EQ(g->BodyRows(), 3);
  EXPECT_EQ(g->CellB(0, 1)->text, third);
  // The old third position slides left into the deleted slot's place, keeping that slot's left
  // edge although the deleted cell was only 50 wide.
  EXPECT_EQ(g->CellB(0, 1)->rect.left, left);
  EXPECT_EQ(g->body.current_position, 2);
  EXPECT_EQ(g->top_header.current_position, 2);
  EXPECT_EQ(PositionNumbers(*g), std::vector<std::string>({"1", "2", "3"}));
  ExpectGapFree(g->body);
  ExpectGapFree(g->top_header);
  // Only positions 0 to 2 remain, so 3 is refused.
  EXPECT_EQ(g->DeletePosition(3), 0);

  // A single position is kept and emptied.
  auto h = MakeGrid(2, 1, 0, 1);
  Fill(*h);
  h->CellB(1, 0)->edit_mode = 2;
  ASSERT_EQ(h->DeletePosition(0), 1);
  EXPECT_EQ(h->BodyRows(), 1);
  EXPECT_EQ(h->CellB(1, 0)->text, "");
  EXPECT_EQ(h->CellB(1, 0)->edit_mode, 2);
  EXPECT_EQ(h->top_header.positions, 1);  // a block without lines only counts
}

TEST(GridPositions, WidthIsSetAcrossWholeGridLines) {
  auto g = MakeGrid(2, 3, 1, 2, /*line numbering*/ 1);  // 3 fixed rows
  ASSERT_TRUE(g);
  // With 3 fixed rows, whole-grid row 0 is a header position; SetPositionWidth returns 3 in both
  // calls shown here.
  EXPECT_EQ(g->SetPositionWidth(0, 60), 3);
  for (int col = 0; col < g->ColCount(); ++col) {
    EXPECT_EQ(g->CellW(col, 0)->rect.Width(), 60) << col;
    for (int row = 1; row < g->RowCount(); ++row) {
      EXPECT_EQ(g->CellW(col, row)->rect.left, g->CellW(col, row - 1)->rect.right) << col << "," << row;
      // Every whole-grid column, header or body, must share the same left edges, so a width change
      // moves all lines alike.
      EXPECT_EQ(g->CellW(col, row)->rect.left, g->CellW(0, row)->rect.left) << "headers and body aligned";
    }
  }
  g->SetPositionWidth(4, -5);  // a negative width counts as 0
  // With 3 fixed rows, whole-grid row 4 is body position 1, which ends with width 0.
  EXPECT_EQ(g->CellW(1, 4)->rect.Width(), 0);
  EXPECT_EQ(g->SetPositionWidth(99, 10), 3);  // no such position: nothing moves
}

TEST(GridModes, LineInheritance) {
  // 1 fixed col; modes of whole-grid line c are set to 10 + c beforehand.
  struct Case {
    int body_cols;
    int c;
    int expected;  // mode of every cell of line c afterwards; -1 = unchanged
  } cases[] = {
      {3, 0, 1},     // c <= 0
      {3, 2, 11},    // a later body line copies the line above
      {3, 3, 12},
      {3, 1, 12},    // the first body line copies the line below
      {1, 1, 1},     // the first body line without a line below
      {3, 4, -1},    // not a line of the grid
      {3, -1, -1},
  };
  for (const auto& c : cases) {
    auto g = MakeGrid(c.body_cols, 3, 1, 1);
    ASSERT_TRUE(g);
    // SetLineEditMode leaves the header cell at row 0 alone (see LineAndPositionModeSetters), so
    // the next loop sets row 0 too; every cell of whole-grid column c then starts with mode 10 +
    // c.
    for (int col = 0; col < g->ColCount(); ++col) g->SetLineEditMode(col, 10 + col);
    for (int col = 0; col < g->ColCount(); ++col) g->CellW(col, 0)->edit_mode = 10 + col;
    g->InheritLineModes(c.c);
    for (int row = 0; row < g->RowCount(); ++row) {
      GridCell* cell = g->CellW(c.c, row);
      // For an index outside the grid, only the absence of cells is checked; there is nothing to
      // compare.
      if (c.expected < 0) {
        EXPECT_EQ(cell, nullptr);
        continue;
      }
      EXPECT_EQ(cell->edit_mode, c.expected) << "line " << c.c << " row " << row;
    }
  }
}

TEST(GridModes, PositionInheritanceWithBits) {
  struct Case {
    int body_rows;
    int r;
    int m;
    // header_mode is the mode of whole-grid column 0 at row r; body_mode applies to every other
    // column and equals header_mode OR'ed with m, e.g. 21 | 4 = 25.
    int header_mode, body_mode;  // modes of the header line / body lines at r; -1 = no position
  } cases[] = {
      {3, 0, 4, 1, 5},        // r <= 0: mode 1, or'ed in the body lines
      {3, 2, 4, 21, 21 | 4},  // later positions copy the left neighbour (mode 20 + r)
      {3, 1, 0, 22, 22},      // the first body position copies the right neighbour
      {1, 1, 2, 1, 3},        // ... or falls back to 1 without one
      {3, 4, 4, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "r " << c.r);
    auto g = MakeGrid(2, c.body_rows, 1, 1);
    ASSERT_TRUE(g);
    for (int col = 0; col < g->ColCount(); ++col)
      for (int row = 0; row < g->RowCount(); ++row) g->CellW(col, row)->edit_mode = 20 + row;
    g->InheritPositionModes(c.r, c.m);
    if (c.header_mode < 0) {
      EXPECT_EQ(g->CellW(0, c.r), nullptr);
      continue;
    }
    EXPECT_EQ(g->CellW(0, c.r)->edit_mode, c.header_mode);
    // Column 0 is the single fixed column, so this loop covers only body lines.
    for (int col = 1; col < g->ColCount(); ++col) EXPECT_EQ(g->CellW(col, c.r)->edit_mode, c.body_mode);
  }
}

TEST(GridModes, LineAndPositionModeSetters) {
  auto g = MakeGrid(2, 2, 1, 1);
  ASSERT_TRUE(g);
  // SetLineEditMode takes a whole-grid column and changes only its body rows; SetPositionEditMode
  // takes a whole-grid row and changes only its body columns.
  EXPECT_EQ(g->SetLineEditMode(1, 2), 1);
  EXPECT_EQ(g->CellW(1, 0)->edit_mode, 0);  // the header cell is left alone
  EXPECT_EQ(g->CellW(1, 1)->edit_mode, 2);
  EXPECT_EQ(g->CellW(1, 2)->edit_mode, 2);
  EXPECT_EQ(g->SetPositionEditMode(2, 3), 1);
  EXPECT_EQ(g->CellW(0, 2)->edit_mode, 0);
  EXPECT_EQ(g->CellW(1, 2)->edit_mode, 3);
  EXPECT_EQ(g->CellW(2, 2)->edit_mode, 3);
  // Column 3 and row -1 are outside this 3 x 3 whole grid, so both setters return 0.
  EXPECT_EQ(g->SetLineEditMode(3, 1), 0);
  EXPECT_EQ(g->SetPositionEditMode(-1, 1), 0);
}

TEST(GridCopy, CellFieldsAndListTexts) {
  auto g = MakeGrid(2, 2, 1, 1);
  ASSERT_TRUE(g);
  GridCell* a = g->CellW(1, 1);
  a->edit_mode = 2;
  a->sel_list_type = 6;
  a->bg_color = 0x0000FF;
  a->text_color = 0x00FF00;
  a->sub_cell_status = 1;
  a->SetText("text");
  a->SetToolTipText("tip");
  a->list_texts.Append("x");
  a->list_texts.Append("y");
  // The source list cursor is moved to the first entry so the copy's effect on it can be observed.
  a->list_texts.MoveFirst();
  GridCell* b = g->CellW(2, 2);
  // The target's own list entry must be replaced, not appended to: the count below is 2, not 3.
  b->list_texts.Append("old");
  // The target's rectangle is saved because CopyCell copies content and settings but must leave
  // the target's geometry unchanged.
  GridRect rect = b->rect;
  ASSERT_EQ(g->CopyCell(1, 1, 2, 2), 1);
  EXPECT_EQ(b->edit_mode, 2);
  EXPECT_EQ(b->sel_list_type, 6);
  EXPECT_EQ(b->bg_color, 0x0000FFu);
  EXPECT_EQ(b->text_color, 0x00FF00u);
  EXPECT_EQ(b->sub_cell_status, 1);
  EXPECT_EQ(b->text, "text");
  EXPECT_EQ(b->tool_tip_text, "tip");
  ASSERT_EQ(b->list_texts.Count(), 2);
  EXPECT_STREQ(b->list_texts.At(0), "x");
  EXPECT_STREQ(b->list_texts.At(1), "y");
  EXPECT_EQ(b->rect.left, rect.left);
  EXPECT_EQ(b->rect.top, rect.top);
  EXPECT_EQ(a->list_texts.Current(), nullptr);  // the source cursor was walked to the end

  // Onto itself: nothing changes.
  ASSERT_EQ(g->CopyCell(2, 2, 2, 2), 1);
  EXPECT_EQ(b->text, "text");
  EXPECT_EQ(b->list_texts.Count(), 2);

  // Row 0 of column 3 and column -1 are out of range; both copies return 0 and leave the target as
  // it was.
  EXPECT_EQ(g->CopyCell(1, 1, 3, 0), 0);
  EXPECT_EQ(g->CopyCell(-1, 0, 1, 1), 0);
  EXPECT_EQ(b->text, "text");
}

TEST(GridLists, ColourLookupGoesByTheNameNotTheNumber) {
  auto g = MakeGrid(1, 1, 0, 0);
  ASSERT_TRUE(g);
  // FindColor looks an entry up by the number parsed from the start of its name, not by the number
  // passed to AddColor; a name without leading digits parses as 0, so "red" is found by 0.
  ASSERT_TRUE(g->AddColor(7, "red", 0x0000FF));     // cannot be found by 7
  ASSERT_TRUE(g->AddColor(7, nullptr, 0x00FF00));   // name "7"
  ASSERT_TRUE(g->AddColor(3, "3:blue", 0xFF0000));
  ASSERT_TRUE(g->AddColor(-1, "-1:by layer", 0));
  ASSERT_TRUE(g->AddColor(9, "9:black", 0));
  // Added with number 4 but named "3:...", so FindColor(4) finds nothing and FindColor(3) still
  // returns the earlier "3:blue".
  ASSERT_TRUE(g->AddColor(4, "3:duplicate", 0x111111));
  struct Case {
    int n;
    bool found;
    GridColor color;
  } cases[] = {{7, true, 0x00FF00}, {3, true, 0xFF0000}, {-1, true, 0}, {9, true, 0},
               {0, true, 0x0000FF},   // "red" reads as 0
               {4, false, 0}, {12, false, 0}};
  for (const auto& c : cases) {
    const GridColorData* e = g->FindColor(c.n);
    EXPECT_EQ(e != nullptr, c.found) << c.n;
    // ColorOf yields 0 both for a missing entry and for an entry whose colour is 0, so the found
    // flag is what tells them apart.
    EXPECT_EQ(g->ColorOf(c.n), c.color) << c.n;
  }
  EXPECT_EQ(g->colors[1].name, "7");
  // An entry with colour 0 is a real match, so 9 resolves to "9:black".
  EXPECT_EQ(g->FindColor(9)->name, "9:black");  // black is found, not "none"

  std::vector<std::string> all = g->SelectionTexts(GRID_LIST_COLORS_ALL, *g->CellB(0, 0));
  std::vector<std::string> without = g->SelectionTexts(GRID_LIST_COLORS, *g->CellB(0, 0));
  EXPECT_EQ(all.size(), 6u);
  // GRID_LIST_COLORS leaves out the "-1:by layer" entry; GRID_LIST_COLORS_ALL lists all 6, in
  // insertion order.
  EXPECT_EQ(without, std::vector<std::string>({"red", "7", "3:blue", "9:black", "3:duplicate"}));
}

TEST(GridLists, LineTypesCommandsAndSelectionTexts) {
  auto g = MakeGrid(1, 1, 0, 0);
  ASSERT_TRUE(g);
  g->line_types.Append("-1:by layer");
  g->line_types.Append("0:continuous");
  g->line_types.Append("2:dashed");
  g->commands.Append("12:MOVE");
  g->commands.Append("12:second");
  g->commands.Append("3:LINE");
  g->options.Append("yes");
  GridCell* cell = g->CellB(0, 0);
  cell->list_texts.Append("A");
  cell->list_texts.Append("B");

  EXPECT_STREQ(g->LineTypeText(2), "2:dashed");
  EXPECT_STREQ(g->LineTypeText(-1), "-1:by layer");
  EXPECT_EQ(g->LineTypeText(5), nullptr);
  // With two commands numbered 12, the first one appended is returned.
  EXPECT_STREQ(g->CommandText(12), "12:MOVE");
  EXPECT_EQ(g->CommandText(4), nullptr);

  using V = std::vector<std::string>;
  struct Case {
    int type;
    V items;
  } cases[] = {
      {GRID_LIST_COMMANDS, {"12:MOVE", "12:second", "3:LINE"}},
      {GRID_LIST_LINETYPES, {"0:continuous", "2:dashed"}},
      {GRID_LIST_LINETYPES_ALL, {"-1:by layer", "0:continuous", "2:dashed"}},
      {GRID_LIST_OPTIONS, {"yes"}},
      {GRID_LIST_CELL, {"A", "B"}},
      {0, {}},
      {8, {}},
  };
  // Each list type picks its source: the grid's commands, line types with or without the -1 entry,
  // options, or the cell's own list texts; types 0 and 8 give an empty list.
  for (const auto& c : cases) EXPECT_EQ(g->SelectionTexts(c.type, *cell), c.items) << c.type;
  EXPECT_STREQ(cell->list_texts.Current(), "B");  // listing leaves the cursor alone
}
