// The exported interface under Wine, through the DLL: whole-grid and
// body-relative accessors reach the same cells, counts and rectangles, the
// selection lists, item data with the owner's callback across the module
// boundary, the plain line and position functions (silent) beside the
// commands (with their notifications in order), focus and subclassing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

using gridtest::GridWindowTest;

std::string Text(HWND grid, int col, int row) {
  char buf[1024] = {};
  bxrGetCellText(grid, col, row, buf);
  return buf;
}

class GridExportTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    // 3 body lines x 3 body positions, one header line and one header cell.
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041), 1);
    Resize(500, 300);
    parent_.clear();
  }
};

// Every whole-grid setter and its body-relative twin address the same cell:
// W (2, 3) is B (1, 2); W (0, 0) is the corner, B (0, 0) the first body cell.
TEST_F(GridExportTest, WholeGridAndBodyRelativeTwinsMeet) {
  struct Pair {
    const char* name;
    int (*set_w)(HWND, int, int, int);
    int (*get_w)(HWND, int, int);
    int (*set_b)(HWND, int, int, int);
    int (*get_b)(HWND, int, int);
  };
  const Pair pairs[] = {
      {"edit mode", bxrSetCellEditMode, bxrGetCellEditMode, bxrSetCellCellEditMode,
       bxrGetCellCellEditMode},
      {"list type", bxrSetCellSelListType, bxrGetCellSelListType, bxrSetCellCellSelListType,
       bxrGetCellCellSelListType},
      {"text colour",
       [](HWND g, int c, int r, int v) { return bxrSetCellTextColor(g, c, r, v); },
       [](HWND g, int c, int r) { return static_cast<int>(bxrGetCellTextColor(g, c, r)); },
       [](HWND g, int c, int r, int v) { return bxrSetCellCellTextColor(g, c, r, v); },
       [](HWND g, int c, int r) { return static_cast<int>(bxrGetCellCellTextColor(g, c, r)); }},
      {"background",
       [](HWND g, int c, int r, int v) { return bxrSetCellBGColor(g, c, r, v); },
       [](HWND g, int c, int r) { return static_cast<int>(bxrGetCellBGColor(g, c, r)); },
       [](HWND g, int c, int r, int v) { return bxrSetCellCellBGColor(g, c, r, v); },
       [](HWND g, int c, int r) { return static_cast<int>(bxrGetCellCellBGColor(g, c, r)); }},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    const int corner = p.get_w(grid_, 0, 0);
    EXPECT_EQ(p.set_w(grid_, 2, 3, 0x123456), 1);
    EXPECT_EQ(p.get_b(grid_, 1, 2), 0x123456);
    EXPECT_EQ(p.set_b(grid_, 0, 0, 0x654321), 1);
    EXPECT_EQ(p.get_w(grid_, 1, 1), 0x654321);
    EXPECT_EQ(p.get_w(grid_, 0, 0), corner);
    // Indexes that find no cell: 0 and no effect.
    EXPECT_EQ(p.set_w(grid_, 4, 0, 7), 0);
    EXPECT_EQ(p.set_b(grid_, 0, 3, 7), 0);
    EXPECT_EQ(p.set_b(grid_, -1, 0, 7), 0);
    EXPECT_EQ(p.get_b(grid_, 3, 0), 0);
    EXPECT_EQ(p.set_w(parent_.hwnd(), 1, 1, 7), 0);
  }
  EXPECT_EQ(bxrSetCellSubCellStatus(grid_, 3, 3, 5), 1);
  EXPECT_EQ(bxrGetCellSubCellStatus(grid_, 3, 3), 5);

  // Texts and number texts ("%f", "%d").
  struct TextCase {
    int (*set)(HWND);
    int col, row;  // whole-grid cell it lands in
    const char* want;
  } texts[] = {
      {[](HWND g) { return bxrSetCellTextByDouble(g, 0, 1, 1.5); }, 0, 1, "1.500000"},
      {[](HWND g) { return bxrSetCellTextByInt(g, 1, 0, -42); }, 1, 0, "-42"},
      {[](HWND g) { return bxrSetCellCellTextByDouble(g, 0, 0, -0.25); }, 1, 1, "-0.250000"},
      {[](HWND g) { return bxrSetCellCellTextByInt(g, 2, 2, 7); }, 3, 3, "7"},
      {[](HWND g) { return bxrSetCellText(g, 0, 0, "corner"); }, 0, 0, "corner"},
  };
  for (const TextCase& t : texts) {
    EXPECT_EQ(t.set(grid_), 1);
    EXPECT_EQ(Text(grid_, t.col, t.row), t.want);
  }
  char buf[1024];
  bxrGetCellCellText(grid_, 0, 0, buf);
  EXPECT_STREQ(buf, "-0.250000");
  EXPECT_EQ(bxrGetCellText(grid_, 1, 1, nullptr), 0);
  EXPECT_EQ(bxrSetCellText(grid_, 1, 1, nullptr), 0);
  EXPECT_EQ(bxrSetCellToolTipText(grid_, 1, 1, nullptr), 0);
  EXPECT_EQ(bxrSetCellCellToolTipText(grid_, 0, 0, "tip"), 1);
  // A text over 1023 characters is cut to 1023.
  std::string longer(3000, 'a');
  EXPECT_EQ(bxrSetCellText(grid_, 1, 2, longer.c_str()), 1);
  EXPECT_EQ(Text(grid_, 1, 2), std::string(1023, 'a'));
  // None of this tells the parent anything.
  EXPECT_TRUE(Codes().empty());
}

TEST_F(GridExportTest, CountsSizesAndRectangles) {
  ASSERT_EQ(bxrSetNewGridWithIndex(grid_, 0, 5, 3, 1, 1, 1041), 1);
  struct Count {
    int (*f)(HWND);
    int want;
  } counts[] = {{bxrGetFixColCount, 2}, {bxrGetFixRowCount, 2}, {bxrGetFixColStatus, 1},
                {bxrGetFixRowStatus, 1}, {bxrGetColCount, 7},     {bxrGetRowCount, 5},
                {bxrGetCellColCount, 5}, {bxrGetCellRowCount, 3}};
  for (const Count& c : counts) {
    EXPECT_EQ(c.f(grid_), c.want);
    EXPECT_EQ(c.f(parent_.hwnd()), 0);
  }
  EXPECT_EQ(Text(grid_, 2, 0), "1");  // line numbers
  EXPECT_EQ(Text(grid_, 0, 4), "3");  // position numbers
  const int lh = bxrGetRowHeight(grid_, 0);
  EXPECT_EQ(bxrSetRowWidth(grid_, 0, 30), 7);
  EXPECT_EQ(bxrGetRowWidth(grid_, 0), 30);
  RECT client;
  GetClientRect(grid_, &client);
  EXPECT_EQ(bxrGetGridWidth(grid_), client.right);
  EXPECT_EQ(bxrGetGridHeight(grid_), client.bottom);
  RECT v = {}, h = {}, range = {};
  ASSERT_EQ(bxrGetVCellsRect(grid_, &v), 1);
  EXPECT_EQ(v.top, 2 * lh);
  EXPECT_EQ(v.bottom, client.bottom);
  ASSERT_EQ(bxrGetHCellsRect(grid_, &h), 1);
  EXPECT_EQ(h.left, 30 + 80);
  ASSERT_EQ(bxrGetGridCellsRange(grid_, 1, 99, &range), 1);  // position clamped
  EXPECT_EQ(range.left, 110);
  EXPECT_EQ(range.top, 2 * lh);
  EXPECT_EQ(range.right, 110 + 3 * 80);
  EXPECT_EQ(range.bottom, 4 * lh);
  EXPECT_EQ(bxrGetVCellsRect(grid_, nullptr), 0);
}

TEST_F(GridExportTest, SelectionListsAndCommandTexts) {
  EXPECT_EQ(bxrAddLineTypeData(grid_, "0:solid"), 0);  // 0 although added
  EXPECT_EQ(bxrAddLineTypeData(grid_, "-1:none"), 0);
  EXPECT_EQ(bxrAddCommandData(grid_, "12:circle"), 0);
  EXPECT_EQ(bxrAddCommandData(grid_, "3:line"), 0);
  EXPECT_EQ(bxrAddOptionData(grid_, "opt"), 0);
  EXPECT_EQ(bxrAddColorData(grid_, 4, nullptr, RGB(1, 2, 3)), 1);
  char buf[16];
  EXPECT_EQ(bxrGetCommandText(grid_, buf, sizeof buf, 3), 6);
  EXPECT_STREQ(buf, "3:line");
  EXPECT_EQ(bxrGetCommandText(grid_, buf, 5, 12), 4);  // cut to the buffer
  EXPECT_STREQ(buf, "12:c");
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(bxrGetCommandText(grid_, buf, sizeof buf, 9), 0);
  for (char c : buf) EXPECT_EQ(c, 0);  // left cleared
  EXPECT_EQ(bxrGetCommandText(grid_, nullptr, 16, 3), 0);
  // The lists fill a drop-down list by type.
  struct ListCase {
    int type;
    int items;
  } lists[] = {{1, 2}, {3, 1}, {7, 2}, {4, 1}, {2, 1}, {6, 1}, {9, 0}};
  bxrSetCellCellEditMode(grid_, 0, 0, 2);
  for (const ListCase& l : lists) {
    SCOPED_TRACE(l.type);
    bxrSetCellCellSelListType(grid_, 0, 0, l.type);
    bxrSetCurrentCellIndex(grid_, 0, 0);
    EXPECT_EQ(SendDlgItemMessageA(grid_, 1002, CB_GETCOUNT, 0, 0), l.items);
  }
  // The swatch of colour entry 4, named "4" by default, is found by 4.
  bxrSetCellCellSelListType(grid_, 0, 0, 2);
  bxrSetCellCellText(grid_, 0, 0, "4");
  bxrSetCurrentCellIndex(grid_, 0, 0);
  EXPECT_EQ(SendDlgItemMessageA(grid_, 1002, CB_GETCURSEL, 0, 0), 0);
  // A rebuild forgets every list.
  bxrSetNewGrid(grid_, 0, 1, 1, 1, 1, 0, 0, 1041);
  EXPECT_EQ(bxrGetCommandText(grid_, buf, sizeof buf, 3), 0);
}

struct CallbackLog {
  std::vector<int> codes;
};
CallbackLog* g_log = nullptr;
int __cdecl Owner(int code, void* data, int size, const void* source, int source_size) {
  if (g_log) g_log->codes.push_back(code);
  if (code == 1 && size == source_size) std::memcpy(data, source, static_cast<size_t>(size));
  return 0;
}

// Item data crosses the module boundary: the grid keeps its own copy and
// calls the owner's callback (cdecl) for copies and releases.
TEST_F(GridExportTest, ItemDataWithTheOwnersCallback) {
  CallbackLog log;
  g_log = &log;
  const int value[2] = {11, 22};
  EXPECT_EQ(bxrSetCellItemData(grid_, 1, 1, value, sizeof value, Owner), 1);
  EXPECT_EQ(bxrGetCellItemDataSize(grid_, 1, 1), static_cast<int>(sizeof value));
  int* copy = static_cast<int*>(bxrGetCellpItemData(grid_, 1, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, value);
  EXPECT_EQ(copy[1], 22);
  EXPECT_TRUE(log.codes.empty());  // storing does not call the owner
  EXPECT_EQ(bxrSetCellItemData(grid_, 1, 1, nullptr, 4, Owner), 0);
  EXPECT_EQ(bxrSetCellItemData(grid_, 1, 1, value, 0, Owner), 0);
  EXPECT_EQ(bxrGridCellCopy(grid_, 1, 1, 2, 2), 1);
  EXPECT_EQ(log.codes, std::vector<int>{1});
  EXPECT_EQ(static_cast<int*>(bxrGetCellpItemData(grid_, 2, 2))[0], 11);
  EXPECT_EQ(bxrFreeCellItemData(grid_, 1, 1), 0);
  EXPECT_EQ(log.codes, (std::vector<int>{1, 2}));
  EXPECT_EQ(bxrGetCellpItemData(grid_, 1, 1), nullptr);
  EXPECT_EQ(bxrGetCellItemDataSize(grid_, 1, 1), 0);
  EXPECT_EQ(bxrGridCellCopy(grid_, 1, 1, 9, 9), 0);
  // Deleting the line that holds the copy releases it.
  EXPECT_EQ(bxrDelGridColLine(grid_, 1), 1);
  EXPECT_EQ(log.codes, (std::vector<int>{1, 2, 2}));
  g_log = nullptr;
  EXPECT_TRUE(Codes().empty());
}

// The plain functions change the model silently; the commands notify, in
// the order the parent relies on.
TEST_F(GridExportTest, PlainFunctionsAreSilentCommandsNotify) {
  struct Case {
    const char* name;
    int (*call)(HWND);
    int result;
    int lines, positions;           // body counts afterwards (from 3 x 3)
    std::vector<UINT> codes;
  } cases[] = {
      {"insert line", [](HWND g) { return bxrInsertGridColLine(g, 1); }, 1, 4, 3, {}},
      {"insert line past the end", [](HWND g) { return bxrInsertGridColLine(g, 3); }, 0, 3, 3,
       {}},
      {"append line", [](HWND g) { return bxrAddLastGridColLine(g); }, 1, 4, 3, {}},
      {"delete line", [](HWND g) { return bxrDelGridColLine(g, 0); }, 1, 2, 3, {}},
      {"insert position", [](HWND g) { return bxrInsertGridRowLine(g, 0); }, 1, 3, 4, {}},
      {"delete position", [](HWND g) { return bxrDelGridRowLine(g, 2); }, 1, 3, 2, {}},
      {"line insert command", [](HWND g) { return bxrGridColInsertCmd(g, 0); }, 1, 4, 3,
       {2026}},
      {"line insert command after", [](HWND g) { return bxrGridColInsertCmd(g, 1); }, 1, 4, 3,
       {2025, 2026}},
      {"position insert command", [](HWND g) { return bxrGridRowInsertCmd(g, 0, 0); }, 1, 3, 4,
       {2026}},
      {"position insert command after", [](HWND g) { return bxrGridRowInsertCmd(g, 1, 0); }, 1,
       3, 4, {2025, 2026}},
      {"line delete command", [](HWND g) { return bxrGridColDelCmd(g); }, 1, 2, 3, {2026}},
      {"line delete by index", [](HWND g) { return bxrGridColDelCmdByColIndex(g, 2); }, 1, 2, 3,
       {2026}},
      {"position delete command", [](HWND g) { return bxrGridRowDelCmd(g); }, 1, 3, 2, {2026}},
      {"position delete by index", [](HWND g) { return bxrGridRowDelCmdByRowIndex(g, 2); }, 1, 3,
       2, {2026}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041), 1);
    bxrSetCurrentCellIndex(grid_, 1, 1);
    parent_.clear();
    EXPECT_EQ(c.call(grid_), c.result);
    EXPECT_EQ(bxrGetCellColCount(grid_), c.lines);
    EXPECT_EQ(bxrGetCellRowCount(grid_), c.positions);
    EXPECT_EQ(Codes(), c.codes);
  }
  // The line command after the current line: the current cell moves down
  // first, and the new line takes the modes of the line above it.
  ASSERT_EQ(bxrSetNewGrid(grid_, 0, 3, 3, 1, 1, 0, 0, 1041), 1);
  bxrSetColCellsEditMode(grid_, 2, 3);
  EXPECT_EQ(bxrGetCellEditMode(grid_, 2, 0), 0);  // the header cell keeps its mode
  bxrSetCurrentCellIndex(grid_, 1, 0);
  parent_.clear();
  bxrGridColInsertCmd(grid_, 1);
  EXPECT_EQ(LastLParam(2025), (0 << 16) | 1);
  EXPECT_EQ(bxrGetCurrentCellColIndex(grid_), 2);
  EXPECT_EQ(bxrGetCellCellEditMode(grid_, 2, 1), 3);
  EXPECT_EQ(bxrGetCellCellEditMode(grid_, 3, 1), 0);  // the old line 2, moved down
  // The position command with mode bits: OR-ed in below the header line.
  bxrSetRowCellsEditMode(grid_, 2, 2);
  EXPECT_EQ(bxrGetCellEditMode(grid_, 0, 2), 0);
  bxrSetCurrentCellIndex(grid_, 0, 1);
  bxrGridRowInsertCmd(grid_, 1, 1);
  EXPECT_EQ(bxrGetCurrentCellRowIndex(grid_), 2);
  EXPECT_EQ(bxrGetCellCellEditMode(grid_, 0, 2), 3);
  EXPECT_EQ(bxrGetCellEditMode(grid_, 0, 3), 0);
}

// The editors: a cell scrolled under the top header gets none and the focus
// holder keeps the focus; with the no-focus flag the focus never moves; the
// edit box grows past its cell with its text.
TEST_F(GridExportTest, EditorPlacementAndFocus) {
  ASSERT_EQ(bxrSetNewGrid(grid_, 0, 12, 2, 1, 1, 0, 0, 1041), 1);
  const int lh = bxrGetRowHeight(grid_, 0);
  Resize(400, lh * 6);
  for (int l = 0; l < 12; ++l) bxrSetCellCellEditMode(grid_, l, 0, 1);
  HWND holder = GetDlgItem(grid_, 1004);
  auto shown = [](HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; };
  bxrSetCurrentCellIndex(grid_, 0, 0);
  HWND edit = GetDlgItem(grid_, 1001);  // made for the first cell that edits
  EXPECT_TRUE(shown(edit));
  EXPECT_EQ(GetFocus(), edit);
  bxrSetGridScrollBarPos(grid_, WM_VSCROLL, 2);
  ASSERT_EQ(bxrGetGridScrollBarPos(grid_, SB_VERT), 2);
  EXPECT_FALSE(shown(edit));
  EXPECT_EQ(GetFocus(), holder);
  EXPECT_EQ(bxrSetGridFocus(grid_, 0), holder);  // the previous focus
  EXPECT_EQ(GetFocus(), holder);

  // Growing with the text.
  bxrSetCurrentCellIndex(grid_, 3, 0);
  ASSERT_TRUE(shown(edit));
  RECT before;
  GetWindowRect(edit, &before);
  EXPECT_LE(before.right - before.left, 80);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  for (int i = 0; i < 40; ++i) SendMessageA(edit, WM_CHAR, 'W', 0);
  RECT after;
  GetWindowRect(edit, &after);
  EXPECT_GT(after.right - after.left, 80);

  // No-focus flag: placing editors leaves the focus where it is.
  SetFocus(parent_.hwnd());
  ASSERT_EQ(GetFocus(), parent_.hwnd());
  EXPECT_EQ(bxrSetGridSetFocusStaus(grid_, 1), 1);
  EXPECT_EQ(bxrGetGridSetFocusStaus(grid_), 1);
  bxrSetCurrentCellIndex(grid_, 4, 0);
  EXPECT_TRUE(shown(edit));
  EXPECT_EQ(GetFocus(), parent_.hwnd());
  EXPECT_EQ(bxrSetGridFocus(grid_, 1), nullptr);
  EXPECT_EQ(GetFocus(), parent_.hwnd());
  EXPECT_EQ(bxrSetGridFocus(grid_, 0), parent_.hwnd());
  EXPECT_EQ(GetFocus(), edit);
}

// Without the subclassing the editors' key releases no longer reach the
// grid; loading it again restores them.
TEST_F(GridExportTest, SubclassingCanBeRemovedAndRestored) {
  EXPECT_EQ(bxrUnLoadSubClassForGirdTooltip(nullptr), 0);
  EXPECT_EQ(bxrLoadSubClassForGirdTooltip(nullptr), 0);
  EXPECT_EQ(bxrUnLoadSubClassForGirdTooltip(grid_), 1);
  KeyUp(1004, VK_RETURN);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(bxrLoadSubClassForGirdTooltip(grid_), 1);
  KeyUp(1004, VK_RETURN);
  EXPECT_EQ(Codes(), (std::vector<UINT>{2027, 2025}));
  // Destroying the grid after a second load removes everything once.
  EXPECT_EQ(bxrLoadSubClassForGirdTooltip(grid_), 1);
  EXPECT_TRUE(bxrDeleteGrid(grid_));
  EXPECT_FALSE(IsWindow(grid_));
}

}  // namespace
