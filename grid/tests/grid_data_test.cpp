/*
 * Tests for building a GridData and mapping indexes onto its four blocks: corner, line headers,
 * top header and body. They check how requested counts are clamped and how line and position
 * numbering each add a fixed row or column. They also check the defaults and rectangles of a fresh
 * grid, the header number texts, and the refusal of huge sizes. Other tests cover how whole-grid
 * indexes map to block, line and position, how the current cell is tracked per block, and how
 * scrolling offsets and clamped bounds are derived. Whole-grid columns cover the fixed columns,
 * then the body lines; whole-grid rows cover the fixed rows, then the body positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid_data.h"
#include "model_test_util.h"

namespace {

std::string TextW(GridData& g, int col, int row) {
  GridCell* c = g.CellW(col, row);
  return c ? c->text : "<none>";
}

}  // namespace

TEST(GridBuild, CountsAreClampedAndNumberingAddsHeaders) {
  struct Case {
    int body_cols, body_rows, fixed_cols, fixed_rows, line_num, pos_num;
    int exp_body_cols, exp_body_rows, exp_fixed_cols, exp_fixed_rows;
  } cases[] = {
      {0, 5, 1, -3, 0, 0, /**/ 1, 5, 1, 0},
      {-4, 0, -1, 0, 0, 0, /**/ 1, 1, 0, 0},
      {3, 4, 1, 2, 1, 0, /**/ 3, 4, 1, 3},
      {3, 4, 0, 0, 1, 1, /**/ 3, 4, 1, 1},
      {5, 3, 1, 1, 1, 1, /**/ 5, 3, 2, 2},
      {2, 2, -5, -5, 1, 1, /**/ 2, 2, 1, 1},
  };
  for (const auto& c : cases) {
    auto g = MakeGrid(c.body_cols, c.body_rows, c.fixed_cols, c.fixed_rows, c.line_num, c.pos_num);
    ASSERT_TRUE(g);
    SCOPED_TRACE(testing::Message() << "case " << c.body_cols << "," << c.body_rows << ","
                                    << c.fixed_cols << "," << c.fixed_rows);
    EXPECT_EQ(g->BodyCols(), c.exp_body_cols);
    EXPECT_EQ(g->BodyRows(), c.exp_body_rows);
    EXPECT_EQ(g->FixedCols(), c.exp_fixed_cols);
    EXPECT_EQ(g->FixedRows(), c.exp_fixed_rows);
    // The corner has one line per fixed column and one position per fixed row; the line headers
    // match the body's line count and the top header its position count.
    EXPECT_EQ(g->corner.LineCount(), c.exp_fixed_cols);
    EXPECT_EQ(g->corner.positions, c.exp_fixed_rows);
    EXPECT_EQ(g->line_headers.LineCount(), c.exp_body_cols);
    EXPECT_EQ(g->top_header.positions, c.exp_body_rows);
    EXPECT_EQ(g->ColCount(), c.exp_fixed_cols + c.exp_body_cols);
    EXPECT_EQ(g->RowCount(), c.exp_fixed_rows + c.exp_body_rows);
    EXPECT_EQ(g->line_headers.line_numbering, c.line_num);
    EXPECT_EQ(g->top_header.position_numbering, c.pos_num);
  }
}

TEST(GridBuild, DefaultsOfAFreshGrid) {
  GridBuildParams p;
  p.body_cols = 2;
  p.body_rows = 2;
  p.no_focus = 1;
  p.face_color = 0x00C0C0C0;
  p.window_color = 0x00FFFFEE;
  // A line height of 0 makes Build fall back to 20, as GridDefaultLineHeight(0, 4) does below.
  p.line_height = 0;  // nothing measured
  auto g = GridData::Build(p);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->current_block, GRID_BLOCK_BODY);
  EXPECT_EQ(g->no_focus, 1);
  EXPECT_EQ(g->copy_mark_line, -1);
  EXPECT_EQ(g->copy_mark_position, -1);
  EXPECT_EQ(g->enter_flags, 0);
  EXPECT_EQ(g->body.line_height, 20);
  for (int col = 0; col < g->ColCount(); ++col) {
    for (int row = 0; row < g->RowCount(); ++row) {
      GridCell* c = g->CellW(col, row);
      ASSERT_NE(c, nullptr);
      // Per this predicate, cells in column 0 and row 0 are headers and take the face colour;
      // every other cell belongs to the body and takes the window colour.
      bool body = col >= 1 && row >= 1;
      EXPECT_EQ(c->bg_color, body ? 0x00FFFFEEu : 0x00C0C0C0u) << col << "," << row;
      EXPECT_EQ(c->edit_mode, 0);
      EXPECT_EQ(c->sel_list_type, 5);
      EXPECT_EQ(c->text_color, 0u);
      EXPECT_EQ(c->rect.Width(), 80);
      EXPECT_EQ(c->rect.Height(), 20);
      EXPECT_TRUE(c->item_data.Empty());
    }
  }
  EXPECT_EQ(GridDefaultLineHeight(0, 4), 20);
  // A measured height of 13 with an extra of 4 yields 17; 0 yields the default 20.
  EXPECT_EQ(GridDefaultLineHeight(13, 4), 17);
}

TEST(GridBuild, LineAndPositionNumbers) {
  // Line height 18. Numbering makes fixed rows 2 + 1 = 3 and fixed columns 0 + 1 = 1, so row 0
  // holds line numbers, row 1 stays empty, and column 0 holds position numbers.
  auto g = MakeGrid(4, 3, 0, 2, /*line numbering*/ 1, /*position numbering*/ 1, 18);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->FixedRows(), 3);
  ASSERT_EQ(g->FixedCols(), 1);
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(TextW(*g, g->FixedCols() + line, 0), std::to_string(line + 1));
    EXPECT_EQ(TextW(*g, g->FixedCols() + line, 1), "");
  }
  for (int pos = 0; pos < 3; ++pos) EXPECT_EQ(TextW(*g, 0, g->FixedRows() + pos), std::to_string(pos + 1));
  EXPECT_EQ(TextW(*g, 0, 0), "");  // the corner holds no number
  // The number cell of the line headers is twice the line height wide; the
  // corner keeps 80 at that position.
  EXPECT_EQ(g->line_headers.Cell(0, 0)->rect.Width(), 36);
  EXPECT_EQ(g->corner.Cell(0, 0)->rect.Width(), 80);
}

TEST(GridBuild, BlocksAreLaidOutEdgeToEdge) {
  struct Case {
    const char* name;
    int fixed_cols, fixed_rows, line_num;
    GridRect corner, line_headers, top_header, body;  // whole-block bounds, empty = none
  } cases[] = {
      // 2 body lines x 2 positions, line height 20.
      {"corner", 1, 1, 0, {0, 0, 80, 20}, {0, 20, 80, 60}, {80, 0, 240, 20}, {80, 20, 240, 60}},
      {"no top header", 0, 1, 0, {}, {0, 0, 80, 40}, {}, {80, 0, 240, 40}},
      {"numbered, no top header", 0, 0, 1, {}, {0, 0, 40, 40}, {}, {40, 0, 200, 40}},
      {"no line headers", 1, 0, 0, {}, {}, {0, 0, 160, 20}, {0, 20, 160, 60}},
      {"body only", 0, 0, 0, {}, {}, {}, {0, 0, 160, 40}},
      {"numbered corner", 1, 1, 1, {0, 0, 160, 20}, {0, 20, 120, 60}, {160, 0, 320, 20},
       {160, 20, 320, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = MakeGrid(2, 2, c.fixed_cols, c.fixed_rows, c.line_num);
    ASSERT_TRUE(g);
    const GridCellBlock* blocks[] = {&g->corner, &g->line_headers, &g->top_header, &g->body};
    const GridRect* expected[] = {&c.corner, &c.line_headers, &c.top_header, &c.body};
    for (int b = 0; b < 4; ++b) {
      GridRect r;
      bool has = blocks[b]->Bounds(&r);
      // An all-zero rectangle in the table means the block must report no bounds, as it has no
      // cells.
      bool want = expected[b]->right != 0;
      ASSERT_EQ(has, want) << "block " << b;
      if (!has) continue;
      EXPECT_EQ(r.left, expected[b]->left) << "block " << b;
      EXPECT_EQ(r.top, expected[b]->top) << "block " << b;
      EXPECT_EQ(r.right, expected[b]->right) << "block " << b;
      EXPECT_EQ(r.bottom, expected[b]->bottom) << "block " << b;
    }
  }
}

TEST(GridBuild, HugeCountsAreRefused) {
  // Counts too large for the model make MakeGrid return nullptr, whether they come from lines,
  // positions or a huge line height.
  EXPECT_EQ(MakeGrid(200000000, 1, 1, 1), nullptr);
  EXPECT_EQ(MakeGrid(1, 100000000, 1, 1), nullptr);
  EXPECT_EQ(MakeGrid(1, 1, 1, 1, 0, 0, 1 << 30), nullptr);
}

TEST(GridLookup, WholeGridIndexesMapToBlocks) {
  // With 2 fixed columns and 1 fixed row: columns 0 and 1 are the corner (row 0) or the top header
  // (rows 1 to 4, position = row - 1). Columns 2 to 4 are the line headers (row 0) or the body
  // (line = col - 2).
  auto g = MakeGrid(3, 4, 2, 1);
  ASSERT_TRUE(g);
  struct Case {
    int col, row;
    bool found;
    GridBlockType type;
    int line, position;
  } cases[] = {
      {0, 0, true, GRID_BLOCK_CORNER, 0, 0},       {1, 0, true, GRID_BLOCK_CORNER, 1, 0},
      {0, 1, true, GRID_BLOCK_TOP_HEADER, 0, 0},   {1, 4, true, GRID_BLOCK_TOP_HEADER, 1, 3},
      {2, 0, true, GRID_BLOCK_LINE_HEADERS, 0, 0}, {4, 0, true, GRID_BLOCK_LINE_HEADERS, 2, 0},
      {2, 1, true, GRID_BLOCK_BODY, 0, 0},         {4, 4, true, GRID_BLOCK_BODY, 2, 3},
      {5, 0, false, GRID_BLOCK_BODY, 0, 0},        {0, 5, false, GRID_BLOCK_BODY, 0, 0},
      {-1, 1, false, GRID_BLOCK_BODY, 0, 0},       {2, -1, false, GRID_BLOCK_BODY, 0, 0},
  };
  for (const auto& c : cases) {
    GridCellRef ref;
    ASSERT_EQ(g->LocateW(c.col, c.row, &ref), c.found) << c.col << "," << c.row;
    EXPECT_EQ(g->CellW(c.col, c.row) != nullptr, c.found);
    if (!c.found) continue;
    EXPECT_EQ(ref.block->type, c.type) << c.col << "," << c.row;
    EXPECT_EQ(ref.line, c.line);
    EXPECT_EQ(ref.position, c.position);
  }
  EXPECT_EQ(g->CellW(g->FixedCols(), g->FixedRows()), g->CellB(0, 0));
  EXPECT_EQ(g->CellB(3, 0), nullptr);
  EXPECT_EQ(g->CellB(0, 4), nullptr);
  EXPECT_EQ(g->CellB(-1, 0), nullptr);
  EXPECT_EQ(g->body.Cell(0, -1), nullptr);
}

TEST(GridLookup, CurrentIndexesByBlock) {
  auto g = MakeGrid(5, 5, 1, 1);
  ASSERT_TRUE(g);
  int l0 = -9, p0 = -9;
  g->SetCurrentBodyCell(3, 2, &l0, &p0);
  EXPECT_EQ(l0, 0);
  EXPECT_EQ(p0, 0);
  EXPECT_EQ(g->line_headers.current_line, 3);
  EXPECT_EQ(g->top_header.current_position, 2);
  // With one fixed column and row: 1 + 3 = 4 and 1 + 2 = 3.
  EXPECT_EQ(g->CurrentColW(), 4);
  EXPECT_EQ(g->CurrentRowW(), 3);
  EXPECT_EQ(g->CurrentCell(), g->CellB(3, 2));

  struct Case {
    GridBlockType type;
    int a, b;
    int body_line, body_position, col_w, row_w;
  } cases[] = {
      {GRID_BLOCK_TOP_HEADER, 0, 4, 3, 4, 0, 5},
      {GRID_BLOCK_LINE_HEADERS, 1, 0, 1, 4, 2, 0},
      {GRID_BLOCK_CORNER, 0, 0, 1, 4, 0, 0},
      {GRID_BLOCK_BODY, 2, 1, 2, 1, 3, 2},
  };
  for (const auto& c : cases) {
    int l = -1, p = -1;
    ASSERT_TRUE(g->SelectInBlock(c.type, c.a, c.b, &l, &p));
    g->SetCurrentBodyCell(l, p, nullptr, nullptr);
    EXPECT_EQ(g->current_block, c.type);
    EXPECT_EQ(l, c.body_line) << "block " << c.type;
    EXPECT_EQ(p, c.body_position) << "block " << c.type;
    EXPECT_EQ(g->CurrentColW(), c.col_w) << "block " << c.type;
    EXPECT_EQ(g->CurrentRowW(), c.row_w) << "block " << c.type;
  }
  // 7 is not a block type, so SelectInBlock refuses it.
  EXPECT_FALSE(g->SelectInBlock(7, 0, 0, nullptr, nullptr));

  // Out-of-range current indexes are kept but find no cell.
  g->SetCurrentBodyCell(40, -3, nullptr, nullptr);
  EXPECT_EQ(g->body.current_line, 40);
  EXPECT_EQ(g->CurrentCell(), nullptr);
}

TEST(GridScroll, OffsetsFollowTheFirstVisibleLineAndPosition) {
  auto g = MakeGrid(10, 6, 1, 1);
  ASSERT_TRUE(g);
  // With one fixed row, whole-grid row 3 is body position 2.
  g->SetPositionWidth(3, 50);  // body position 2 is 50 wide
  struct Case {
    bool lines;
    int k;
    int first_visible, offset, delta;
  } cases[] = {
      {true, 3, 3, -60, -60},   {true, 3, 3, -60, 0},    {true, 25, 25, -180, -120},
      {true, -4, 0, 0, 180},    {false, 2, 2, -160, -160}, {false, 4, 4, -290, -130},
      {false, 0, 0, 0, 290},
  };
  for (const auto& c : cases) {
    int delta = c.lines ? g->SetFirstVisibleLine(c.k) : g->SetFirstVisiblePosition(c.k);
    EXPECT_EQ(delta, c.delta) << (c.lines ? "line " : "position ") << c.k;
    if (c.lines) {
      EXPECT_EQ(g->body.first_visible_line, c.first_visible);
      EXPECT_EQ(g->line_headers.first_visible_line, c.first_visible);
      EXPECT_EQ(g->v_offset, c.offset);
    } else {
      EXPECT_EQ(g->body.first_visible_position, c.first_visible);
      EXPECT_EQ(g->top_header.first_visible_position, c.first_visible);
      EXPECT_EQ(g->h_offset, c.offset);
    }
  }
  g->SetFirstVisibleLine(2);
  g->SetFirstVisiblePosition(1);
  // After the calls above, v_offset is -40 and h_offset is -80; ScrolledRect shifts the body by
  // both, the top header only horizontally, the line headers only vertically, and leaves the
  // corner fixed.
  GridRect r{100, 100, 180, 120};
  struct Moved {
    GridBlockType type;
    int dx, dy;
  } moved[] = {{GRID_BLOCK_BODY, -80, -40},
               {GRID_BLOCK_TOP_HEADER, -80, 0},
               {GRID_BLOCK_LINE_HEADERS, 0, -40},
               {GRID_BLOCK_CORNER, 0, 0}};
  for (const auto& m : moved) {
    GridRect s = g->ScrolledRect(m.type, r);
    EXPECT_EQ(s.left, r.left + m.dx) << m.type;
    EXPECT_EQ(s.right, r.right + m.dx) << m.type;
    EXPECT_EQ(s.top, r.top + m.dy) << m.type;
    EXPECT_EQ(s.bottom, r.bottom + m.dy) << m.type;
  }
}

TEST(GridBounds, ClampedToTheBlock) {
  auto g = MakeGrid(3, 3, 1, 1);
  ASSERT_TRUE(g);
  GridRect r;
  // Bounds(line, position) spans from the block's origin through that line and position: two
  // positions of 80 from x 80, and two lines of 20 from y 20.
  ASSERT_TRUE(g->body.Bounds(1, 1, &r));
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 60);
  // Indexes past the end are clamped to the last line and position: 80 + 3 x 80 = 320 and 20 + 3 x
  // 20 = 80.
  ASSERT_TRUE(g->body.Bounds(99, 99, &r));
  EXPECT_EQ(r.right, 320);
  EXPECT_EQ(r.bottom, 80);
  auto h = MakeGrid(3, 3, 0, 0);
  // Without fixed columns and rows, the corner and line headers hold no cells and report no
  // bounds.
  EXPECT_FALSE(h->corner.Bounds(&r));
  EXPECT_FALSE(h->line_headers.Bounds(0, 0, &r));
}
