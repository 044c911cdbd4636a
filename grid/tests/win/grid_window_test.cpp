// The grid window under Wine: creation from the language resource library,
// scroll bars, notifications to the parent, keys and clicks reported by the
// editor controls, the in-place editors, commands, painting and the
// edit-data dialog.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrgrid/bxrgrid.h"
#include "kr_win_harness.h"
#include "window_test_util.h"

namespace {

using gridtest::GridWindowTest;

TEST_F(GridWindowTest, CreatedWithOneCellPerBlockAndForeignWindowsRefused) {
  EXPECT_EQ(bxrGetColCount(grid_), 2);
  EXPECT_EQ(bxrGetRowCount(grid_), 2);
  EXPECT_EQ(bxrGetCurrentCellBlockType(grid_), 3);
  char cls[64] = {};
  GetClassNameA(grid_, cls, sizeof cls);
  EXPECT_STREQ(cls, "KrGridWindow");
  // Its own device context: the painter holds it for the life of the model.
  EXPECT_TRUE(GetClassLongPtrA(grid_, GCL_STYLE) & CS_OWNDC);
  // Any other window is not a grid: getters give 0, setters change nothing,
  // and the grid does not destroy it.
  HWND other = parent_.hwnd();
  EXPECT_EQ(bxrGetColCount(other), 0);
  EXPECT_EQ(bxrSetCellText(other, 0, 0, "x"), 0);
  EXPECT_FALSE(bxrDeleteGrid(other));
  EXPECT_TRUE(IsWindow(other));
  EXPECT_EQ(bxrGetColCount(nullptr), 0);
}

TEST_F(GridWindowTest, VerticalRangeProportionalPositionAndScrollMessages) {
  ASSERT_EQ(bxrSetNewGrid(grid_, 0, 10, 2, 1, 1, 0, 0, 1041), 1);
  const int lh = bxrGetRowHeight(grid_, 1);
  ASSERT_GT(lh, 0);
  // Lines 0..6 fit (header + 7 lines), line 7 is the first to reach the bottom.
  Resize(400, lh * 8 + lh / 2);
  ASSERT_EQ(ClientHeight(), lh * 8 + lh / 2);
  EXPECT_EQ(bxrGetGridScrollBarShowStatus(grid_, SB_VERT), 1);
  EXPECT_EQ(bxrGetGridScrollBarShowStatus(grid_, SB_HORZ), 0);
  int lo = -1, hi = -1;
  GetScrollRange(grid_, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3);

  SendMessageA(grid_, WM_VSCROLL, SB_PAGEDOWN, 0);  // one line only
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 1);
  SendMessageA(grid_, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);  // dragging moves nothing
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 1);
  bxrSetGridScrollBarPos(grid_, WM_VSCROLL, 3);
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 3);
  SendMessageA(grid_, WM_VSCROLL, SB_LINEDOWN, 0);  // beyond the range: nothing
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 3);

  // Range 0..4 (lines 0..5 fit) at position 3, then the range halves to 0..2:
  // the position becomes trunc(3 / 4 * 2) = 1.
  Resize(400, lh * 7 + lh / 2);
  GetScrollRange(grid_, SB_VERT, &lo, &hi);
  ASSERT_EQ(hi, 4);
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 4);  // trunc(3 / 3 * 4)
  bxrSetGridScrollBarPos(grid_, WM_VSCROLL, 3);
  ASSERT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 3);
  Resize(400, lh * 9 + lh / 2);
  GetScrollRange(grid_, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 2);
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 1);
  SendMessageA(grid_, WM_VSCROLL, SB_LINEUP, 0);
  SendMessageA(grid_, WM_VSCROLL, SB_LINEUP, 0);  // at 0: nothing
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 0);

  // Showing the last line scrolls to the end of the range.
  bxrSetCurrentCellIndex(grid_, 9, 0);
  EXPECT_EQ(bxrShowCurrentCell(grid_), 1);
  EXPECT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 2);
  EXPECT_EQ(bxrShowCurrentCell(grid_), 0);
}

TEST_F(GridWindowTest, SinglePositionNeverShowsTheHorizontalBar) {
  bxrSetNewGrid(grid_, 0, 3, 1, 1, 1, 0, 0, 1041);
  bxrSetRowWidth(grid_, 1, 5000);
  Resize(300, 200);
  bxrUpDateGrid(grid_);
  EXPECT_EQ(bxrGetGridScrollBarShowStatus(grid_, SB_HORZ), 0);
  bxrSetNewGrid(grid_, 0, 3, 6, 1, 1, 0, 0, 1041);
  bxrUpDateGrid(grid_);
  EXPECT_EQ(bxrGetGridScrollBarShowStatus(grid_, SB_HORZ), 1);
}

TEST_F(GridWindowTest, EnterOnTheLastLineHeaderAppendsALine) {
  bxrSetNewGrid(grid_, 0, 2, 2, 1, 1, 0, 0, 1041);
  Resize(400, 300);
  bxrSetFuncKeyStatus(grid_, 1);
  POINT p = Centre(2, 0);  // line header of body line 1
  Click(p.x, p.y);
  ASSERT_EQ(bxrGetCurrentCellBlockType(grid_), 1);
  parent_.clear();
  KeyUp(1004, VK_RETURN);
  std::vector<UINT> want = {2027, 2026, 2025, 2027, 2025, 2025};
  EXPECT_EQ(Codes(), want);
  EXPECT_EQ(bxrGetCellColCount(grid_), 3);
  EXPECT_EQ(bxrGetCurrentCellBlockType(grid_), 3);
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 2);
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 0);
  EXPECT_EQ(bxrGetCellEditMode(grid_, 3, 1), 0);  // modes of the line above
}

TEST_F(GridWindowTest, EnterInTheLastBodyCellMovesNothing) {
  bxrSetNewGrid(grid_, 0, 2, 2, 1, 1, 0, 0, 1041);
  bxrSetCurrentCellIndex(grid_, 1, 1);
  parent_.clear();
  KeyUp(1004, VK_RETURN);
  EXPECT_EQ(Codes(), std::vector<UINT>{2027});
  EXPECT_EQ(bxrGetCellColCount(grid_), 2);
  // Flags 0 and the top header on its last position: Enter goes to position 0.
  POINT p = Centre(0, 2);
  Click(p.x, p.y);
  ASSERT_EQ(bxrGetCurrentCellBlockType(grid_), 2);
  KeyUp(1004, VK_RETURN);
  EXPECT_EQ(bxrGetCurrentRowIndex(grid_), 1);  // whole-grid position of top-header position 0
}

TEST_F(GridWindowTest, ClicksFollowTheHeaderFlagAndTheResizeGuard) {
  bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041);
  Resize(400, 300);
  POINT p = Centre(2, 0);
  parent_.clear();
  Click(p.x, p.y);
  EXPECT_EQ(Codes(), (std::vector<UINT>{2025, 1128}));
  EXPECT_EQ(LastLParam(1128), 1);
  bxrSetGridSetFixCellEditStaus(grid_, 1);
  Click(p.x, p.y, false);
  EXPECT_EQ(LastLParam(1129), 3);
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 1);

  // A size change starts the guard: the next release is ignored until the
  // timer has fired.
  SetWindowPos(grid_, nullptr, 0, 0, 420, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  parent_.clear();
  Click(p.x, p.y);
  EXPECT_TRUE(Codes().empty());
  SendMessageA(grid_, WM_TIMER, 1000, 0);
  Click(p.x, p.y);
  EXPECT_EQ(Codes(), (std::vector<UINT>{2025, 1128}));
}

TEST_F(GridWindowTest, CurrentCellNotificationCarriesTheOldCell) {
  bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041);
  bxrSetCurrentCellIndex(grid_, 2, 1);
  parent_.clear();
  bxrSetCurrentCellIndex(grid_, 2, 1);  // same cell: still notified
  EXPECT_EQ(Codes(), std::vector<UINT>{2025});
  EXPECT_EQ(LastLParam(2025), (1 << 16) | 2);
  // Out-of-range indexes are stored, and nothing finds a cell there.
  bxrSetCurrentCellIndex(grid_, 40, 40);
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 40);
  KeyUp(1004, VK_DOWN);
  bxrReDrawGrid(grid_);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(grid_, 1001)));
}

TEST_F(GridWindowTest, EdgeRuleOfTheArrowKeysInAnEditCell) {
  bxrSetNewGrid(grid_, 0, 1, 3, 1, 1, 0, 0, 1041);
  for (int r = 0; r < 3; ++r) bxrSetCellCellEditMode(grid_, 0, r, 1);
  bxrSetCellCellText(grid_, 0, 2, "abc");
  bxrSetCurrentCellIndex(grid_, 0, 2);
  HWND edit = GetDlgItem(grid_, 1001);
  EXPECT_EQ(GetFocus(), edit);
  KeyUp(1001, VK_LEFT);  // whole text selected: arms
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 2);
  KeyUp(1001, VK_LEFT);  // moves
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 1);
  KeyUp(1001, VK_LEFT);  // empty text moves at once
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 0);
  // Typing writes back and tells the parent.
  parent_.clear();
  SetWindowTextA(edit, "typed");
  char buf[1024];
  bxrGetCellCellText(grid_, 0, 0, buf);
  EXPECT_STREQ(buf, "typed");
  EXPECT_EQ(Codes(), std::vector<UINT>{2026});
}

TEST_F(GridWindowTest, DropListChoosesTheCellTextAndWritesTheChoiceBack) {
  bxrSetNewGrid(grid_, 0, 1, 2, 1, 1, 0, 0, 1041);
  for (const char* t : {"A", "B", "C"}) bxrAddCellCellText(grid_, 0, 1, t);
  bxrSetCellCellEditMode(grid_, 0, 1, 2);
  bxrSetCellCellText(grid_, 0, 1, "B");
  bxrSetCurrentCellIndex(grid_, 0, 1);
  HWND list = GetDlgItem(grid_, 1002);
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 1);
  parent_.clear();
  SendMessageA(list, CB_SETCURSEL, 2, 0);
  SendMessageA(grid_, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(Codes(), (std::vector<UINT>{2026, 2027}));
  char buf[1024];
  bxrGetCellCellText(grid_, 0, 1, buf);
  EXPECT_STREQ(buf, "C");
}

TEST_F(GridWindowTest, LineAndPositionCopiesNotifyAsTheirModeSays) {
  bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041);
  bxrSetCellCellText(grid_, 0, 0, "src");
  EXPECT_EQ(bxrGridColLineCopy(grid_, 1, 1, 1), 0);  // equal lines
  EXPECT_EQ(bxrGridColLineCopy(grid_, 1, 0, 2), 0);  // header line
  parent_.clear();
  EXPECT_EQ(bxrGridColLineCopy(grid_, 1, 1, 3), 1);
  char buf[1024];
  bxrGetCellCellText(grid_, 2, 0, buf);
  EXPECT_STREQ(buf, "src");
  EXPECT_EQ(Codes(), std::vector<UINT>{2026});
  parent_.clear();
  EXPECT_EQ(bxrGridColLineCopy(grid_, 2, 1, 3), 1);
  int changed = 0;
  for (UINT c : Codes()) changed += c == 2026;
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(bxrGetCellColCount(grid_), 2);
  parent_.clear();
  EXPECT_EQ(bxrGridRowLineCopy(grid_, 2, 1, 2), 1);
  changed = 0;
  for (UINT c : Codes()) changed += c == 2026;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(bxrGetCellRowCount(grid_), 2);
}

TEST_F(GridWindowTest, ToolTipExpandsEscapesOfTheCellUnderTheMouse) {
  bxrSetNewGrid(grid_, 0, 1, 1, 1, 1, 0, 0, 1041);
  bxrSetCellCellToolTipText(grid_, 0, 0, "one\\ntwo");
  POINT p = Centre(1, 1);
  SendMessageA(grid_, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  NMTTDISPINFOA info = {};
  info.hdr.hwndFrom = nullptr;
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(grid_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, "one\ntwo");
}

TEST_F(GridWindowTest, EditDataDialogWritesListTextAndMode) {
  bxrSetNewGrid(grid_, 0, 1, 1, 1, 1, 0, 0, 1041);
  bxrSetCellEditMode(grid_, 1, 1, 1);
  bool ticked = false;
  krtest::DialogDriver driver([&](HWND dlg) {
    ticked = IsDlgButtonChecked(dlg, 16394) == BST_CHECKED;
    for (const char* t : {"x", "y"}) {
      SetDlgItemTextA(dlg, 16385, t);
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(16388, BN_CLICKED), 0);
    }
    krtest::DialogDriver::Click(dlg, 16392);
  });
  EXPECT_EQ(bxrCreateEditDataDialog(grid_, 1, 1), 1);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(bxrGetCellEditMode(grid_, 1, 1), 3);
  EXPECT_EQ(bxrCellGetCurListCount(grid_, 1, 1), 2);
  char buf[1024];
  bxrGetCellText(grid_, 1, 1, buf);
  EXPECT_STREQ(buf, "y");
}

TEST_F(GridWindowTest, PaintsSwatchesHighlightAndMarks) {
  ShowWindow(parent_.hwnd(), SW_SHOWNOACTIVATE);
  bxrSetNewGridWithIndex(grid_, 1, 4, 4, 0, 0, 1041);
  bxrSetRowWidth(grid_, 0, 80);  // line headers as wide as the corner
  Resize(380, 130);
  bxrAddColorData(grid_, 3, "3:red", RGB(255, 0, 0));
  bxrSetCellCellSelListType(grid_, 0, 1, 2);
  bxrSetCellCellText(grid_, 0, 1, "3");
  bxrSetCellSubCellStatus(grid_, 3, 3, 1);
  bxrSetCellText(grid_, 2, 1, "\x93\xfa\x96\x7b\x8c\xea");  // 日本語
  bxrSetCellText(grid_, 2, 2, "M8x20");
  bxrSetCurrentCellIndex(grid_, 1, 0);
  bxrSetCurrentCopyCellIndex(grid_, 1, 2);
  bxrSetCurrentCopyCellIndex(grid_, 2, 2);
  bxrReDrawGrid(grid_);
  krtest::PixelProbe probe(grid_);
  ASSERT_TRUE(probe.ok());
  probe.SaveArtifact("grid_window_filled");
  POINT swatch = Centre(1, 2);
  EXPECT_EQ(probe.at(swatch.x + 20, swatch.y + 2), RGB(255, 0, 0));
  // Line 1 is current: its other cells are highlighted.
  POINT hl = Centre(2, 3);
  EXPECT_EQ(probe.at(hl.x + 25, hl.y), GetSysColor(COLOR_HIGHLIGHT));
  // The line header of the current line is black.
  POINT head = Centre(2, 0);
  EXPECT_EQ(probe.at(head.x + 8, head.y), RGB(0, 0, 0));
  // The sub-cell mark: something drawn at the left of cell (3, 3), nothing
  // at the same place of the empty cell (3, 2) beside it.
  auto left_square = [&](int col, int row) {
    POINT c = Centre(col, row);
    int left = c.x - bxrGetRowWidth(grid_, row) / 2, top = c.y - bxrGetRowHeight(grid_, col) / 2;
    return RECT{left + 4, top + 3, left + 15, top + bxrGetRowHeight(grid_, col) - 4};
  };
  EXPECT_GT(probe.CountOtherThan(left_square(3, 3), RGB(255, 255, 255)), 0);
  EXPECT_EQ(probe.CountOtherThan(left_square(3, 2), RGB(255, 255, 255)), 0);
  // The copy marks: a frame inset from the right edge of the marked header
  // cell (line header of body line 2, top header of body position 2), where
  // an unmarked header cell shows plain face colour.
  auto right_strip = [&](int col, int row) {
    POINT c = Centre(col, row);
    int right = c.x - bxrGetRowWidth(grid_, row) / 2 + bxrGetRowWidth(grid_, row);
    int top = c.y - bxrGetRowHeight(grid_, col) / 2;
    return RECT{right - 5, top + 4, right - 2, top + bxrGetRowHeight(grid_, col) - 4};
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_GT(probe.CountOtherThan(right_strip(3, 0), face), 0);
  EXPECT_EQ(probe.CountOtherThan(right_strip(4, 0), face), 0);
  EXPECT_GT(probe.CountOtherThan(right_strip(0, 3), face), 0);
  EXPECT_EQ(probe.CountOtherThan(right_strip(0, 2), face), 0);
}

// With the non-grid pattern flag the client area beyond the cells shows
// push-button cells in the header lines and positions and bump-edged cells
// in the window colour elsewhere; without it the dialog's face shows there.
TEST_F(GridWindowTest, PatternBeyondTheGrid) {
  ShowWindow(parent_.hwnd(), SW_SHOWNOACTIVATE);
  bxrSetNewGrid(grid_, 1, 2, 2, 1, 1, 0, 0, 1041);
  Resize(400, 200);
  const int lh = bxrGetRowHeight(grid_, 0);
  ASSERT_LT(lh * 6, 200);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
  ASSERT_NE(face, window);
  // Inside pattern cells: below the grid (line 4) and right of it (position 3).
  const int below = lh * 4 + lh / 2, right = 3 * 80 + 40;
  struct Probe {
    int x, y;
    COLORREF with_flag;
  } probes[] = {
      {40, below, face},            // header position below the grid
      {120, below, window},         // body position below the grid
      {right, lh / 2, face},        // header line right of the grid
      {right, lh + lh / 2, window}, // body line right of the grid
  };
  for (int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    bxrSetDrawNonGridRectStaus(grid_, flag);
    bxrReDrawGrid(grid_);
    krtest::PixelProbe probe(grid_);
    ASSERT_TRUE(probe.ok());
    for (const Probe& p : probes)
      EXPECT_EQ(probe.at(p.x, p.y), flag ? p.with_flag : face) << p.x << "," << p.y;
    // The bump edge on the right side of a body pattern cell.
    RECT edge = {158, lh * 4 + 3, 160, lh * 5 - 3};
    if (flag) {
      EXPECT_GT(probe.CountOtherThan(edge, window), 0);
      probe.SaveArtifact("grid_window_pattern");
    } else {
      EXPECT_EQ(probe.CountOtherThan(edge, face), 0);
    }
  }
}

}  // namespace
