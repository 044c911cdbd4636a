// The window rules of the grid that need no window: scroll ranges, positions,
// exposed spans, scrolling to the current cell, the hit test and the keys.
#include <gtest/gtest.h>

#include "model_test_util.h"
#include "grid_rules.h"

namespace {

// 10 body lines of 20 pixels below one header line: body line i spans
// 20 + 20 i .. 40 + 20 i; positions of 80 pixels right of one header cell.
std::unique_ptr<GridData> TenByFour() { return MakeGrid(10, 4, 1, 1); }

TEST(GridBarRangeTest, RangesFollowTheFirstEdgeThatReachesTheClient) {
  auto g = TenByFour();
  // Lines 0..6 fit a client 170 high (bottoms 40..160), line 7 (bottom 180)
  // is the first to reach it: range 0 .. 10 - 7.
  GridBarRange v = GridVertRange(*g, 170);
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.max, 3);
  // A client taller than the body shows no bar.
  EXPECT_FALSE(GridVertRange(*g, 221).shown);
  // A client exactly as high as the body: the bottom is not above it, the
  // last line reaches it.
  v = GridVertRange(*g, 220);
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.max, 1);

  // Positions: right edges 160, 240, 320, 400.
  EXPECT_FALSE(GridHorzRange(*g, 401).shown);
  GridBarRange h = GridHorzRange(*g, 300);
  EXPECT_TRUE(h.shown);
  EXPECT_EQ(h.max, 2);  // position 2 (right 320) is the first to reach 300
}

TEST(GridBarRangeTest, SinglePositionNeverShowsTheHorizontalBar) {
  auto g = MakeGrid(3, 1, 1, 1);
  ASSERT_TRUE(g);
  g->SetPositionWidth(1, 5000);
  EXPECT_FALSE(GridHorzRange(*g, 100).shown);
}

TEST(GridBarRangeTest, ProportionalPositionTruncatesAndClamps) {
  struct Case {
    int first, old_max, new_max, want;
  } cases[] = {
      {3, 6, 3, 1},   // halved range: 1.5 -> 1
      {4, 6, 3, 2},   // halved: 2
      {5, 0, 3, 0},   // old maximum 0 gives 0
      {9, 6, 3, 3},   // beyond the old range: clamped to the new maximum
      {2, 4, 0, 0},   // range gone
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridProportionalPos(c.first, c.old_max, c.new_max), c.want)
        << c.first << " " << c.old_max << " " << c.new_max;
}

TEST(GridScrollTest, StepsAndLimits) {
  EXPECT_EQ(GridScrollStep(GRID_SB_PAGEDOWN, 0, 2), 1);  // page down scrolls one line
  EXPECT_EQ(GridScrollStep(GRID_SB_PAGEUP, 0, 2), -1);
  EXPECT_EQ(GridScrollStep(GRID_SB_LINEUP, 0, 2), -1);
  EXPECT_EQ(GridScrollStep(GRID_SB_THUMBTRACK, 7, 2), 0);  // dragging moves nothing
  EXPECT_EQ(GridScrollStep(GRID_SB_THUMBPOSITION, 3, 1), 2);
  EXPECT_EQ(GridScrollStep(8 /* SB_ENDSCROLL */, 3, 1), 0);
  EXPECT_FALSE(GridScrollAllowed(0, -1, 3));  // up at position 0
  EXPECT_TRUE(GridScrollAllowed(2, 1, 3));
  EXPECT_FALSE(GridScrollAllowed(3, 1, 3));
}

TEST(GridScrollTest, ExposedLinesCarryTheirMargins) {
  auto g = TenByFour();
  // Scroll down by one line: the contents move up by 20, the strip at the
  // bottom of the area (client 170) came into view.
  int amount = g->SetFirstVisibleLine(1);
  ASSERT_EQ(amount, -20);
  GridSpan s = GridExposedLines(*g, amount, 20, 170);
  // The strip 150..170 meets lines 7 (scrolled 140..160) and 8 (160..180).
  EXPECT_EQ(s.first, 7 - 4);
  EXPECT_EQ(s.last, 8 + 2);
  // Back up by one line: the strip 20..40 at the top shows line 0.
  amount = g->SetFirstVisibleLine(0);
  s = GridExposedLines(*g, amount, 20, 170);
  EXPECT_EQ(s.first, 0);
  EXPECT_EQ(s.last, 2);
  // A strip beyond the last line stands for the strip below the block.
  g->SetFirstVisibleLine(9);
  s = GridExposedLines(*g, -20, 20, 170);
  EXPECT_EQ(s.last, 10 + 2);
}

TEST(GridScrollTest, ShowCellScrollsStepByStepWithinTheRange) {
  auto g = TenByFour();
  int line = -1, pos = -1;
  g->body.current_line = 9;
  ASSERT_TRUE(GridShowCellTarget(*g, 400, 170, 3, 0, &line, &pos));
  EXPECT_EQ(line, 3);  // clamped to the range
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(g->body.first_visible_line, 0);  // scroll state left as it was
  EXPECT_EQ(g->v_offset, 0);

  g->body.current_line = 7;  // needs one line
  ASSERT_TRUE(GridShowCellTarget(*g, 400, 170, 3, 0, &line, &pos));
  EXPECT_EQ(line, 1);

  g->SetFirstVisibleLine(3);
  g->body.current_line = 1;  // above the area: back to line 1
  ASSERT_TRUE(GridShowCellTarget(*g, 400, 170, 3, 0, &line, &pos));
  EXPECT_EQ(line, 1);
  EXPECT_EQ(g->body.first_visible_line, 3);
}

TEST(GridScrollTest, ACellHigherThanTheAreaDoesNotScroll) {
  auto g = MakeGrid(3, 1, 1, 1, 0, 0, 300);
  int line = -1, pos = -1;
  g->body.current_line = 2;
  g->SetFirstVisibleLine(1);
  ASSERT_TRUE(GridShowCellTarget(*g, 400, 200, 2, 0, &line, &pos));
  EXPECT_EQ(line, 1);
}

TEST(GridHitTest, BlocksInOrderAndSharedEdgesGoUpAndLeft) {
  auto g = TenByFour();  // corner 0..80 x 0..20, body from (80, 20)
  struct Case {
    int x, y, block, line, pos;
  } cases[] = {
      {10, 10, GRID_BLOCK_CORNER, 0, 0},
      {80, 20, GRID_BLOCK_CORNER, 0, 0},  // shared corner edge belongs to the corner
      {10, 45, GRID_BLOCK_LINE_HEADERS, 1, 0},
      {170, 5, GRID_BLOCK_TOP_HEADER, 0, 1},
      {240, 60, GRID_BLOCK_BODY, 1, 1},  // x 240 is the right edge of position 1
      {241, 61, GRID_BLOCK_BODY, 2, 2},
      {1000, 10, -1, 0, 0},
  };
  for (const Case& c : cases) {
    GridHit h = GridHitTest(*g, c.x, c.y);
    EXPECT_EQ(h.block, c.block) << c.x << "," << c.y;
    if (c.block >= 0) {
      EXPECT_EQ(h.line, c.line) << c.x << "," << c.y;
      EXPECT_EQ(h.position, c.pos) << c.x << "," << c.y;
    }
  }
  // Scrolled by two lines: the point that showed line 1 shows line 3.
  g->SetFirstVisibleLine(2);
  GridHit h = GridHitTest(*g, 150, 45);
  EXPECT_EQ(h.block, GRID_BLOCK_BODY);
  EXPECT_EQ(h.line, 3);
}

TEST(GridHitTest, HeaderClicksTurnIntoBodyCells) {
  auto g = TenByFour();
  g->body.current_line = 4;
  g->body.current_position = 2;
  struct Case {
    GridHit in, want;
  } cases[] = {
      {{GRID_BLOCK_TOP_HEADER, 0, 3}, {GRID_BLOCK_BODY, 4, 3}},
      {{GRID_BLOCK_LINE_HEADERS, 6, 0}, {GRID_BLOCK_BODY, 6, 2}},
      {{GRID_BLOCK_CORNER, 0, 0}, {GRID_BLOCK_BODY, 0, 0}},
      {{GRID_BLOCK_BODY, 1, 1}, {GRID_BLOCK_BODY, 1, 1}},
  };
  for (const Case& c : cases) {
    GridHit h = GridHeaderClickToBody(*g, c.in);
    EXPECT_EQ(h.block, c.want.block);
    EXPECT_EQ(h.line, c.want.line);
    EXPECT_EQ(h.position, c.want.position);
  }
}

TEST(GridKeyTest, KeyTableByBlock) {
  auto g = TenByFour();
  struct Case {
    int block, line, pos, key;
    bool moves;
    int want_line, want_pos;
  } cases[] = {
      {GRID_BLOCK_BODY, 3, 2, GRID_KEY_PAGE_UP, true, 0, 2},
      {GRID_BLOCK_BODY, 3, 2, GRID_KEY_PAGE_DOWN, true, 9, 2},
      {GRID_BLOCK_BODY, 3, 2, GRID_KEY_HOME, true, 3, 0},
      {GRID_BLOCK_BODY, 3, 2, GRID_KEY_END, true, 3, 3},
      {GRID_BLOCK_BODY, 0, 2, GRID_KEY_UP, false, 0, 0},
      {GRID_BLOCK_BODY, 9, 2, GRID_KEY_DOWN, false, 0, 0},
      {GRID_BLOCK_BODY, 3, 0, GRID_KEY_LEFT, false, 0, 0},
      {GRID_BLOCK_BODY, 3, 3, GRID_KEY_RIGHT, false, 0, 0},
      {GRID_BLOCK_BODY, 3, 2, GRID_KEY_RIGHT, true, 3, 3},
      {GRID_BLOCK_LINE_HEADERS, 3, 0, GRID_KEY_HOME, false, 0, 0},
      {GRID_BLOCK_LINE_HEADERS, 3, 0, GRID_KEY_DOWN, true, 4, 0},
      {GRID_BLOCK_LINE_HEADERS, 3, 0, GRID_KEY_PAGE_DOWN, true, 9, 0},
      {GRID_BLOCK_TOP_HEADER, 0, 1, GRID_KEY_UP, false, 0, 0},
      {GRID_BLOCK_TOP_HEADER, 0, 1, GRID_KEY_END, true, 0, 3},
      {GRID_BLOCK_TOP_HEADER, 0, 1, GRID_KEY_LEFT, true, 0, 0},
      {GRID_BLOCK_CORNER, 0, 0, GRID_KEY_DOWN, false, 0, 0},
      {GRID_BLOCK_CORNER, 0, 0, GRID_KEY_END, false, 0, 0},
  };
  for (const Case& c : cases) {
    g->current_block = static_cast<GridBlockType>(c.block);
    g->Block(c.block)->current_line = c.line;
    g->Block(c.block)->current_position = c.pos;
    int l = -1, p = -1;
    bool moves = GridKeyTarget(*g, c.key, &l, &p);
    EXPECT_EQ(moves, c.moves) << c.block << " key " << c.key;
    if (moves && c.moves) {
      EXPECT_EQ(l, c.want_line) << c.block << " key " << c.key;
      EXPECT_EQ(p, c.want_pos) << c.block << " key " << c.key;
    }
  }
}

TEST(GridKeyTest, EdgeRuleTakesTwoPressesUnlessTheTextIsEmpty) {
  int left = 0, right = 0;
  // Whole text selected (0 .. 3): the first left press arms, the second moves.
  EXPECT_FALSE(GridEdgeRuleMoves(GRID_KEY_LEFT, 3, 0, 3, &left, &right));
  EXPECT_EQ(left, 1);
  EXPECT_TRUE(GridEdgeRuleMoves(GRID_KEY_LEFT, 3, 0, 3, &left, &right));
  EXPECT_EQ(left, 0);
  // The caret inside the text never moves and leaves the arm alone.
  EXPECT_FALSE(GridEdgeRuleMoves(GRID_KEY_LEFT, 3, 1, 1, &left, &right));
  EXPECT_FALSE(GridEdgeRuleMoves(GRID_KEY_RIGHT, 3, 1, 1, &left, &right));
  EXPECT_EQ(right, 0);
  // Right at the end: arm, then move.
  EXPECT_FALSE(GridEdgeRuleMoves(GRID_KEY_RIGHT, 3, 3, 3, &left, &right));
  EXPECT_TRUE(GridEdgeRuleMoves(GRID_KEY_RIGHT, 3, 3, 3, &left, &right));
  // Empty text moves at once.
  EXPECT_TRUE(GridEdgeRuleMoves(GRID_KEY_LEFT, 0, 0, 0, &left, &right));
  EXPECT_EQ(left, 0);
}

}  // namespace
