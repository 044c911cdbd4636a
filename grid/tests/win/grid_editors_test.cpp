// The in-place editors under Wine: write-back and notifications of the three
// editors, the input-method rule and the held-back arrow keys of the
// subclassed controls, the drop-down width of a dropped list, the value's tip
// kept off a dropped list and the owner-drawn list items, checked by pixel
// probe.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

using gridtest::GridWindowTest;

HWND InnerEdit(HWND combo) { return FindWindowExA(combo, nullptr, "Edit", nullptr); }

HWND DroppedList(HWND combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
}

// Shown by the grid (the parent itself may be hidden).
bool Shown(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

int Width(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r.right - r.left;
}

std::string CellText(HWND grid, int col, int row) {
  char buf[1024] = {};
  bxrGetCellCellText(grid, col, row, buf);
  return buf;
}

class GridEditorTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041), 1);
    Resize(500, 300);
  }
  // Drops the list of a combo (the grid shown on the display), lets it paint,
  // and returns it.
  HWND Drop(HWND combo) {
    ShowWindow(parent_.hwnd(), SW_SHOWNOACTIVATE);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DroppedList(combo);
    if (list) UpdateWindow(list);
    krtest::PumpMessages();
    return list;
  }
  void CloseUp(HWND combo) {
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    krtest::PumpMessages();
  }
};

// Placing an editor writes its text without telling the parent; a user's
// edit writes the cell and sends GRIDN_CHANGED once per change.
TEST_F(GridEditorTest, EditorsWriteBackAndOnlyUserEditsNotify) {
  for (int row = 0; row < 3; ++row) bxrSetCellCellText(grid_, 0, row, "M8");
  bxrSetCellCellEditMode(grid_, 0, 0, 1);
  bxrSetCellCellEditMode(grid_, 0, 1, 3);
  bxrSetCellCellEditMode(grid_, 0, 2, 0);
  for (const char* t : {"M6", "M8", "M10"}) bxrAddCellCellText(grid_, 0, 1, t);

  struct Case {
    int row;
    int id;       // control the editor shows, 0 for none
    bool typed;   // whether typing reaches the cell
  } cases[] = {{0, 1001, true}, {1, 1003, true}, {2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    parent_.clear();
    bxrSetCurrentCellIndex(grid_, 0, c.row);
    EXPECT_EQ(Codes(), std::vector<UINT>{2025});  // the editor's own text: no 2026
    HWND control = c.id ? GetDlgItem(grid_, c.id) : GetDlgItem(grid_, 1001);
    if (c.id) {
      EXPECT_TRUE(Shown(control));
      EXPECT_EQ(GetFocus(), c.id == 1003 ? InnerEdit(control) : control);
    }
    HWND typing = c.id == 1003 ? InnerEdit(control) : control;
    ASSERT_NE(typing, nullptr);
    parent_.clear();
    SendMessageA(typing, EM_SETSEL, 0, -1);
    SendMessageA(typing, WM_CHAR, '1', 0);
    SendMessageA(typing, WM_CHAR, '2', 0);
    if (c.typed) {
      EXPECT_EQ(CellText(grid_, 0, c.row), "12");
      EXPECT_EQ(Codes(), (std::vector<UINT>{2026, 2026}));
    } else {
      // A read-only cell is not written, whatever the hidden edit box holds.
      EXPECT_EQ(CellText(grid_, 0, c.row), "M8");
      EXPECT_TRUE(Codes().empty());
    }
  }

  // Choosing in the editable combo writes the item, then changed and Enter.
  bxrSetCurrentCellIndex(grid_, 0, 1);
  HWND combo = GetDlgItem(grid_, 1003);
  parent_.clear();
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  SendMessageA(grid_, WM_COMMAND, MAKEWPARAM(1003, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(CellText(grid_, 0, 1), "M10");
  EXPECT_EQ(Codes(), (std::vector<UINT>{2026, 2027}));
  EXPECT_EQ(LastLParam(2027), (1 << 16) | 0);
}

// The key release that ends an input-method composition is not reported, so
// the Enter that completes a composition does not move the cell; the next
// release is reported again.
TEST_F(GridEditorTest, KeyReleaseEndingACompositionIsNotReported) {
  for (int row = 0; row < 3; ++row) bxrSetCellCellEditMode(grid_, 0, row, row == 0 ? 1 : 3);
  struct Case {
    int row;
    int id;
  } cases[] = {{0, 1001}, {1, 1003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    bxrSetCurrentCellIndex(grid_, 0, c.row);
    HWND control = GetDlgItem(grid_, c.id);
    HWND target = c.id == 1003 ? InnerEdit(control) : control;
    parent_.clear();
    SendMessageA(target, WM_IME_ENDCOMPOSITION, 0, 0);
    SendMessageA(target, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), c.row);
    SendMessageA(target, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2025}));
    EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), c.row + 1);
  }
}

// In the drop-down list the arrow key presses never change the selection;
// their releases move the current cell.
TEST_F(GridEditorTest, ArrowKeysMoveTheCellNotTheListSelection) {
  for (const char* t : {"A", "B", "C"}) bxrAddCellCellText(grid_, 1, 1, t);
  bxrSetCellCellEditMode(grid_, 1, 1, 2);
  bxrSetCellCellText(grid_, 1, 1, "B");
  bxrSetCurrentCellIndex(grid_, 1, 1);
  HWND list = GetDlgItem(grid_, 1002);
  ASSERT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 1);
  parent_.clear();
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Codes().empty());
  SendMessageA(list, WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 2);
  EXPECT_EQ(CellText(grid_, 1, 1), "B");
}

// A dropped list at most 100 pixels wide is widened once to its widest item
// with frames and scroll bar, at most to 100; a wider one is never resized.
TEST_F(GridEditorTest, DroppedListIsWidenedToItsItemsUpTo100Pixels) {
  bxrSetCellCellEditMode(grid_, 0, 0, 2);
  bxrSetCurrentCellIndex(grid_, 1, 0);
  bxrSetCurrentCellIndex(grid_, 0, 0);
  HWND combo = GetDlgItem(grid_, 1002);
  const int frames = 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
  // The width an item text needs in the combo's font.
  auto needs = [&](const std::string& s) {
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    return size.cx + frames;
  };
  std::string medium = "x";
  while (needs(medium) < 80) medium += "x";
  ASSERT_LT(needs(medium), 100);
  const std::string longer(60, 'W');
  ASSERT_GT(needs(longer), 100);

  struct Case {
    int cell_width;
    const std::string* item;
    int want;  // 0: the width the combo gave the list
  } cases[] = {{60, &medium, needs(medium)}, {60, &longer, 100}, {60, nullptr, 0},
               {130, &longer, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell_width);
    bxrSetRowWidth(grid_, 1, c.cell_width);
    bxrClearCellCellText(grid_, 0, 0);
    bxrAddCellCellText(grid_, 0, 0, "1");
    if (c.item) bxrAddCellCellText(grid_, 0, 0, c.item->c_str());
    bxrSetCurrentCellIndex(grid_, 1, 0);
    bxrSetCurrentCellIndex(grid_, 0, 0);
    ASSERT_TRUE(Shown(combo));
    // Painting the combo itself must not use up the sizing of the drop-down.
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HWND list = Drop(combo);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(Width(list), c.want ? c.want : Width(combo));
    CloseUp(combo);
  }
}

// The tool tip window that holds the grid's tool for a control, or null.
HWND TipOf(HWND control) {
  for (HWND w = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); w;
       w = FindWindowExA(nullptr, w, "tooltips_class32", nullptr)) {
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = control;
    ti.uId = 1;
    if (SendMessageA(w, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti))) return w;
  }
  return nullptr;
}

// The text a control's tip would show now (the tip asks its control).
std::string TipText(HWND tip, HWND control) {
  NMTTDISPINFOA info = {};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = 1;
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(control, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
  return info.lpszText ? info.lpszText : info.szText;
}

// The tip of a cell's value shows centred below the mouse; with the mouse on
// the drop button it lies over the top right corner of the dropped list, the
// up arrow of its scroll bar. It goes when the list drops and does not come
// back while the list is down; after the list closes it shows again.
TEST_F(GridEditorTest, ValueTipLeavesTheDroppedListUncovered) {
  for (int i = 0; i < 40; ++i) bxrAddCellCellText(grid_, 0, 0, std::to_string(i).c_str());
  bxrSetCellCellToolTipText(grid_, 0, 0, "value");
  ShowWindow(parent_.hwnd(), SW_SHOWNOACTIVATE);
  struct Case {
    int mode;
    int id;
  } cases[] = {{2, 1002}, {3, 1003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    bxrSetCellCellEditMode(grid_, 0, 0, c.mode);
    bxrSetCellCellText(grid_, 0, 0, "7");
    bxrSetCurrentCellIndex(grid_, 1, 0);
    bxrSetCurrentCellIndex(grid_, 0, 0);
    krtest::PumpMessages();
    HWND combo = GetDlgItem(grid_, c.id);
    // The tip is on the combo, or on the edit field of an editable one.
    HWND hover = c.id == 1003 ? InnerEdit(combo) : combo;
    // The tip's window comes with the first mouse move over its control.
    EXPECT_EQ(TipOf(hover), nullptr);
    // The mouse rests at the right end of the control, by the drop button.
    RECT client;
    GetClientRect(hover, &client);
    const POINT at = {client.right - 4, client.bottom / 2};
    POINT screen = at;
    ClientToScreen(hover, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(hover, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    HWND tip = TipOf(hover);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(krtest::WaitUntil([&] { return IsWindowVisible(tip) != 0; }, 5000));
    HWND list = Drop(combo);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsWindowVisible(list));
    RECT list_rect = {}, tip_rect = {}, common = {};
    GetWindowRect(list, &list_rect);
    GetWindowRect(tip, &tip_rect);
    krtest::PixelProbe(GetDesktopWindow()).SaveArtifact("grid_dropped_list_value_tip");
    EXPECT_FALSE(IsWindowVisible(tip) && IntersectRect(&common, &tip_rect, &list_rect))
        << tip_rect.left << "," << tip_rect.top << " over the list at " << list_rect.right;
    EXPECT_EQ(TipText(tip, hover), "");
    CloseUp(combo);
    EXPECT_EQ(TipText(tip, hover), "value");
    SendMessageA(tip, TTM_POP, 0, 0);
  }
}

// Owner-drawn items: framed texts with the selected one in the highlight
// colour; colour swatches in the entry's colour, a black entry as well, the
// entry numbered -1 only in type 6.
TEST_F(GridEditorTest, ListItemsAreDrawnByTheGrid) {
  bxrAddColorData(grid_, -1, "-1:none", RGB(0, 0, 255));
  bxrAddColorData(grid_, 1, "1:red", RGB(255, 0, 0));
  bxrAddColorData(grid_, 2, "2:black", RGB(0, 0, 0));
  bxrAddColorData(grid_, 3, "3:green", RGB(0, 255, 0));
  for (const char* t : {"A", "B", "C"}) bxrAddCellCellText(grid_, 0, 0, t);
  bxrSetRowWidth(grid_, 1, 160);
  struct Case {
    int type;
    const char* text;
    std::vector<COLORREF> fills;  // expected fill of every item, top down
  } cases[] = {
      {5, "B",
       {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNFACE)}},
      {2, "1", {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}},
      {6, "1", {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    bxrSetCellCellEditMode(grid_, 0, 0, 2);
    bxrSetCellCellSelListType(grid_, 0, 0, c.type);
    bxrSetCellCellText(grid_, 0, 0, c.text);
    bxrSetCurrentCellIndex(grid_, 1, 0);
    bxrSetCurrentCellIndex(grid_, 0, 0);
    HWND combo = GetDlgItem(grid_, 1002);
    HWND list = Drop(combo);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.fills.size()));
    krtest::PixelProbe probe(list);
    ASSERT_TRUE(probe.ok());
    probe.SaveArtifact("grid_list_type" + std::to_string(c.type));
    RECT window;
    GetWindowRect(list, &window);
    for (size_t i = 0; i < c.fills.size(); ++i) {
      RECT item = {};
      SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
      // A point inside the frame, right of the text.
      int x = item.right - window.left - 6, y = (item.top + item.bottom) / 2 - window.top;
      EXPECT_EQ(probe.at(x, y), c.fills[i]) << "item " << i;
    }
    CloseUp(combo);
  }
}

// A grid is made without its in-place editors; the first cell that needs
// one makes it (its kind, over the cell, in the editors' shared font), and
// the editor made then edits its cell as always: a value typed or chosen is
// written and reported, Enter moves on. A cell of another kind leaves the
// other editors unmade.
TEST_F(GridEditorTest, EditorsAreMadeWhenACellFirstNeedsThem) {
  HWND fresh = bxrCreateGrid(parent_.hwnd(), 1041);
  ASSERT_NE(fresh, nullptr);
  for (int id : {1001, 1002, 1003}) EXPECT_EQ(GetDlgItem(fresh, id), nullptr) << id;
  bxrDeleteGrid(fresh);
  for (int row = 0; row < 3; ++row) {
    bxrSetCellCellEditMode(grid_, 1, row, 0);
    bxrSetCellCellEditMode(grid_, 0, row, row + 1);  // box, list, editable combo
    for (const char* t : {"M6", "M8", "M10"}) bxrAddCellCellText(grid_, 0, row, t);
    bxrSetCellCellText(grid_, 0, row, "M8");
  }
  bxrSetCurrentCellIndex(grid_, 1, 0);
  for (int id : {1001, 1002, 1003}) EXPECT_EQ(GetDlgItem(grid_, id), nullptr) << id;

  struct Case {
    int row;
    int id;
    const char* cls;
    DWORD kind;  // the combo's kind within its style
  } cases[] = {{0, 1001, "Edit", 0}, {1, 1002, "ComboBox", CBS_DROPDOWNLIST},
               {2, 1003, "ComboBox", CBS_DROPDOWN}};
  HFONT font = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    bxrSetCurrentCellIndex(grid_, 0, c.row);
    HWND control = GetDlgItem(grid_, c.id);
    ASSERT_NE(control, nullptr);
    for (const Case& later : cases)
      if (later.row > c.row) {
        EXPECT_EQ(GetDlgItem(grid_, later.id), nullptr) << later.id;
      }
    char cls[32] = {};
    GetClassNameA(control, cls, sizeof cls);
    EXPECT_STREQ(cls, c.cls);
    EXPECT_TRUE(Shown(control));
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (c.id == 1001) {
      EXPECT_EQ(SendMessageA(control, EM_GETLIMITTEXT, 0, 0), 1024);
    } else {
      EXPECT_EQ(static_cast<DWORD>(style) & 3, c.kind);
      EXPECT_EQ(style & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS), CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
      EXPECT_EQ(SendMessageA(control, CB_GETCOUNT, 0, 0), 3);
      EXPECT_EQ(SendMessageA(control, CB_GETCURSEL, 0, 0), 1);
    }
    // Every editor has the one font the grid gives them.
    const HFONT f = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    EXPECT_NE(f, nullptr);
    if (font) {
      EXPECT_EQ(f, font);
    }
    font = f;

    parent_.clear();
    if (c.id == 1002) {
      HWND list = Drop(control);
      ASSERT_NE(list, nullptr);
      EXPECT_TRUE(IsWindowVisible(list));
      CloseUp(control);
      SendMessageA(control, CB_SETCURSEL, 2, 0);
      SendMessageA(grid_, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
      EXPECT_EQ(CellText(grid_, 0, c.row), "M10");
      EXPECT_EQ(Codes(), (std::vector<UINT>{2026, 2027}));
      // Arrow releases in the list move the cell (the list is subclassed).
      parent_.clear();
      SendMessageA(control, WM_KEYUP, VK_DOWN, 0);
      EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 1);
      continue;
    }
    HWND typing = c.id == 1003 ? InnerEdit(control) : control;
    ASSERT_NE(typing, nullptr);
    SendMessageA(typing, EM_SETSEL, 0, -1);
    SendMessageA(typing, WM_CHAR, '1', 0);
    SendMessageA(typing, WM_CHAR, '2', 0);
    EXPECT_EQ(CellText(grid_, 0, c.row), "12");
    EXPECT_EQ(Codes(), (std::vector<UINT>{2026, 2026}));
    // Enter released in the editor reaches the grid, which moves on.
    parent_.clear();
    SendMessageA(typing, WM_KEYUP, VK_RETURN, 0);
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().front(), 2027u);
  }
}

}  // namespace
