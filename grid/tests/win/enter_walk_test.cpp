// The Enter walk under Wine: Enter released on the last top-header position
// or the last line header appends a position or a line only when its Enter
// flag bit is set (other bits have no effect), with the notifications in the
// order the parent relies on and the edit modes of the new cells inherited.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "window_test_util.h"

namespace {

using gridtest::GridWindowTest;

// Body 2 lines x 2 positions with one header line and one header cell.
// Modes at the last position: top header 2, body line 0 mode 2, body line 1
// mode 0, so inheritance shows both the header rule (copied unchanged) and
// the body rule (OR with 1).
class GridEnterTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 2, 2, 1, 1, 0, 0, 1041), 1);
    Resize(500, 300);
    bxrSetCellEditMode(grid_, 0, 2, 2);
    bxrSetCellEditMode(grid_, 1, 2, 2);
    bxrSetCellEditMode(grid_, 2, 2, 0);
  }
};

TEST_F(GridEnterTest, TopHeaderAppendsAPositionOnlyWithBit1) {
  struct Case {
    int flags;
    bool appends;
  } cases[] = {{2, true}, {3, true}, {19, true}, {0, false}, {1, false}, {16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TearDown();  // a fresh grid for every case
    SetUp();
    bxrSetFuncKeyStatus(grid_, c.flags);
    POINT p = Centre(0, 2);  // the last top-header position
    Click(p.x, p.y);
    ASSERT_EQ(bxrGetCurrentCellBlockType(grid_), 2);
    ASSERT_EQ(bxrGetCurrentRowIndex(grid_), 2);
    parent_.clear();
    KeyUp(1004, VK_RETURN);
    if (c.appends) {
      // Enter (old cell), changed, then the move right onto the new position.
      EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2026, 2025}));
      EXPECT_EQ(LastLParam(2027), (1 << 16) | 0);
      EXPECT_EQ(bxrGetCellRowCount(grid_), 3);
      EXPECT_EQ(bxrGetCurrentCellBlockType(grid_), 2);
      EXPECT_EQ(bxrGetCurrentRowIndex(grid_), 3);
      EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 2);
      EXPECT_EQ(bxrGetCellEditMode(grid_, 0, 3), 2);  // header line: unchanged
      EXPECT_EQ(bxrGetCellEditMode(grid_, 1, 3), 3);  // 2 | 1
      EXPECT_EQ(bxrGetCellEditMode(grid_, 2, 3), 1);  // 0 | 1
      EXPECT_EQ(bxrGetCellEditMode(grid_, 1, 2), 2);  // the neighbour keeps its mode
      // The scroll bars follow: the new position is laid out after the last.
      EXPECT_EQ(bxrGetRowWidth(grid_, 3), 80);
    } else {
      // Home: back to the first top-header position, nothing appended.
      EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2025}));
      EXPECT_EQ(bxrGetCellRowCount(grid_), 2);
      EXPECT_EQ(bxrGetCurrentRowIndex(grid_), 1);
    }
  }
}

TEST_F(GridEnterTest, LineHeaderAppendsALineOnlyWithBit0) {
  struct Case {
    int flags;
    bool appends;
  } cases[] = {{1, true}, {3, true}, {19, true}, {0, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TearDown();  // a fresh grid for every case
    SetUp();
    bxrSetFuncKeyStatus(grid_, c.flags);
    POINT p = Centre(2, 0);  // the last line header
    Click(p.x, p.y);
    ASSERT_EQ(bxrGetCurrentCellBlockType(grid_), 1);
    parent_.clear();
    KeyUp(1004, VK_RETURN);
    if (c.appends) {
      EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2026, 2025, 2027, 2025, 2025}));
      EXPECT_EQ(bxrGetCellColCount(grid_), 3);
      EXPECT_EQ(bxrGetCurrentCellBlockType(grid_), 3);
      EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 2);
      EXPECT_EQ(bxrGetCellEditMode(grid_, 3, 2), 0);  // modes of the line above
    } else {
      // Page down on the last line: it stays, nothing is appended.
      EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2025}));
      EXPECT_EQ(bxrGetCellColCount(grid_), 2);
      EXPECT_EQ(bxrGetCurrentCellBlockType(grid_), 1);
      EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 1);
    }
  }
}

TEST_F(GridEnterTest, BodyWalksRightThenToTheNextLine) {
  bxrSetCurrentCellIndex(grid_, 0, 0);
  parent_.clear();
  KeyUp(1004, VK_RETURN);  // right
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 1);
  KeyUp(1004, VK_RETURN);  // Home, then down
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 1);
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 0);
  EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2025, 2027, 2025, 2025}));
}

}  // namespace
