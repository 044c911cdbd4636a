// The newcomer's main path on the application folder run.sh makes: the
// standalone program started on its own, the ISO 4017 bolt chosen in the
// catalog tree, size M10 in the parts list, length 40 from the length's
// drop-down list in the variable grid, "CAD出力" pressed with the DXF row as
// the CAD type, and the save dialog answered with a file name. The written
// file is read back by ezdxf in the script that runs this program
// (testing/journey/bolt_dxf_check.py); screenshots of each stage go to the
// artifacts folder.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>

#include "journey_fixture.h"
#include "kr_win_harness.h"
#include "krres_ids.h"

namespace {

using journey::BoltJourney;
using journey::kM10Row;
using journey::kWait;

constexpr int kLengthLine = 5;  // d, P, s, k, e, l, ...
constexpr int kLength40 = 4;    // the M10 lengths: 20, 25, 30, 35, 40, ...
constexpr int kDxfType = 1;     // CAD type id of the DXF row
// The maintenance tool's "Copy part information", the last item of the user
// menu that tools/app-folder.sh writes.
constexpr int kToolCopyInfo = 33010;

// The save dialog's file name box: the combo box of Explorer-style dialogs
// (its edit field), or the plain edit box.
HWND FileNameBox(HWND dialog) {
  HWND combo = GetDlgItem(dialog, cmb13);
  if (combo) {
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    return edit ? edit : combo;
  }
  return GetDlgItem(dialog, edt1);
}

TEST_F(BoltJourney, FromTheCatalogToADxfFile) {
  const std::string out = journey::EnvPath("KR_JOURNEY_OUT");
  ASSERT_FALSE(out.empty()) << "KR_JOURNEY_OUT names no output file";
  DeleteFileA(out.c_str());
  const HWND main = main_;
  const HWND list = List();
  ASSERT_NE(list, nullptr);

  // Size M10.
  ASSERT_EQ(journey::ListText(list, kM10Row), "M10");
  ASSERT_TRUE(journey::SelectListRow(list, kM10Row));

  // Length 40: down the grid's lines to the length, then the length's list
  // opened and its item clicked.
  const HWND grid = journey::FindChild(main, KRRES_GRID_CLASS, -1);
  ASSERT_NE(grid, nullptr);
  const HWND keys = GetDlgItem(grid, KRRES_C_GRID_FOCUS);
  ASSERT_NE(keys, nullptr);
  for (int i = 0; i < 10; ++i) SendMessageA(keys, WM_KEYUP, VK_UP, 0);
  for (int i = 0; i < kLengthLine; ++i) SendMessageA(keys, WM_KEYUP, VK_DOWN, 0);
  // The grid makes its list when the length's cell first needs it.
  const HWND droplist = GetDlgItem(grid, KRRES_C_GRID_DROPLIST);
  ASSERT_NE(droplist, nullptr);
  ASSERT_TRUE(IsWindowVisible(droplist)) << "the length's list is not over its cell";
  ASSERT_GT(SendMessageA(droplist, CB_GETCOUNT, 0, 0), kLength40);
  SendMessageA(droplist, CB_SHOWDROPDOWN, TRUE, 0);
  HWND dropped = nullptr;
  ASSERT_TRUE(krtest::WaitUntil([&] {
    dropped = krtest::FindProcessWindow(program_->pid(), "ComboLBox");
    return dropped != nullptr;
  }, kWait)) << "the length's list did not open";
  EXPECT_TRUE(journey::Shot(main, "journey_dxf_1_length_list"));
  const int height = static_cast<int>(SendMessageA(dropped, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessageA(dropped, LB_GETTOPINDEX, 0, 0));
  const LPARAM at = MAKELPARAM(4, (kLength40 - top) * height + height / 2);
  journey::Click(dropped, LOWORD(at), HIWORD(at));
  ASSERT_TRUE(krtest::WaitUntil([&] {
    return !IsWindowVisible(dropped) &&
           SendMessageA(droplist, CB_GETCURSEL, 0, 0) == kLength40;
  }, kWait)) << "the length was not chosen";

  // The output goes to the DXF row: the command panel's CAD type list holds
  // it selected (the list itself shows only in the general CAD edition).
  const HWND cad = journey::FindChild(main, WC_COMBOBOXA, KRRES_C_CMD_CAD_COMBO);
  ASSERT_NE(cad, nullptr);
  const LRESULT row = SendMessageA(cad, CB_GETCURSEL, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(SendMessageA(cad, CB_GETITEMDATA, static_cast<WPARAM>(row), 0), kDxfType);
  EXPECT_TRUE(journey::Shot(main, "journey_dxf_2_chosen"));

  // "CAD出力", and the save dialog answered.
  const HWND output = journey::FindChild(main, WC_BUTTONA, KRRES_C_CMD_OUTPUT, true);
  ASSERT_NE(output, nullptr);
  journey::Press(output);
  HWND save = program_->WaitForWindow("#32770", {}, kWait);
  ASSERT_NE(save, nullptr) << "no save dialog";
  const HWND name = FileNameBox(save);
  ASSERT_NE(name, nullptr);
  // The preview of the DXF panel is drawn once the dialog is laid out.
  const HWND preview = journey::FindChild(save, "#32770", -1, true);
  EXPECT_NE(preview, nullptr);
  EXPECT_TRUE(journey::Shot(save, "journey_dxf_3_save_dialog"));
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(out.c_str()));
  PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(krtest::WaitUntil([&] { return !IsWindow(save); }, kWait))
      << "the save dialog stayed open";
  EXPECT_NE(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES) << out;
  EXPECT_TRUE(journey::Shot(main, "journey_dxf_4_written"));

  // The maintenance tool, from the user menu, puts the same part on the
  // clipboard and says so.
  PostMessageA(main, WM_COMMAND, MAKEWPARAM(kToolCopyInfo, 0), 0);
  const HWND said = WaitForDialogWith(IDOK);
  ASSERT_NE(said, nullptr) << "the maintenance tool did not run";
  PostMessageA(said, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(krtest::WaitUntil([&] { return !IsWindow(said); }, kWait));
  const std::string info = krtest::ClipboardText();
  // "型番：" (model name) and the model of the chosen size.
  EXPECT_NE(info.find("\x8C\x5E\x94\xD4\x81\x46ISO 4017 M10x40-8.8"), std::string::npos) << info;

}

}  // namespace
