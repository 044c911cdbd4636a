// The DXF output settings dialog (template 103) under Wine, driven through
// its controls: colour values in and out of range with message 69 and the
// swatches, Defaults then Cancel, Save, the controls shown per CAD type, and
// the converter started with its options switch.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bxrdxf/bxrdxf.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "dxf_store_fixture.h"
#include "dxf_win_fixture.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/colors.h"

namespace krdxf {
// Defined in the DXF library and declared here so the test can call it without the dialog and
// check the exit code it returns.
int RunConverterOptions();
}

namespace {

// The pump lets the dialog finish handling the change, including any message box it raises, before
// the test reads the settings or counts the boxes.
void set_text(HWND dialog, int id, const char* text) {
  SetDlgItemTextA(dialog, id, text);
  krtest::PumpMessages();
}

// The middle of a control's bottom band, where the swatch's name never
// reaches, in the dialog's window coordinates.
POINT swatch_point(HWND dialog, int id) {
  RECT d, c;
  GetWindowRect(dialog, &d);
  GetWindowRect(GetDlgItem(dialog, id), &c);
  // The point lies 3 pixels right of the control's left edge and 2 above its bottom, relative to
  // the dialog's window origin, so it can be read from a capture of the whole window.
  return {c.left - d.left + 3, c.bottom - d.top - 2};
}

class SettingsDialog : public dxftest::PresetStore {
 protected:
  // Each test starts from the system colour table and the DXF defaults, and TearDown loads the
  // defaults again so the next test does not see the values this one changed.
  void SetUp() override {
    PresetStore::SetUp();
    BxrLoadSysColorTable();
    krdxf::LoadDxfDefaults();
  }
  void TearDown() override {
    krdxf::LoadDxfDefaults();
    PresetStore::TearDown();
  }
};

TEST_F(SettingsDialog, ColourValuesOutOfRangeAreRefusedWithMessage69) {
  krtest::MessageBoxCatcher boxes;
  struct Step {
    const char* text;
    int slot3;       // ACI of slot 3 afterwards
    size_t boxes;    // message boxes so far
  };
  // Traced for slot 3, which starts at 136: "300" and "-1" are refused with a box each, "" is
  // ignored without a box, "256" is taken, "12abc" gives its leading 12, "x" gives 0, and neither
  // of the last two raises a box, so the count stays at 2.
  const Step steps[] = {{"300", 136, 1}, {"-1", 136, 2}, {"", 136, 2}, {"256", 256, 2},
                        {"12abc", 12, 2}, {"x", 0, 2},   {"256", 256, 2}};
  // The -1 start makes the colour check fail if the callback never ran.
  int swatch_colour = -1, other_pixels = 0;
  krtest::DialogDriver driver([&](HWND dlg) {
    EXPECT_EQ(krtest::DialogDriver::Text(dlg, KRRES_C_DXF_ACI_1 + 2), "136");
    for (const Step& s : steps) {
      set_text(dlg, KRRES_C_DXF_ACI_1 + 2, s.text);
      EXPECT_EQ(krdxf::Settings().colours[3], s.slot3) << s.text;
      EXPECT_EQ(boxes.boxes().size(), s.boxes) << s.text;
    }
    // Slot 3 now reads ByLayer on program colour 15.
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    krtest::PumpMessages();
    krtest::PixelProbe probe(dlg);
    const POINT p = swatch_point(dlg, KRRES_C_DXF_SWATCH_2 + 1);
    swatch_colour = static_cast<int>(probe.at(p.x, p.y));
    RECT d, c;
    GetWindowRect(dlg, &d);
    GetWindowRect(GetDlgItem(dlg, KRRES_C_DXF_SWATCH_2 + 1), &c);
    OffsetRect(&c, -d.left, -d.top);
    // More than 10 pixels differing from the sampled fill inside the swatch's rectangle means a
    // name is drawn over it.
    other_pixels = probe.CountOtherThan(c, probe.at(p.x, p.y));
    probe.SaveArtifact("dxf_settings_dialog");
    krtest::DialogDriver::Click(dlg, KRRES_C_DXF_CANCEL);
  });
  // The callback runs while this call holds the modal dialog, so all the checks inside it happen
  // before it returns 0 on Cancel.
  EXPECT_EQ(bxrDxfOutSetting(nullptr, 1), 0);
  EXPECT_EQ(driver.seen(), 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.text, dxftest::ResourceText(KRRES_S_DXF_COLOUR_RANGE));
    EXPECT_EQ(box.caption, dxftest::ResourceText(KRRES_S_APP_ERROR_CAPTION));
  }
  EXPECT_EQ(swatch_colour, BxrGetSysColor(15));
  EXPECT_GT(other_pixels, 10) << "no name drawn on the swatch";
  // Cancel put back what the dialog started with.
  EXPECT_EQ(krdxf::Settings().colours[3], 136);
}

TEST_F(SettingsDialog, DefaultsThenCancelLeaveStoreAndMemoryAsBefore) {
  // The store is seeded with values other than the defaults, so the dialog is seen to open with
  // them and Defaults is seen to replace them.
  PutWord("DXFSET\\COLOR", "5", 99);
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET\\LINETYPE", "4", "DIVIDE"));
  krtest::DialogDriver driver([&](HWND dlg) {
    EXPECT_EQ(krtest::DialogDriver::Text(dlg, KRRES_C_DXF_ACI_1 + 4), "99");
    EXPECT_EQ(krtest::DialogDriver::Text(dlg, KRRES_C_DXF_LTYPE_4), "DIVIDE");
    // Defaults changes the controls and the settings in memory, 216 and PHANTOM here, but writes
    // nothing to the store.
    SendMessageA(dlg, WM_COMMAND, KRRES_C_DXF_DEFAULTS, 0);
    EXPECT_EQ(krtest::DialogDriver::Text(dlg, KRRES_C_DXF_ACI_1 + 4), "216");
    EXPECT_EQ(krtest::DialogDriver::Text(dlg, KRRES_C_DXF_LTYPE_4), "PHANTOM");
    EXPECT_EQ(krdxf::Settings().colours[5], 216);
    EXPECT_EQ(SendDlgItemMessageA(dlg, KRRES_C_DXF_LTYPE_4, CB_GETCOUNT, 0, 0), 16);
    krtest::DialogDriver::Click(dlg, KRRES_C_DXF_CANCEL);
  });
  EXPECT_EQ(bxrSetAttrDlg(nullptr, 1), 0);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_EQ(Word("DXFSET\\COLOR", "5"), 99);
  // Slot 6 reads as it did before the dialog, so neither Defaults nor Cancel wrote to the store.
  EXPECT_EQ(Word("DXFSET\\COLOR", "6"), -99999);
  EXPECT_EQ(Text("DXFSET\\LINETYPE", "4"), "DIVIDE");
  EXPECT_EQ(krdxf::Settings().colours[5], 99);
  EXPECT_STREQ(krdxf::Settings().lineTypes[4], "DIVIDE");
}

TEST_F(SettingsDialog, SaveStoresColoursLineTypesAndTheOption) {
  krtest::DialogDriver driver([&](HWND dlg) {
    set_text(dlg, KRRES_C_DXF_ACI_8 + 2, "12");  // slot 10
    HWND combo = GetDlgItem(dlg, KRRES_C_DXF_LTYPE_1);
    // CB_SETCURSEL and SetWindowTextA send no notification to the dialog, so the test sends
    // CBN_SELCHANGE and CBN_EDITCHANGE itself.
    SendMessageA(combo, CB_SETCURSEL, 7, 0);  // HIDDEN
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(KRRES_C_DXF_LTYPE_1, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    combo = GetDlgItem(dlg, KRRES_C_DXF_LTYPE_3);
    SetWindowTextA(combo, "MYLINE");
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(KRRES_C_DXF_LTYPE_3, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    SetWindowTextA(GetDlgItem(dlg, KRRES_C_DXF_LTYPE_5), "");  // empty: unchanged
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(KRRES_C_DXF_LTYPE_5, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, KRRES_C_DXF_LTYPE_5)));
    EXPECT_EQ(IsDlgButtonChecked(dlg, KRRES_C_DXF_NAME_OPTION), BST_CHECKED);
    // The option starts checked, and one click clears it in memory at once; Save then stores it as
    // PIFN 0.
    SendMessageA(GetDlgItem(dlg, KRRES_C_DXF_NAME_OPTION), BM_CLICK, 0, 0);
    EXPECT_EQ(krdxf::Settings().fileNameOption, 0);
    krtest::DialogDriver::Click(dlg, KRRES_C_DXF_SAVE);
  });
  EXPECT_EQ(bxrDxfOutSetting(nullptr, 1), 0);
  EXPECT_EQ(Word("DXFSET\\COLOR", "10"), 12);
  // Save also writes slots that were left alone, so slot 1 is stored with its default 166.
  EXPECT_EQ(Word("DXFSET\\COLOR", "1"), 166);
  EXPECT_EQ(Text("DXFSET\\LINETYPE", "1"), "HIDDEN");
  EXPECT_EQ(Text("DXFSET\\LINETYPE", "3"), "MYLINE");
  EXPECT_EQ(Text("DXFSET\\LINETYPE", "5"), "CONTINUOUS");
  EXPECT_EQ(Word("DXFSET\\OPTION", "PIFN"), 0);
  // The settings go under DXFSET only, and nothing is written under AUTOCAD_DXF.
  EXPECT_EQ(Word("AUTOCAD_DXF\\COLOR", "10"), -99999);
}

TEST_F(SettingsDialog, TheCadTypeDecidesWhichControlsShow) {
  struct Case {
    const char* what;
    int cad_type;
    bool converter;
    // Type 1 shows the file name option and its note, type 150 shows the converter button, enabled
    // only when QVP2DV.EXE is present, and type 250 shows neither.
    bool option_shown, converter_shown, converter_enabled;
  } cases[] = {
      {"general preset", 1, true, true, false, false},
      {"Dravon without its converter", 150, false, false, true, false},
      {"Dravon with its converter", 150, true, false, true, true},
      {"ZWCAD", 250, true, false, false, false},
  };
  for (const Case& c : cases) {
    // A new folder for each case means the converter is present only when the case copies it in.
    dxftest::AppFolder app("app");
    if (c.converter) app.Add("QVP2DV.exe", "QVP2DV.EXE");
    krtest::DialogDriver driver([&](HWND dlg) {
      // The dialog itself is not shown yet: the controls' own style tells.
      const auto shown = [&](int id) {
        return (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0;
      };
      EXPECT_EQ(shown(KRRES_C_DXF_NAME_OPTION), c.option_shown) << c.what;
      EXPECT_EQ(shown(KRRES_C_DXF_NAME_NOTE), c.option_shown) << c.what;
      EXPECT_EQ(shown(KRRES_C_DXF_CONVERTER), c.converter_shown) << c.what;
      if (c.converter_shown) {
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, KRRES_C_DXF_CONVERTER)) != 0,
                  c.converter_enabled)
            << c.what;
      }
      krtest::DialogDriver::Click(dlg, KRRES_C_DXF_CANCEL);
    });
    EXPECT_EQ(bxrDxfOutSetting(nullptr, c.cad_type), 0) << c.what;
    // The dialog keeps the CAD type it was opened with.
    EXPECT_EQ(krdxf::CurrentCadType(), c.cad_type);
  }
}

TEST_F(SettingsDialog, TheConverterRunsByItsFullPathAndGivesItsExitCode) {
  // The blanks in the folder name check that the converter's path reaches the command line quoted.
  dxftest::AppFolder app("app folder with blanks");
  app.Add("QVP2DV.exe", "QVP2DV.EXE");
  SetEnvironmentVariableA("KR_STANDIN_LOG", app.Log().c_str());
  SetEnvironmentVariableA("KR_STANDIN_EXIT", "7");
  EXPECT_EQ(krdxf::RunConverterOptions(), 7);

  // From the dialog's button, for a Dravon type only.
  SetEnvironmentVariableA("KR_STANDIN_EXIT", "0");
  for (int cad_type : {150, 1}) {
    krtest::DialogDriver driver([&](HWND dlg) {
      SendMessageA(dlg, WM_COMMAND, KRRES_C_DXF_CONVERTER, 0);
      krtest::DialogDriver::Click(dlg, KRRES_C_DXF_CANCEL);
    });
    bxrDxfOutSetting(nullptr, cad_type);
  }
  SetEnvironmentVariableA("KR_STANDIN_LOG", nullptr);
  SetEnvironmentVariableA("KR_STANDIN_EXIT", nullptr);

  const std::vector<unsigned char> log = krtest::read_file(app.Log());
  const std::string text(log.begin(), log.end());
  const std::string expected = "\"" + app.folder() + "\\QVP2DV.EXE\" /O\n";
  EXPECT_EQ(text, expected + expected);

  // Without the program nothing runs and the result is 0.
  dxftest::AppFolder empty("empty");
  // The new folder becomes the main module's folder, and it holds no converter.
  EXPECT_EQ(krdxf::RunConverterOptions(), 0);
}

}  // namespace
