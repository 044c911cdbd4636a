// The CAD attribute settings dialog: its four pages, defaults with Cancel and
// OK, a refused layer name, a stored colour the combo box lacks.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>

#include "bxrbase/strings.h"
#include "drawing_records.h"
#include "kr_win_harness.h"
#include "krzw_res.h"
#include "plugin_entry.h"
#include "zw_fixture.h"
#include "zw_win_fixture.h"

namespace {

using krtest::DialogDriver;

// A control of a page (pages share control numbers; the class tells them apart).
HWND control(HWND dialog, int id, const char* cls) { return zwtest::FindControl(dialog, id, cls); }

HWND visible_page(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
      return child;
  }
  return nullptr;
}

void select_tab(HWND dialog, int index) {
  HWND tab = GetDlgItem(dialog, IDC_ACAD_TAB);
  SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  NMHDR hdr = {tab, IDC_ACAD_TAB, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(dialog, WM_NOTIFY, IDC_ACAD_TAB, reinterpret_cast<LPARAM>(&hdr));
}

class SettingsDialog : public zwtest::ZwTest {
 protected:
  void SetUp() override {
    ZwTest::SetUp();
    krzw::SetModuleInstance(GetModuleHandleW(nullptr));
    zrxhost::SetSupportFolder(KR_TEST_SOURCE_DIR "/../../testing/zrxhost");
    LoadDefaultLineTypes();
    zrxhost::AddLayer(u"PARTS");
  }
  // Runs the dialog; `action` runs once it is up and ends it.
  int Run(std::function<void(HWND)> action) {
    DialogDriver driver(std::move(action));
    const int result = KRAcadRunSettingsDialog();
    EXPECT_EQ(driver.seen(), 1);
    return result;
  }
};

TEST_F(SettingsDialog, FourPagesOneShownAtATime) {
  const char* names[] = {"colors", "linetypes", "linewidths", "layers"};
  const int first_combo[] = {2006, 1070, 2000, 1086};
  HWND shown = nullptr;
  // Pictures are taken once the dialog is on screen.
  krtest::Later pictures([&] {
    // A modal dialog shows itself when its loop first goes idle; the
    // pictures may come before that.
    SetWindowPos(shown, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    UpdateWindow(shown);
    for (int i = 0; i < 4; ++i) {
      select_tab(shown, i);
      krtest::PumpMessages();
      HWND page = visible_page(shown);
      EXPECT_NE(page, nullptr) << names[i];
      if (page) {
        EXPECT_NE(GetDlgItem(page, first_combo[i]), nullptr) << names[i];
      }
      RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      krtest::PixelProbe probe(shown);
      EXPECT_TRUE(probe.ok());
      probe.SaveArtifact(std::string("zwcad_settings_") + names[i]);
    }
    DialogDriver::Click(shown, IDCANCEL);
  });
  EXPECT_EQ(Run([&](HWND dialog) {
              shown = dialog;
              pictures.Post();
            }),
            0);
}

TEST_F(SettingsDialog, DefaultsThenCancelKeepTheRecordAndOkStoresThem) {
  krzw::CurrentAcadSettings().color[12] = 250;
  krzw::CurrentAcadSettings().line_weight[5] = 30;
  Run([](HWND dialog) {
    DialogDriver::Click(dialog, IDC_ACAD_DEFAULTS);
    DialogDriver::Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(KRAcadGetColor(12), 250);
  EXPECT_EQ(KRAcadGetLineWeight(5), 30);
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLINETYPE", "3"), "<missing>");

  Run([](HWND dialog) {
    DialogDriver::Click(dialog, IDC_ACAD_DEFAULTS);
    DialogDriver::Click(dialog, IDOK);
  });
  EXPECT_EQ(KRAcadGetColor(12), 1);
  EXPECT_EQ(KRAcadGetLineWeight(5), 5);
  int stored = 0;
  EXPECT_TRUE(krplug::ReadSettingInt("KESTRELACAD\\ACADCOLOR", "12", &stored));
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLINETYPE", "3"), "CENTER");
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLAYER", "0"), krzw::kCurrentLayerName);
}

TEST_F(SettingsDialog, RefusedLayerNameKeepsTheDialogOpenOnTheLayerTab) {
  krtest::MessageBoxCatcher boxes;
  int shown_tab = -1;
  bool open = false;
  bool layer_page_shown = false;
  HWND shown = nullptr;
  // OK is pressed synchronously from the dialog's loop, so that what it left
  // can be looked at before the dialog is cancelled.
  krtest::Later press_ok([&] {
    SetWindowTextA(control(shown, 1087, "ComboBox"), "A/B");
    SendMessageW(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(shown, IDOK)));
    open = IsWindow(shown) != FALSE;
    shown_tab = static_cast<int>(SendMessageW(GetDlgItem(shown, IDC_ACAD_TAB), TCM_GETCURSEL, 0, 0));
    char cls[32] = {};
    GetClassNameA(GetDlgItem(visible_page(shown), 1086), cls, sizeof cls);
    layer_page_shown = lstrcmpiA(cls, "ComboBox") == 0;
    DialogDriver::Click(shown, IDCANCEL);
  });
  Run([&](HWND dialog) {
    shown = dialog;
    press_ok.Post();
  });
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // "画層名に<>/\":;?*|='`　が使えません。", caption "エラー".
  EXPECT_EQ(boxes.boxes()[0].text,
            "\x89\xE6\x91\x77\x96\xBC\x82\xC9<>/\\\":;?*|='`\x81\x40\x82\xAA\x8E\x67\x82\xA6\x82\xDC"
            "\x82\xB9\x82\xF1\x81\x42");
  EXPECT_EQ(boxes.boxes()[0].caption, "\x83\x47\x83\x89\x81\x5B");
  EXPECT_TRUE(open);
  EXPECT_EQ(shown_tab, 3);
  EXPECT_TRUE(layer_page_shown);
  EXPECT_EQ(GetText("KESTRELACAD\\ACADLAYER", "1"), "<missing>");  // nothing stored
}

TEST_F(SettingsDialog, LayerTextsAndAColourTheComboLacks) {
  bxrbase_setmbcp(932);
  krzw::CurrentAcadSettings().color[3] = 136;  // not among the combo's colours
  int selected = -1;
  Run([&](HWND dialog) {
    selected = zcuiColorComboSelected(control(dialog, 2008, "ComboBox"));
    SetWindowTextA(control(dialog, 1086, "ComboBox"), "");
    SetWindowTextA(control(dialog, 1088, "ComboBox"), "\x95\x5C");  // 表
    DialogDriver::Click(dialog, IDOK);
  });
  bxrbase_setmbcp(0);
  EXPECT_EQ(selected, 136);
  EXPECT_EQ(KRAcadGetColor(3), 136);
  char name[256];
  KRAcadGetLayerName(0, name, sizeof name);
  EXPECT_STREQ(name, krzw::kCurrentLayerName);
  KRAcadGetLayerName(2, name, sizeof name);
  EXPECT_STREQ(name, "\x95\x5C");
}

}  // namespace
