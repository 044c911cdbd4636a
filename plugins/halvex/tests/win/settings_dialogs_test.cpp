// The parts command's dialogs under the window system: the usage agreement,
// the settings dialog 112, the text dialog 115, the layer dialog 104 and the
// base-line dialog 106, driven by the dialog driver, with screenshots.
#include <windows.h>

#include <string>

#include "host_lists_win.h"
#include "hv_dialogs.h"
#include "hv_fixture.h"
#include "kr_win_harness.h"
#include "parts_command.h"

namespace {

using krtest::DialogDriver;

// Reads at most 255 characters of the window text.
std::string caption_of(HWND dialog) {
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  return caption;
}

// A modal dialog shows itself when its loop first goes idle: shown here
// first, so that the picture has its controls.
void show(HWND dialog) {
  // Shows the dialog without moving, resizing or reordering it, then paints it and handles pending
  // messages.
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateWindow(dialog);
  krtest::PumpMessages();
}

// Repaints the dialog and all its children before the capture; an empty artifact path fails the
// test.
void shot(HWND dialog, const char* name) {
  show(dialog);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_FALSE(krtest::PixelProbe(dialog).SaveArtifact(name).empty()) << name;
}

class DialogsTest : public hvtest::HvTest {
 protected:
  // Default placement settings and freshly loaded text settings make each test start from the same
  // values.
  void SetUp() override {
    HvTest::SetUp();
    hvsim::RegisterHostListClass();
    hvparts::CurrentPlacementSettings() = hvset::DefaultPlacementSettings();
    hvparts::CurrentTextSettings() = hvset::LoadTextSettings(0, 1);
  }
  HINSTANCE module() { return GetModuleHandleA(nullptr); }
  // −12345 comes back when the key was never written.
  int Stored(const std::string& section, const std::string& name) {
    int v = -12345;
    krplug::ReadSettingInt(section.c_str(), name.c_str(), &v);
    return v;
  }
};

// The driver's callback runs once for each dialog shown, and the agreement is told apart by
// control 1244. The second UsageAgreement call shows no dialog because SHOWWELS is already 1.
// Button 1231 of the settings dialog opens the agreement again; once that is confirmed, its owner,
// the settings dialog, is cancelled, so SettingsDialog returns 0.
TEST_F(DialogsTest, AgreementAgreedOnceStaysAgreedButButtonShowsItAgain) {
  int agreements = 0;
  DialogDriver driver([&](HWND d) {
    // "MORVIK機械パーツ　使用同意書" is the agreement; "設定" the settings.
    if (GetDlgItem(d, 1244)) {
      ++agreements;
      if (agreements == 1) {
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, 1244));
        EXPECT_FALSE(DialogDriver::Text(d, 1243).empty());
        CheckDlgButton(d, 1244, BST_CHECKED);
        shot(d, "halvex_dialog116");
      }
      DialogDriver::Click(d, IDOK);
      if (agreements == 2) DialogDriver::Click(GetWindow(d, GW_OWNER), IDCANCEL);
    } else {
      DialogDriver::Click(d, 1231);
    }
  });
  EXPECT_EQ(1, hvdlg::UsageAgreement(module(), nullptr, false));
  EXPECT_EQ(1, Stored("CADSET", "SHOWWELS"));
  EXPECT_EQ(1, hvdlg::UsageAgreement(module(), nullptr, false));
  EXPECT_EQ(1, agreements);
  EXPECT_EQ(0, hvdlg::SettingsDialog(module(), nullptr));
  EXPECT_EQ(2, agreements);
}

// A checked 1244 does not count when the dialog is cancelled: 0 is returned and stored.
TEST_F(DialogsTest, AgreementDeclinedStoresZero) {
  DialogDriver driver([](HWND d) {
    CheckDlgButton(d, 1244, BST_CHECKED);
    DialogDriver::Click(d, IDCANCEL);
  });
  EXPECT_EQ(0, hvdlg::UsageAgreement(module(), nullptr, false));
  EXPECT_EQ(0, Stored("CADSET", "SHOWWELS"));
}

TEST_F(DialogsTest, SettingsDefaultsThenCancelStoresNothing) {
  DialogDriver driver([](HWND d) {
    // Changes the colour choice and presses 1186, then cancels: no key is written and the ini file
    // stays empty.
    SendDlgItemMessageA(d, 1139, CB_SETCURSEL, 5, 0);
    DialogDriver::Click(d, 1186);
    DialogDriver::Click(d, IDCANCEL);
  });
  EXPECT_EQ(0, hvdlg::SettingsDialog(module(), nullptr));
  EXPECT_EQ(-12345, Stored("CADSET", "COLOR1"));
  EXPECT_TRUE(hvtest::IniFile().empty());
}

TEST_F(DialogsTest, SettingsDoneWritesEveryKeyAndTheStartupSwitch) {
  // The ini path is built from these two profile entries, giving C:\HV\d\WebCheck.ini.
  hvsim::Host().profile["SYSTEM/HOMEDIR"] = "C:\\HV";
  hvsim::Host().profile["SYSTEM/SYSDATADIR"] = "d";
  COLORREF unset = 0, menu = GetSysColor(COLOR_MENU);
  DialogDriver driver([&](HWND d) {
    RECT r;
    GetWindowRect(d, &r);
    EXPECT_EQ(680, r.right - r.left);
    EXPECT_EQ(600, r.bottom - r.top);
    EXPECT_EQ(1, SendDlgItemMessageA(d, 1139, CB_GETCURSEL, 0, 0));  // colour 1 -> host colour 1
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, 1169));            // line type 3 current: off
    show(d);
    RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The unchecked box 1169 must be painted in the menu colour at (5, 5).
    unset = krtest::PixelProbe(GetDlgItem(d, 1169)).at(5, 5);
    shot(d, "halvex_dialog112");
    SendDlgItemMessageA(d, 1139, CB_SETCURSEL, 5, 0);
    CheckDlgButton(d, 1097, BST_UNCHECKED);
    DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(1, hvdlg::SettingsDialog(module(), nullptr));
  EXPECT_EQ(menu, unset);
  EXPECT_EQ(5, Stored("CADSET", "COLOR1"));
  EXPECT_EQ(0, Stored("CADSET", "CURRENT_LINETYPE3"));
  EXPECT_EQ(1, Stored("CADSET", "ReferEditStatus"));
  EXPECT_EQ(5, hvparts::CurrentPlacementSettings().color[1]);
  // Ini entries are keyed as "path|section|key".
  EXPECT_EQ("0", hvtest::IniFile()["C:\\HV\\d\\WebCheck.ini|MORVIK|CheckOnStartup"]);
}

TEST_F(DialogsTest, LayerDialogReadsAndWritesTheSection) {
  // Radio-button choices are stored as the id of the checked button.
  PutInt("MORVIKSET", "LAYERSTATUS", 1021);
  PutInt("MORVIKSET", "LAYER", 1030, 2);
  DialogDriver driver([](HWND d) {
    EXPECT_EQ("LAYER SETTING", caption_of(d));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 1021));
    EXPECT_EQ(0, SendDlgItemMessageA(d, 1009, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(6, SendDlgItemMessageA(d, 1010, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, 1010)));
    shot(d, "halvex_dialog104");
    SendDlgItemMessageA(d, 1009, CB_SETCURSEL, 2, 0);
    DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(1, hvdlg::LayerDialog(module(), nullptr));
  EXPECT_EQ(1021, Stored("MORVIKSET", "LAYERSTATUS"));
  // Confirming this dialog also writes the base-line choice, which stays 1013.
  EXPECT_EQ(1013, Stored("MORVIKSET", "BASELINESTATUS"));
  // The layer is 1009's index times 16 plus 1010's index: 2 × 16 + 6.
  EXPECT_EQ(2 * 16 + 6, hvset::LoadLayerSettings().layer);
}

TEST_F(DialogsTest, BaseLineDialogStoresTheChoice) {
  DialogDriver driver([](HWND d) {
    EXPECT_EQ("BASELINE SETTING", caption_of(d));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 1013));
    shot(d, "halvex_dialog106");
    CheckDlgButton(d, 1013, BST_UNCHECKED);
    CheckDlgButton(d, 1014, BST_CHECKED);
    DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(1, hvdlg::BaseLineDialog(module(), nullptr));
  EXPECT_EQ(1014, Stored("MORVIKSET", "BASELINESTATUS"));
  // The base-line dialog also writes the layer choice, 1020.
  EXPECT_EQ(1020, Stored("MORVIKSET", "LAYERSTATUS"));
}

TEST_F(DialogsTest, TextDialogHistories) {
  PutText("CADSET\\PARTSINFO", "HEIGHTLIST", "2.5,");
  // Reloaded, so the dialog sees the stored height history.
  hvparts::CurrentTextSettings() = hvset::LoadTextSettings(0, 1);
  int runs = 0;
  DialogDriver driver([&](HWND d) {
    ++runs;
    if (runs == 1) shot(d, "halvex_dialog115");
    SetDlgItemTextA(d, 1111, runs == 1 ? "3.0mm" : "2.50");
    SetDlgItemTextA(d, 1112, "abc");
    DialogDriver::Click(d, IDOK);
  });
  EXPECT_EQ(1, hvdlg::TextDialog(module(), nullptr));
  // The first height goes to the front of the history as 3.0, while HEIGHT keeps the typed 3.0mm.
  EXPECT_EQ("3.0,2.5,", GetText("CADSET\\PARTSINFO", "HEIGHTLIST"));
  EXPECT_EQ("3.0mm", GetText("CADSET\\PARTSINFO", "HEIGHT"));
  EXPECT_EQ("<missing>", GetText("CADSET\\PARTSINFO", "CHARRATIO")) << "not a number: empty, not written";
  EXPECT_EQ(1, hvdlg::TextDialog(module(), nullptr));
  // 2.50 equals the stored 2.5, so the second run adds nothing to the history.
  EXPECT_EQ("3.0,2.5,", GetText("CADSET\\PARTSINFO", "HEIGHTLIST"));
}

}  // namespace
