// The editor helpers under Wine: the table on the clipboard, Find over the
// grid (continuing after a hit, starting again after message 82), tool tips
// by the block under the cursor, and the view title export of the library.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "editor_window_util.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace editor_helpers_test {

using edtest::click;
using edtest::Family;
using edtest::grid;
using edtest::res;
using edtest::run_window;
using krtest::WindowDriver;

// Two parts rows and three variables.
const char kSmall[] =
    "[DATA]\r\n[PROPERTY]\r\nV=3\r\nS=2\r\nL=0\r\nI=T\r\n[PROPERTY_END]\r\n[VAR]\r\n"
    "1=a,0,1,0,,,0,,,,0,0,-1,0,'\r\n2=b,0,1,0,,,0,,,,0,0,-1,0,'\r\n3=c,0,1,0,,,0,,,,0,0,-1,0,'\r\n"
    "[VAR_END]\r\n[PARTS_SET]\r\n,,,1,,0,\r\n,,,2,,0,\r\n[PARTS_SET_END]\r\n[PARTS_DATA]\r\n"
    "R1\tM8\txx\tm8\t\r\nR2\tM8x20\tM8\ty\t\r\n[PARTS_DATA_END]\r\n[DATA_END]\r\n";

class EditorHelpers : public ::testing::Test {
 protected:
  // Every message box raised during a test is recorded with its text and caption and answered with
  // OK, so Find's not-found message neither blocks the window loop nor goes unseen.
  krtest::MessageBoxCatcher boxes_{IDOK};
};

TEST_F(EditorHelpers, TheTableGoesToTheClipboardAsTabEndedLines) {
  Family family(kSmall);
  std::string copied;
  // Each step runs inside the window's loop. The last step must send 40001 to close the window, or
  // run_window's appended step reports the steps as leaving it open.
  run_window(nullptr, family.file(),
             {[&](HWND w) { WindowDriver::Command(w, 40014); },
              [&](HWND w) {
                // The copy was requested in the previous step, so the clipboard is read here.
                // Every line ends in a tab and CRLF: "T" and the variables a, b, c first, then one
                // line per parts row.
                copied = krtest::ClipboardText();
                WindowDriver::Command(w, 40001);
              }});
  EXPECT_EQ(copied, "T\ta\tb\tc\t\r\nR1\tM8\txx\tm8\t\r\nR2\tM8x20\tM8\ty\t\r\n");
}

TEST_F(EditorHelpers, FindContinuesAfterAHitAndStartsAgainAfterMessage82) {
  Family family(kSmall);
  std::vector<std::pair<int, int>> hits;
  const auto hit = [&] {
    // Pairs are (column index, row index), in that order, so {0,2} means column 0, row 2.
    hits.push_back({bxrGetCurrentCellColIndex(grid()), bxrGetCurrentCellRowIndex(grid())});
  };
  run_window(nullptr, family.file(),
             {[&](HWND w) { WindowDriver::Command(w, 40012); },
              [&](HWND) {
                HWND find = kredit::FindDialogWindow();
                ASSERT_NE(find, nullptr);
                SetDlgItemTextA(find, 0x480, "m8");  // the text
                SendMessageA(GetDlgItem(find, 0x410), BM_CLICK, 0, 0);  // whole word, case ignored
                // Posted rather than sent, so OK is handled by the message loop and the first hit
                // is read in the following step.
                PostMessageA(find, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(find, IDOK)));
              },
              [&](HWND w) {
                hit();
                WindowDriver::Command(w, 40013);
              },
              [&](HWND w) {
                hit();
                WindowDriver::Command(w, 40013);
              },
              [&](HWND w) {
                hit();
                WindowDriver::Command(w, 40013);  // no further hit: message 82
              },
              [&](HWND w) {
                // The third Find Next found nothing, so exactly one box has appeared by now.
                EXPECT_EQ(boxes_.boxes().size(), 1u);
                // The same command after the not-found message starts the search from the top
                // again; the hit that follows matches the first one.
                WindowDriver::Command(w, 40013);  // from the top again
              },
              [&](HWND w) {
                hit();
                WindowDriver::Command(w, 40001);
              }});
  // M8 and m8 in the first row, M8 (not M8x20) in the second, then the first again.
  EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 1}, {0, 0}}));
  // Still one box: restarting from the top raised no second message.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, res(KRRES_S_ED_NOT_FOUND));
  EXPECT_EQ(boxes_.boxes()[0].caption, res(KRRES_S_ED_FIND_CAPTION));
  // The Find dialog does not outlive the data edit window.
  EXPECT_EQ(kredit::FindDialogWindow(), nullptr) << "closed with the window";
}

TEST_F(EditorHelpers, ToolTipsNameTheKindUnderTheCursor) {
  Family family(kSmall);
  std::string over_var, over_row, over_body, close_tip;
  const auto tip = [](HWND w, int command) {
    NMTTDISPINFOA info = {};
    // 16401 is the toolbar, the same control paste_enabled queries with TB_ISBUTTONENABLED.
    info.hdr.hwndFrom = GetDlgItem(w, 16401);
    info.hdr.idFrom = static_cast<UINT_PTR>(command);
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(w, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&info));
    // A null lpszText (no tip supplied) reads as an empty string.
    return std::string(info.lpszText ? info.lpszText : "");
  };
  run_window(nullptr, family.file(),
             {[&](HWND w) {
                click(1, 3);
                over_var = tip(w, 40006);
                close_tip = tip(w, 40001);
                click(3, 1);
                over_row = tip(w, 40006);
                click(2, 4);
                over_body = tip(w, 40006);
                WindowDriver::Command(w, 40001);
              }});
  char menu_text[256] = {};
  // The menu is loaded straight from the resource library, so the expected tip is built from the
  // same menu text the editor uses.
  HMENU menu = LoadMenuA(KRResGetLibrary(), MAKEINTRESOURCEA(KRRES_M_DATA_EDIT));
  GetMenuStringA(menu, 40006, menu_text, sizeof menu_text, MF_BYCOMMAND);
  char close_text[256] = {};
  GetMenuStringA(menu, 40001, close_text, sizeof close_text, MF_BYCOMMAND);
  DestroyMenu(menu);
  EXPECT_EQ(over_var, res(KRRES_S_ED_TIP_VARS) + menu_text);
  EXPECT_EQ(over_row, res(KRRES_S_ED_TIP_ROWS) + menu_text);
  // A body cell gets the same rows tip as a row heading.
  EXPECT_EQ(over_body, res(KRRES_S_ED_TIP_ROWS) + menu_text);
  EXPECT_EQ(close_tip, close_text);
}

TEST(EditorLibrary, ViewTitlesThroughTheExport) {
  HMODULE lib = LoadLibraryA("bxredit.dll");
  ASSERT_NE(lib, nullptr);
  using Title = int (*)(int, char*, int);
  // FARPROC is cast through void* to reach the exported function's type.
  auto title = reinterpret_cast<Title>(reinterpret_cast<void*>(GetProcAddress(lib, "bxrGetDrawLayerTitle")));
  ASSERT_NE(title, nullptr);
  char buf[100];
  // A view with no title of its own gets its number as text; the call returns 1.
  EXPECT_EQ(title(9, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "9");
  EXPECT_EQ(title(3, buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), res(KRRES_S_ED_VIEW_3));
  EXPECT_EQ(res(KRRES_S_ED_VIEW_3).empty(), false);
  // A null buffer makes the call fail with 0.
  EXPECT_EQ(title(3, nullptr, 100), 0);
  char small[3];
  EXPECT_EQ(title(-12, small, sizeof small), 1);
  // "-12" in a 3-byte buffer keeps two characters plus the terminator.
  EXPECT_STREQ(small, "-1");
  // The other exports are only checked for presence, not called.
  for (const char* name : {"bxrCreateDataEditWindow", "bxrSavePrgEleFile", "bxrReSaveDataFile",
                           "bxrSave3DDataFile"})
    EXPECT_NE(GetProcAddress(lib, name), nullptr) << name;
  FreeLibrary(lib);
}

}  // namespace editor_helpers_test
