// The explorer file list beside an explorer tree, on folders made on the
// prefix's C: drive: the extension filter, the size column, sorting by size
// with folders first, double clicks on folders and files, and the callback
// for files selected by keyboard. A screenshot of the pair goes to the
// artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "explorer_fixture.h"
#include "kr_win_harness.h"

namespace {

using namespace explorertest;

// Collects every path the list hands to its file callback, in call order; the fixture clears it
// after registering Chosen, so each test starts empty.
std::vector<std::string> g_chosen;
void Chosen(HWND, char* path) { g_chosen.push_back(path); }

// The buffer starts zeroed, so a failed read, such as for an index of -1, comes back as an empty
// string.
std::string Cell(HWND list, int item, int column) {
  char text[MAX_PATH] = {};
  LVITEMA lv = {};
  lv.iSubItem = column;
  lv.pszText = text;
  lv.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
  return text;
}
// Reads the names in the list's current display order, which is what the sorting tests compare.
std::vector<std::string> Names(HWND list) {
  std::vector<std::string> names;
  const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) names.push_back(Cell(list, i, 0));
  return names;
}
// Gives -1 when no row has that exact name; it rereads every row on each call.
int IndexOf(HWND list, const std::string& name) {
  const std::vector<std::string> names = Names(list);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Each test gets fresh folders and a fresh host with both a tree and a list, so a folder opened
// from the list can reselect the tree.
class ExplorerList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folders_.ok());
    host_.tree = ExplorerTreeViewCreate(host_.hwnd(), 1001, 0);
    host_.list = ExplorerListViewCreate(host_.hwnd(), 1002);
    ASSERT_NE(host_.tree, nullptr);
    ASSERT_NE(host_.list, nullptr);
    MoveWindow(host_.tree, 0, 0, 220, 360, TRUE);
    MoveWindow(host_.list, 224, 0, 400, 360, TRUE);
    // The list's setters only work once ExplorerListViewCreate has attached the list data to the
    // host; the create test shows 0 and null without it.
    EXPECT_EQ(ExplorerListView_SetShowExtensionName(host_.hwnd(), ".dxf"), 4);
    EXPECT_NE(ExplorerListView_SetFolderlistViewProc(host_.hwnd(), Chosen), nullptr);
    g_chosen.clear();
    // Selecting dxf in the tree with the list handle passed fills the list with that folder's
    // content under the .dxf filter.
    SetFolderPathToExplorerTreeViewByIDL(host_.tree, host_.list, folders_("dxf").c_str());
    ASSERT_EQ(SelectedPath(host_.tree), folders_("dxf"));
  }
  // A header click names no item, hence -1; it goes through the host so ExplorerListViewNotify
  // sorts the list.
  void ClickColumn(int column) {
    NMLISTVIEW nm = {};
    nm.iItem = -1;
    nm.iSubItem = column;
    Notify(host_.hwnd(), host_.list, &nm.hdr, LVN_COLUMNCLICK);
  }
  // Declared before host_, so host_ is destroyed first: the list and tree data are freed and the
  // window destroyed before the folders are removed.
  Folders folders_;
  Host host_;
};

TEST(ExplorerListCreate, ColumnsAndSettersNeedTheListData) {
  Host host;
  HWND list = ExplorerListViewCreate(host.hwnd(), 7);
  ASSERT_NE(list, nullptr);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 4);
  const int widths[] = {200, 100, 200, 200};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0), widths[i]);
    LVCOLUMNA column = {};
    char title[64] = {};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    EXPECT_GT(std::strlen(title), 0u) << i;
    // "名前" (name) from the Japanese library.
    if (i == 0) {
      EXPECT_STREQ(title, "\x96\xBC\x91\x4F");
    }
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT) << i;
  }
  // A null extension is refused with 0, and so is any setter on a host without list data,
  // including this host once ExplorerListViewFreeData has released it.
  EXPECT_EQ(ExplorerListView_SetShowExtensionName(host.hwnd(), nullptr), 0);
  Host other;
  EXPECT_EQ(ExplorerListView_SetShowExtensionName(other.hwnd(), ".dxf"), 0);
  EXPECT_EQ(ExplorerListView_SetFolderlistViewProc(other.hwnd(), Chosen), nullptr);
  EXPECT_EQ(ExplorerListViewFreeData(host.hwnd()), 1);
  EXPECT_EQ(ExplorerListView_SetShowExtensionName(host.hwnd(), ".dxf"), 0);
}

TEST_F(ExplorerList, ListsFoldersAndMatchingFilesWithTheirSizes) {
  std::vector<std::string> names = Names(host_.list);
  std::sort(names.begin(), names.end());
  // The filter matches regardless of case, so PLATE.DXF is listed while plate.txt is not, and
  // folders show whatever the filter.
  EXPECT_EQ(names, (std::vector<std::string>{"PLATE.DXF", "big.dxf", "small.dxf", "sub1", "sub2"}));
  // Sizes round up to whole kilobytes: 1025 bytes is just over 1024 and shows 2KB, 3000 bytes
  // shows 3KB, and 0 bytes stays 0KB.
  EXPECT_EQ(Cell(host_.list, IndexOf(host_.list, "PLATE.DXF"), 1), "2KB");
  EXPECT_EQ(Cell(host_.list, IndexOf(host_.list, "small.dxf"), 1), "0KB");
  EXPECT_EQ(Cell(host_.list, IndexOf(host_.list, "big.dxf"), 1), "3KB");
  EXPECT_EQ(Cell(host_.list, IndexOf(host_.list, "sub1"), 1), "");
  EXPECT_FALSE(Cell(host_.list, IndexOf(host_.list, "big.dxf"), 3).empty());
  EXPECT_TRUE(g_chosen.empty());
  krtest::PumpMessages();
  krtest::PixelProbe(host_.hwnd()).SaveArtifact("explorer_tree_and_list");
}

// The first click sorts ascending (0, 1025 and 3000 bytes) and the second descending, with the
// folders kept ahead of the files both times.
TEST_F(ExplorerList, SizeSortsUpThenDownWithFoldersFirst) {
  ClickColumn(1);
  std::vector<std::string> names = Names(host_.list);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
            (std::vector<std::string>{"small.dxf", "PLATE.DXF", "big.dxf"}));
  EXPECT_EQ(names[0].rfind("sub", 0), 0u);
  EXPECT_EQ(names[1].rfind("sub", 0), 0u);
  ClickColumn(1);
  names = Names(host_.list);
  EXPECT_EQ(names, (std::vector<std::string>{"sub2", "sub1", "big.dxf", "PLATE.DXF", "small.dxf"}));
  // Date ascending lists the newest first.
  FILETIME old_time = {0x10000000, 0x01C00000};
  HANDLE h = CreateFileA(folders_("dxf\\big.dxf").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFileTime(h, nullptr, nullptr, &old_time);
  CloseHandle(h);
  // The shell's item IDs carry the find data of their enumeration.
  SetFolderPathToExplorerTreeViewByIDL(host_.tree, host_.list, folders_("dxf").c_str());
  // A single click on column 3 sorts by date ascending, which puts the oldest file, big.dxf, last.
  ClickColumn(3);
  names = Names(host_.list);
  EXPECT_EQ(names.back(), "big.dxf");
}

TEST_F(ExplorerList, DoubleClicksOpenFoldersAndChooseFiles) {
  // A file: the callback once, with the full path.
  int file = IndexOf(host_.list, "PLATE.DXF");
  // The notification carries a zeroed NMITEMACTIVATE, so the test relies on the selection mark to
  // tell the handler which row was activated.
  SendMessageA(host_.list, LVM_SETSELECTIONMARK, 0, file);
  NMITEMACTIVATE act = {};
  Notify(host_.hwnd(), host_.list, &act.hdr, NM_DBLCLK);
  EXPECT_EQ(g_chosen, std::vector<std::string>{folders_("dxf\\PLATE.DXF")});
  // A folder: selected in the tree, its content in the list.
  g_chosen.clear();
  SendMessageA(host_.list, LVM_SETSELECTIONMARK, 0, IndexOf(host_.list, "sub1"));
  // Notify rewrites the header fields, so the same structure can be sent again.
  Notify(host_.hwnd(), host_.list, &act.hdr, NM_DBLCLK);
  EXPECT_EQ(SelectedPath(host_.tree), folders_("dxf\\sub1"));
  EXPECT_EQ(Names(host_.list), std::vector<std::string>{"inner.dxf"});
  EXPECT_TRUE(g_chosen.empty());
}

TEST_F(ExplorerList, KeyboardSelectionHandsEachNewlySelectedFile) {
  ClickColumn(1);  // sub1, sub2, small.dxf, PLATE.DXF, big.dxf (or the folders swapped)
  SetFocus(host_.list);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // Row 1 is one of the two folders after the size sort, so the three Down keys that follow step
  // onto each of the three files in turn.
  SendMessageA(host_.list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  EXPECT_TRUE(g_chosen.empty());  // a folder never reaches the callback
  for (int i = 0; i < 3; ++i) {
    // Keys go straight to the list control, whose selection changes reach the host as
    // notifications and are forwarded to the list's handler.
    SendMessageA(host_.list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(host_.list, WM_KEYUP, VK_DOWN, 0);
  }
  EXPECT_EQ(g_chosen, (std::vector<std::string>{folders_("dxf\\small.dxf"), folders_("dxf\\PLATE.DXF"),
                                                folders_("dxf\\big.dxf")}));
}

}  // namespace
