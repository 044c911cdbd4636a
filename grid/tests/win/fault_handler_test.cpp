// A fault inside a message handler of the grid or of its edit-data dialog is
// caught where the message arrives: the error box appears with the caption
// of the window that failed, the message counts as handled and the window
// goes on working. The grid is linked in (not the DLL) so that the test can
// reach the seam that makes a handler fail.
#include <windows.h>

#include <gtest/gtest.h>

#include "bxrgrid/bxrgrid.h"
#include "grid_internal.h"
#include "kr_win_harness.h"

namespace {

class GridFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_ = bxrCreateGrid(parent_.hwnd(), 1041);
    ASSERT_NE(grid_, nullptr);
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 2, 2, 1, 1, 0, 0, 1041), 1);
  }
  void TearDown() override {
    GridSetFaultMessageForTesting(0);
    if (grid_ && IsWindow(grid_)) bxrDeleteGrid(grid_);
  }
  krtest::ParentRecorder parent_;
  HWND grid_ = nullptr;
};

TEST_F(GridFaultTest, FaultInTheGridShowsTheBoxAndTheGridGoesOn) {
  krtest::MessageBoxCatcher boxes;
  // A size change starts the resize guard; the timer message that ends it
  // fails once, so the guard stays until the next one.
  SetWindowPos(grid_, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  GridSetFaultMessageForTesting(WM_TIMER);
  SendMessageA(grid_, WM_TIMER, 1000, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "GridDlg");
  EXPECT_FALSE(boxes.boxes()[0].text.empty());
  GridSetFaultMessageForTesting(0);
  parent_.clear();
  SendMessageA(grid_, WM_LBUTTONUP, 0, MAKELPARAM(100, 30));
  EXPECT_EQ(parent_.count(GRIDN_LBUTTONUP), 0);  // still guarded
  SendMessageA(grid_, WM_TIMER, 1000, 0);
  SendMessageA(grid_, WM_LBUTTONUP, 0, MAKELPARAM(100, 30));
  EXPECT_EQ(parent_.count(GRIDN_LBUTTONUP), 1);
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(bxrSetCellText(grid_, 1, 1, "x"), 1);
}

TEST_F(GridFaultTest, FaultInTheEditDataDialogShowsTheBoxAndTheDialogGoesOn) {
  krtest::MessageBoxCatcher boxes;
  const UINT kFault = WM_APP + 7;
  bool add_enabled = false;
  krtest::DialogDriver driver([&](HWND dlg) {
    GridSetFaultMessageForTesting(kFault);
    SendMessageA(dlg, kFault, 0, 0);
    GridSetFaultMessageForTesting(0);
    SetDlgItemTextA(dlg, 16385, "after");
    add_enabled = IsWindowEnabled(GetDlgItem(dlg, 16388)) != FALSE;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(16388, BN_CLICKED), 0);
    krtest::DialogDriver::Click(dlg, 16392);
  });
  EXPECT_EQ(bxrCreateEditDataDialog(grid_, 1, 1), 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "GridEdit");
  EXPECT_TRUE(add_enabled);
  EXPECT_EQ(bxrCellGetCurListCount(grid_, 1, 1), 1);
}

}  // namespace
