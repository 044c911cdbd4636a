// The catalog author's path on the application folder run.sh makes: the ISO
// 4017 bolt copied from the bundled catalog, the user database switched on
// and the bolt pasted there (the parts data editor edits only catalogs of
// the user's own), the parts data editor opened on it, the M10 width across
// flats changed and saved, and the browser showing the changed value once
// the editor is closed. Screenshots of each stage go to the artifacts folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "journey_fixture.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

namespace {

using journey::BoltJourney;
using journey::kM10Row;
using journey::kWait;

constexpr char kEditorClass[] = "bxrkrEditDataWinClass";
constexpr int kEditorSave = 40002, kEditorClose = 40001;
constexpr int kSCell = 2;      // d, P, s, ... (the rows' names stand left of them)

TEST_F(BoltJourney, CopiedToTheUserDatabaseEditedAndShownChanged) {
  const HWND main = main_;
  const HWND tree = tree_;
  // The bolt of the bundled catalog, copied.
  Menu(KRRES_CMD_CAT_COPY);

  // The user database, empty at first, and the bolt pasted into it: with no
  // item to place it by, the paste box offers "after" alone.
  Menu(KRRES_CMD_DB_SWITCH);
  ASSERT_TRUE(krtest::WaitUntil([&] { return TreeView_GetCount(tree) == 0; }, kWait))
      << "the user database is not empty";
  PostMessageA(main, WM_COMMAND, MAKEWPARAM(KRRES_CMD_CAT_PASTE, 0), 0);
  const HWND paste = WaitForDialogWith(KRRES_C_PASTE_1 + 1);
  ASSERT_NE(paste, nullptr) << "no paste box";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(paste, KRRES_C_PASTE_1)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(paste, KRRES_C_PASTE_1 + 1)));
  PostMessageA(paste, WM_COMMAND, MAKEWPARAM(KRRES_C_PASTE_1 + 1, BN_CLICKED), 0);
  HTREEITEM copy = nullptr;
  ASSERT_TRUE(krtest::WaitUntil([&] {
    copy = journey::FindTreeItem(tree, "ISO 4017");
    return copy != nullptr;
  }, kWait)) << "the bolt was not pasted";
  // The new item's name is open for editing: Enter keeps it.
  if (HWND label = reinterpret_cast<HWND>(SendMessageA(tree, TVM_GETEDITCONTROL, 0, 0))) {
    PostMessageA(label, WM_KEYDOWN, VK_RETURN, 0);
    krtest::WaitUntil([&] { return !IsWindow(label); }, kWait);
  }
  ASSERT_TRUE(journey::ClickTreeItem(tree, copy));
  ASSERT_TRUE(krtest::WaitUntil([&] { return ShowsTheBolt(); }, kWait))
      << "the pasted bolt is not shown";
  EXPECT_TRUE(journey::Shot(main, "journey_editor_1_user_database"));

  // The parts data editor on the pasted bolt.
  PostMessageA(main, WM_COMMAND, MAKEWPARAM(KRRES_CMD_DATA_EDIT, 0), 0);
  const HWND editor = program_->WaitForWindow(kEditorClass, {}, kWait);
  ASSERT_NE(editor, nullptr) << "the parts data editor did not open";
  const HWND grid = journey::FindChild(editor, KRRES_GRID_CLASS, -1);
  ASSERT_NE(grid, nullptr);
  const HWND keys = GetDlgItem(grid, KRRES_C_GRID_FOCUS);
  ASSERT_NE(keys, nullptr);
  // The grid makes its edit box when a cell first needs it.
  HWND box = GetDlgItem(grid, KRRES_C_GRID_EDIT);
  // To the first row's first value, then down to M10 and right to its s. Left and
  // right leave a cell's edit box only from its text's edge, pressed twice
  // there, as in any edit box of the grid.
  auto step = [&](int key, int count) {
    for (int n = 0; n < count; ++n) {
      RECT before = {}, now = {};
      if (box) GetWindowRect(box, &before);
      for (int press = 0; press < 3; ++press) {
        // The text's length from the box itself (another process's window
        // text is not asked of its control).
        const LRESULT edge = key == VK_RIGHT ? SendMessageA(box, WM_GETTEXTLENGTH, 0, 0) : 0;
        SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(edge), edge);
        SendMessageA(keys, WM_KEYUP, static_cast<WPARAM>(key), 0);
        if (!box) box = GetDlgItem(grid, KRRES_C_GRID_EDIT);
        if (box) GetWindowRect(box, &now);
        if (!EqualRect(&before, &now)) break;
      }
    }
  };
  step(VK_UP, 12);
  step(VK_LEFT, 12);
  step(VK_DOWN, kM10Row);
  step(VK_RIGHT, kSCell);
  ASSERT_NE(box, nullptr);
  char text[64] = {};
  SendMessageA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  ASSERT_TRUE(IsWindowVisible(box));
  ASSERT_STREQ(text, "16") << "not on the M10 width across flats";
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("17"));
  EXPECT_TRUE(journey::Shot(editor, "journey_editor_2_changed"));
  // Saved (the question answered yes), then closed.
  PostMessageA(editor, WM_COMMAND, MAKEWPARAM(kEditorSave, 0), 0);
  const HWND ask = WaitForDialogWith(IDYES);
  ASSERT_NE(ask, nullptr) << "no save question";
  PostMessageA(ask, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
  ASSERT_TRUE(krtest::WaitUntil([&] { return !IsWindow(ask); }, kWait));
  PostMessageA(editor, WM_COMMAND, MAKEWPARAM(kEditorClose, 0), 0);
  ASSERT_TRUE(krtest::WaitUntil([&] { return !IsWindow(editor); }, kWait))
      << "the editor stayed open";

  // The browser shows the saved value: its parts information of M10.
  ASSERT_TRUE(IsWindowVisible(main));
  HWND list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(journey::SelectListRow(list, kM10Row));
  Menu(KRRES_CMD_TB_PARTS_INFO);
  const std::string info = krtest::ClipboardText();
  EXPECT_NE(info.find("Width across flats s\t17"), std::string::npos) << info;
  EXPECT_TRUE(journey::Shot(main, "journey_editor_3_shown"));

}

}  // namespace
