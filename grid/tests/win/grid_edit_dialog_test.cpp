// The edit-data dialog under Wine, driven inside the modal loop: the list
// actions (add by button and by Enter in the edit, delete, replace, move up
// and down, remove all, sort), the arrow keys released in the edit, the
// button states, and what OK and cancel write back into the cell.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

using gridtest::GridWindowTest;
using Items = std::vector<std::string>;

enum {
  kEdit = 16385, kAdd = 16388, kDelete = 16389, kUp = 16390, kDown = 16391, kOk = 16392,
  kCancel = 16393, kTypable = 16394, kRemoveAll = 16395, kSort = 16396, kReplace = 16397,
  kList = 16398,
};

void Press(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
void Type(HWND dlg, const char* text) { SetDlgItemTextA(dlg, kEdit, text); }
// Releases a key in the edit, which has the keyboard focus as it would when
// the key was pressed there.
void KeyUpInEdit(HWND dlg, WPARAM key) {
  HWND edit = GetDlgItem(dlg, kEdit);
  if (GetFocus() != edit) SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  SendMessageA(edit, WM_KEYUP, key, 0);
}
// Selects an item as a click in the list does.
void Pick(HWND dlg, int i) {
  SendDlgItemMessageA(dlg, kList, LB_SETCURSEL, i, 0);
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dlg, kList)));
}
int Sel(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, kList, LB_GETCURSEL, 0, 0)); }
std::string EditText(HWND dlg) { return krtest::DialogDriver::Text(dlg, kEdit); }
Items ListItems(HWND dlg) {
  Items out;
  int n = static_cast<int>(SendDlgItemMessageA(dlg, kList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[1024] = {};
    SendDlgItemMessageA(dlg, kList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}
bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }

struct Case {
  const char* name;
  int mode;              // the cell's edit mode before
  Items list;            // its list texts before
  const char* text;      // its text before
  std::function<void(HWND)> script;  // runs in the dialog, checks what it sees
  int close;             // kOk or kCancel
  int result;
  Items want_list;
  const char* want_text;
  int want_mode;
};

class GridEditDataTest : public GridWindowTest {
 protected:
  Items CellList() {
    Items out;
    char buf[1024];
    if (bxrCellMoveListTextFirst(grid_, 1, 1)) {
      do {
        if (bxrCellGetCurListText(grid_, 1, 1, buf)) out.push_back(buf);
      } while (bxrCellMoveListTextNext(grid_, 1, 1));
    }
    return out;
  }
};

TEST_F(GridEditDataTest, ActionsAndWriteBack) {
  const Case cases[] = {
      {"mode 1 opens ticked; two items give mode 3", 1, {}, "old",
       [](HWND d) {
         EXPECT_EQ(IsDlgButtonChecked(d, kTypable), BST_CHECKED);
         EXPECT_EQ(EditText(d), "old");
         Type(d, "x");
         Press(d, kAdd);
         Type(d, "y");
         Press(d, kAdd);
         EXPECT_EQ(Sel(d), 1);
       },
       kOk, 1, {"x", "y"}, "y", 3},
      {"mode 2 opens clear; removing all gives mode 0", 2, {"a", "b"}, "a",
       [](HWND d) {
         EXPECT_EQ(IsDlgButtonChecked(d, kTypable), BST_UNCHECKED);
         EXPECT_EQ(ListItems(d), (Items{"a", "b"}));
         Press(d, kRemoveAll);
         EXPECT_TRUE(ListItems(d).empty());
       },
       kOk, 1, {}, "a", 0},
      {"ticked without items gives mode 1", 2, {"a"}, "a",
       [](HWND d) {
         CheckDlgButton(d, kTypable, BST_CHECKED);
         Press(d, kRemoveAll);
       },
       kOk, 1, {}, "a", 1},
      {"an empty edit keeps the cell text", 3, {"a"}, "keep",
       [](HWND d) { Type(d, ""); },
       kOk, 1, {"a"}, "keep", 3},
      {"Enter in the edit adds the text last and selects it; empty adds nothing", 2, {"a"}, "",
       [](HWND d) {
         Type(d, "b");
         KeyUpInEdit(d, VK_RETURN);
         EXPECT_EQ(ListItems(d), (Items{"a", "b"}));
         EXPECT_EQ(Sel(d), 1);
         Type(d, "");
         KeyUpInEdit(d, VK_RETURN);
         EXPECT_EQ(ListItems(d).size(), 2u);
         EXPECT_FALSE(Enabled(d, kAdd));
       },
       kOk, 1, {"a", "b"}, "", 2},
      {"arrows in the edit walk the list and stop at its ends", 2, {"a", "b", "c"}, "",
       [](HWND d) {
         EXPECT_EQ(Sel(d), -1);
         KeyUpInEdit(d, VK_DOWN);
         EXPECT_EQ(Sel(d), 0);
         EXPECT_EQ(EditText(d), "a");
         KeyUpInEdit(d, VK_UP);  // at the first: nothing
         EXPECT_EQ(Sel(d), 0);
         for (int i = 0; i < 3; ++i) KeyUpInEdit(d, VK_DOWN);
         EXPECT_EQ(Sel(d), 2);  // the last stays selected
         EXPECT_EQ(EditText(d), "c");
         KeyUpInEdit(d, VK_UP);
         EXPECT_EQ(Sel(d), 1);
         EXPECT_EQ(EditText(d), "b");
       },
       kOk, 1, {"a", "b", "c"}, "b", 2},
      {"up and down move the selected item and keep it selected", 2, {"x", "y", "z"}, "",
       [](HWND d) {
         Pick(d, 2);
         EXPECT_EQ(EditText(d), "z");
         EXPECT_TRUE(Enabled(d, kUp));
         EXPECT_FALSE(Enabled(d, kDown));
         Press(d, kUp);
         EXPECT_EQ(ListItems(d), (Items{"x", "z", "y"}));
         EXPECT_EQ(Sel(d), 1);
         Press(d, kUp);
         EXPECT_EQ(ListItems(d), (Items{"z", "x", "y"}));
         EXPECT_EQ(Sel(d), 0);
         EXPECT_FALSE(Enabled(d, kUp));
         Press(d, kUp);  // at the top: nothing
         EXPECT_EQ(ListItems(d), (Items{"z", "x", "y"}));
         Press(d, kDown);
         Press(d, kDown);
         EXPECT_EQ(ListItems(d), (Items{"x", "y", "z"}));
         EXPECT_EQ(Sel(d), 2);
       },
       kOk, 1, {"x", "y", "z"}, "z", 2},
      {"sorting B, a, C with the text c selects C", 2, {"B", "a", "C"}, "c",
       [](HWND d) {
         EXPECT_TRUE(Enabled(d, kSort));
         Press(d, kSort);
         EXPECT_EQ(ListItems(d), (Items{"a", "B", "C"}));
         EXPECT_EQ(Sel(d), 2);
         EXPECT_EQ(EditText(d), "C");
       },
       kOk, 1, {"a", "B", "C"}, "C", 2},
      {"sorting with a text that equals no item selects the first", 2, {"b", "a"}, "zz",
       [](HWND d) {
         Press(d, kSort);
         EXPECT_EQ(Sel(d), 0);
       },
       kOk, 1, {"a", "b"}, "a", 2},
      {"replace and delete work on the selected item", 2, {"x", "y", "z"}, "",
       [](HWND d) {
         EXPECT_FALSE(Enabled(d, kReplace));
         Pick(d, 1);
         Type(d, "Q");
         Press(d, kReplace);
         EXPECT_EQ(ListItems(d), (Items{"x", "Q", "z"}));
         EXPECT_EQ(Sel(d), 1);
         Pick(d, 2);
         Press(d, kDelete);  // the last: the new last is selected
         EXPECT_EQ(ListItems(d), (Items{"x", "Q"}));
         EXPECT_EQ(Sel(d), 1);
         Pick(d, 0);
         Press(d, kDelete);
         EXPECT_EQ(ListItems(d), (Items{"Q"}));
         EXPECT_EQ(Sel(d), 0);
       },
       kOk, 1, {"Q"}, "Q", 2},
      {"cancel changes nothing", 1, {"a"}, "old",
       [](HWND d) {
         Type(d, "new");
         Press(d, kAdd);
         CheckDlgButton(d, kTypable, BST_UNCHECKED);
       },
       kCancel, 0, {"a"}, "old", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(bxrSetNewGrid(grid_, 0, 1, 1, 1, 1, 0, 0, 1041), 1);
    bxrSetCellEditMode(grid_, 1, 1, c.mode);
    for (const std::string& s : c.list) bxrAddCellText(grid_, 1, 1, s.c_str());
    bxrSetCellText(grid_, 1, 1, c.text);
    parent_.clear();
    krtest::DialogDriver driver([&](HWND dlg) {
      c.script(dlg);
      krtest::DialogDriver::Click(dlg, c.close);
    });
    EXPECT_EQ(bxrCreateEditDataDialog(grid_, 1, 1), c.result);
    EXPECT_EQ(driver.seen(), 1);
    EXPECT_EQ(CellList(), c.want_list);
    char buf[1024];
    bxrGetCellText(grid_, 1, 1, buf);
    EXPECT_STREQ(buf, c.want_text);
    EXPECT_EQ(bxrGetCellEditMode(grid_, 1, 1), c.want_mode);
    // The caller repaints and reacts: the dialog tells the parent nothing.
    EXPECT_TRUE(Codes().empty());
  }
}

// One dialog at a time; a window that is not a grid gets none.
TEST_F(GridEditDataTest, SecondDialogAndForeignWindowsAreRefused) {
  INT_PTR nested = -5;
  krtest::DialogDriver driver([&](HWND dlg) {
    nested = bxrCreateEditDataDialog(grid_, 1, 1);
    krtest::DialogDriver::Click(dlg, kCancel);
  });
  EXPECT_EQ(bxrCreateEditDataDialog(grid_, 1, 1), 0);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_EQ(bxrCreateEditDataDialog(parent_.hwnd(), 1, 1), 0);
  EXPECT_EQ(bxrCreateEditDataDialog(nullptr, 1, 1), 0);
  EXPECT_EQ(driver.seen(), 1);
  // After the first has ended, the next one opens again.
  EXPECT_EQ(bxrCreateEditDataDialog(grid_, 1, 1), 0);
  EXPECT_EQ(driver.seen(), 2);
}

}  // namespace
