// The fixture of the grid window tests under Wine: a grid under a parent
// that records the notifications, with helpers to resize, click, release
// keys in the editor controls and find cell centres.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "bxrgrid/bxrgrid.h"
#include "kr_win_harness.h"

namespace gridtest {

using krtest::ParentRecorder;

class GridWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_ = bxrCreateGrid(parent_.hwnd(), 1041);
    ASSERT_NE(grid_, nullptr);
  }
  void TearDown() override {
    if (grid_ && IsWindow(grid_)) bxrDeleteGrid(grid_);
  }

  // Resizes the grid and lets the resize guard pass.
  void Resize(int w, int h) {
    SetWindowPos(grid_, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(grid_, WM_TIMER, 1000, 0);
  }
  int ClientHeight() {
    RECT r;
    GetClientRect(grid_, &r);
    return r.bottom;
  }
  // The grid notifications the parent received, in order.
  std::vector<UINT> Codes() {
    std::vector<UINT> out;
    for (const auto& m : parent_.messages())
      if (m.msg == 1128 || m.msg == 1129 || (m.msg >= 2025 && m.msg <= 2029)) out.push_back(m.msg);
    return out;
  }
  LPARAM LastLParam(UINT code) {
    LPARAM lp = -1;
    for (const auto& m : parent_.messages())
      if (m.msg == code) lp = m.lparam;
    return lp;
  }
  // Releases a key in a control of the grid, as the keyboard would.
  void KeyUp(int id, WPARAM key) { SendMessageA(GetDlgItem(grid_, id), WM_KEYUP, key, 0); }
  void Click(int x, int y, bool left = true) {
    SendMessageA(grid_, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Centre of whole-grid cell (col, row) before scrolling.
  POINT Centre(int col, int row) {
    int x = 0, y = 0;
    for (int r = 0; r < row; ++r) x += bxrGetRowWidth(grid_, r);
    for (int c = 0; c < col; ++c) y += bxrGetRowHeight(grid_, c);
    return POINT{x + bxrGetRowWidth(grid_, row) / 2, y + bxrGetRowHeight(grid_, col) / 2};
  }

  ParentRecorder parent_;
  HWND grid_ = nullptr;
};

}  // namespace gridtest
