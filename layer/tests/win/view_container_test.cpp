// The view container in the main command window on the packed sample
// catalog: where its caption, draw view and option panel lie, the view
// buttons, the colour-by-line-type box, the 3D editions, the caption's menu
// and double click, and the line-type colours dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "browser_parts.h"
#include "bxrbase/facade.h"
#include "catalog_browser_fixture.h"
#include "draw_view.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "ltcolor_settings.h"
#include "main_geometry.h"
#include "online_session.h"
#include "view_container_internal.h"

extern "C" int bxrGetPartsModelName(char* buffer, int size);

namespace {

using layertest::CatalogBrowser;
constexpr UINT kCaptionRightUp = 1129, kCaptionDoubleClick = 1130;

RECT rect_in(HWND window, HWND parent) {
  RECT r = {};
  bxrGetWindowRectInParent(window, parent, &r);
  return r;
}

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

void set_clipboard(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  strcpy(static_cast<char*>(GlobalLock(h)), text);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

// Pixels of a table colour in a window.
int count_colour(HWND window, int table_colour) {
  UpdateWindow(window);
  krtest::PixelProbe probe(window);
  const COLORREF c = static_cast<COLORREF>(BxrGetSysColor(table_colour));
  int n = 0;
  for (int y = 0; y < probe.height(); ++y)
    for (int x = 0; x < probe.width(); ++x) n += probe.at(x, y) == c;
  return n;
}

class ViewContainer : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    saved_ = krbrowser::LtColorLive();
  }
  void TearDown() override {
    CatalogBrowser::TearDown();
    krbrowser::SetLtColorLive(saved_);
  }
  HWND Container() const { return krbrowser::ViewContainer().GetHandle(); }
  HWND Panel() const { return bxrGethViewOptionDlg(Container()); }
  HWND View() const { return bxrGethViewDlg(Container()); }
  bool Ticked(int id) const { return IsDlgButtonChecked(Panel(), id) == BST_CHECKED; }
  int ReadInt(const char* section, const char* key) const {
    int value = -999;
    bxrReadSettingofBinary(section, key, &value, sizeof value);
    return value;
  }
  void WriteInt(const char* section, const char* key, int value) {
    bxrWriteSettingofBinary(section, key, &value, sizeof value);
  }
  // Chooses a caption menu item by its mnemonic (or closes the menu): the
  // keys wait in the queue for the menu's own loop.
  void CaptionMenu(char key) {
    if (key) PostMessageA(Container(), WM_CHAR, static_cast<WPARAM>(key), 0);
    PostMessageA(Container(), WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(Container(), kCaptionRightUp, 0, 0);
    krtest::PumpMessages();
  }
  krbrowser::LtColorRecord saved_{};
  layertest::EditionKeeper edition_;
};

TEST_F(ViewContainer, CaptionViewAndPanelRectangles) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  HWND container = Container();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(View(), bxrGetMainDrawViewWnd(krbrowser::MainDialog().GetHandle()));
  EXPECT_EQ(Panel(), krbrowser::OptionPanel().GetHandle());
  for (HWND other : {static_cast<HWND>(nullptr), host.hwnd(), View()}) {
    EXPECT_EQ(bxrGethViewDlg(other), nullptr);
    EXPECT_EQ(bxrGethViewOptionDlg(other), nullptr);
  }
  RECT c;
  GetClientRect(container, &c);
  const int h = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const int w = c.right, below = c.bottom - h;
  EXPECT_EQ(rect_text(rect_in(GetDlgItem(container, KRRES_C_VIEW_CAPTION), container)),
            rect_text({0, 0, w, h}));
  EXPECT_EQ(rect_text(rect_in(Panel(), container)), rect_text({w - 25, h, w, h + below}));
  EXPECT_EQ(rect_text(rect_in(View(), container)), rect_text({0, h, w - 25, h + below}));
  for (int n = 0; n < 8; ++n)
    EXPECT_EQ(rect_text(rect_in(GetDlgItem(Panel(), KRRES_C_OPT_VIEW_0 + n), Panel())),
              rect_text({0, 22 * n, 22, 22 * n + 22}))
        << n;
  EXPECT_EQ(rect_text(rect_in(GetDlgItem(Panel(), KRRES_C_OPT_COLOR_BY_LT), Panel())),
            "0,176,22,22");
  EXPECT_EQ(rect_text(rect_in(GetDlgItem(Panel(), KRRES_C_OPT_3D), Panel())), "0,198,22,22");
  // Without the 3D link the 3D box stays hidden.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Panel(), KRRES_C_OPT_3D)));
  // The caption names the part through format 9.
  char model[300] = {}, expected[300] = {};
  ASSERT_GT(bxrGetPartsModelName(model, sizeof model), 0);
  KRResSprintfByID(expected, sizeof expected, KRRES_S_VIEW_CAPTION, model);
  char caption[300] = {};
  GetDlgItemTextA(container, KRRES_C_VIEW_CAPTION, caption, sizeof caption);
  EXPECT_STREQ(caption, expected);
  // The bolt's attention message shows in the container's view, the main
  // dialog's own, in the highlight colour.
  EXPECT_GT(count_colour(View(), 12), 10);
  UpdateWindow(host.hwnd());
  krtest::PixelProbe probe(container);
  EXPECT_FALSE(probe.SaveArtifact("layer_view_container").empty());
}

TEST_F(ViewContainer, ViewButtonsSwitchTheViewOfTheRow) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  const int row = bxr_CurrentPartsIndex(1, 0);
  int views = 0;
  for (int n = 0; n < 8; ++n) {
    const bool has = bxr_getdata_ViewStatus(n, row) != 0;
    views += has;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(Panel(), KRRES_C_OPT_VIEW_0 + n)) != 0, has) << n;
    EXPECT_EQ(bxrGetDrawViewStatus(n), has ? (n == bxrSysCurrentDrawView(1, 0) ? 2 : 1) : 0) << n;
  }
  ASSERT_GE(views, 2) << "the bolt has a front and a side view";
  ASSERT_TRUE(Ticked(KRRES_C_OPT_VIEW_0));
  // Each view the bolt has becomes the row's and the process's view, is read
  // and drawn, and the host hears of it; the 3D box is left clear.
  for (int n : {1, 0}) {
    host.clear();
    SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(KRRES_C_OPT_VIEW_0 + n, BN_CLICKED), 0);
    bxrDrawViewProcEx(n);  // as the 3D library asks: the buttons follow
    EXPECT_EQ(bxrSysCurrentDrawView(1, 0), n);
    EXPECT_EQ(bxr_CurrentDrawView(1, row, 0), n);
    EXPECT_GT(bxr_geteledata_count(), 0);
    EXPECT_EQ(host.count(BXRM_PARTS_DRAWN), 2) << n;
    EXPECT_TRUE(Ticked(KRRES_C_OPT_VIEW_0 + n));
    EXPECT_FALSE(Ticked(KRRES_C_OPT_VIEW_0 + 1 - n));
    EXPECT_FALSE(Ticked(KRRES_C_OPT_3D));
  }
  EXPECT_EQ(bxrSetDrawViewCtlStatus(nullptr), 0);
  EXPECT_EQ(bxrSetDrawViewCtlStatus(host.hwnd()), 0);  // no button 17703
}

TEST_F(ViewContainer, ColourBoxSwitchesLineTypeColoursAndIsKept) {
  struct Case {
    const char* what;
    int code;
    int stored;       // SETCBYLT_STATUS before creation; -999 none
    bool box_shown;
    bool ticked;
    int stored_after; // after the browser is gone; -1: as it was
  } cases[] = {
      {"no setting: on", layertest::kLocalCode, -999, true, true, 1},
      {"stored 1: off", layertest::kLocalCode, 1, true, false, 0},
      {"3D edition: hidden, setting kept", 0x1000, -999, false, false, -1},
  };
  for (const Case& c : cases) {
    layertest::EditionKeeper edition;
    // The 3D edition finds no catalog file of its own here and says so.
    krtest::MessageBoxCatcher boxes;
    if (c.stored != -999) WriteInt("SELSET", "SETCBYLT_STATUS", c.stored);
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    ASSERT_NE(Create(host, "4", c.code), nullptr) << c.what;
    // Read in the edition's own settings.
    const int stored_before = ReadInt("SELSET", "SETCBYLT_STATUS");
    HWND box = GetDlgItem(Panel(), KRRES_C_OPT_COLOR_BY_LT);
    EXPECT_EQ(IsWindowVisible(box) != 0, c.box_shown) << c.what;
    EXPECT_EQ(Ticked(KRRES_C_OPT_COLOR_BY_LT), c.ticked) << c.what;
    EXPECT_EQ((bxrGetDrawFunction(View()) & 0x40) != 0, c.ticked) << c.what;
    // A 3D edition leaves origin by double click off.
    EXPECT_EQ((bxrGetDrawFunction(View()) & 0x01) != 0, c.code != 0x1000) << c.what;
    EXPECT_EQ(bxrgGetDrawColorByLineTypeSet() & 0x40, c.ticked ? 0x40 : 0) << c.what;
    if (c.box_shown) {
      // Line type 0 is green by default: the box turns it on and off on the
      // screen. The click toggles the box first, as a click does.
      krbrowser::LtColorRecord colours = krbrowser::LtColorDefaults();
      krbrowser::SetLtColorLive(colours);
      bxrReDrawEle(View());
      const int green_before = count_colour(View(), colours.colour[0]);
      CheckDlgButton(Panel(), KRRES_C_OPT_COLOR_BY_LT, c.ticked ? BST_UNCHECKED : BST_CHECKED);
      SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(KRRES_C_OPT_COLOR_BY_LT, BN_CLICKED), 0);
      EXPECT_EQ((bxrGetDrawFunction(View()) & 0x40) != 0, !c.ticked) << c.what;
      const int green_after = count_colour(View(), colours.colour[0]);
      if (c.ticked) {
        EXPECT_LT(green_after, green_before) << c.what;
      } else {
        EXPECT_GT(green_after, green_before) << c.what;
      }
    }
    DestroyWindow(krbrowser::MainDialog().GetHandle());
    krtest::PumpMessages();
    EXPECT_EQ(ReadInt("SELSET", "SETCBYLT_STATUS"), c.stored_after < 0 ? stored_before : c.stored_after)
        << c.what;
    EXPECT_EQ(krbrowser::OptionPanel().GetHandle(), nullptr);
  }
}

TEST_F(ViewContainer, CaptionMenuCopiesTheNames) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  char model[300] = {};
  ASSERT_GT(bxrGetPartsModelName(model, sizeof model), 0);
  CaptionMenu('m');
  EXPECT_EQ(krtest::ClipboardText(), model);
  char names[2400] = {};
  ASSERT_GT(bxrGetMakerPartsName(names, sizeof names, " / "), 0);
  CaptionMenu('n');
  EXPECT_EQ(krtest::ClipboardText(), names);
  EXPECT_NE(std::string(names).find(" / "), std::string::npos) << names;
  // Closed without a choice: nothing changes.
  set_clipboard("untouched");
  CaptionMenu(0);
  EXPECT_EQ(krtest::ClipboardText(), "untouched");

  // A clipboard held open elsewhere: message 182 with caption 183.
  krtest::MessageBoxCatcher boxes;
  ASSERT_TRUE(OpenClipboard(host.hwnd()));
  CaptionMenu('m');
  CloseClipboard();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  char text[256], caption[256];
  EXPECT_EQ(boxes.boxes()[0].text, KRResLoadString(KRRES_S_LINK_URL_FAILED, text, sizeof text));
  EXPECT_EQ(boxes.boxes()[0].caption,
            KRResLoadString(KRRES_S_LINK_URL_CAPTION, caption, sizeof caption));
  EXPECT_EQ(krtest::ClipboardText(), "untouched");

  // Clearing the view message clears the container's own caption.
  bxrClearViewMessageCtl(Container());
  GetDlgItemTextA(Container(), KRRES_C_VIEW_CAPTION, text, sizeof text);
  EXPECT_STREQ(text, "");
  // A given text is cut at 299 bytes; an empty one clears and answers 0.
  const std::string long_text(400, 'k');
  EXPECT_EQ(bxrSetViewPartsNameText(Container(), long_text.c_str()), 1);
  char shown[512] = {};
  GetDlgItemTextA(Container(), KRRES_C_VIEW_CAPTION, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), std::string(299, 'k'));
  EXPECT_EQ(bxrSetViewPartsNameText(Container(), ""), 0);
  DestroyWindow(krbrowser::MainDialog().GetHandle());
  krtest::PumpMessages();

  {
    krtest::HostWindow none(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    ASSERT_NE(Create(none, "CATID=77\t"), nullptr);
    // No part: neither item can be chosen, so the clipboard stays.
    set_clipboard("untouched");
    CaptionMenu('m');
    CaptionMenu('n');
    EXPECT_EQ(krtest::ClipboardText(), "untouched");
    DestroyWindow(krbrowser::MainDialog().GetHandle());
    krtest::PumpMessages();
  }
}

TEST_F(ViewContainer, CaptionDoubleClickFlipsTheLayout) {
  struct Case {
    int status, written;
    bool mirrored;
  } cases[] = {{4, 0, true}, {0, 4, true}, {1, 5, true}, {5, 1, true}, {2, 2, false}};
  for (const Case& c : cases) {
    WriteInt("WINPOS", "STATUS", c.status);
    krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
    HWND main = Create(host, "4");
    ASSERT_NE(main, nullptr);
    bxrMainDialogRecord* rec = krbrowser::MainRecord(main);
    const double y = rec->splitter_y;
    RECT mc;
    GetClientRect(main, &mc);
    SendMessageA(Container(), kCaptionDoubleClick, 0, 0);
    EXPECT_EQ(ReadInt("WINPOS", "STATUS"), c.written) << c.status;
    EXPECT_EQ(rec->splitter_y, c.mirrored ? krbrowser::FlipSplitterY(y, mc.bottom) : y) << c.status;
    // Laid out again by the new status.
    const RECT placed = rect_in(Container(), main);
    bxrRelayoutMainDialog(main);
    EXPECT_EQ(rect_text(rect_in(Container(), main)), rect_text(placed)) << c.status;
    DestroyWindow(main);
    krtest::PumpMessages();
  }
}

TEST_F(ViewContainer, ColoursDialogEditsTheLiveRecord) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  krbrowser::LtColorRecord start{};
  start.colour[0] = 3;
  start.colour[2] = 9;
  krbrowser::SetLtColorLive(start);
  // Defaults pressed, then cancelled: the live record stays.
  {
    std::vector<int> shown;
    krtest::DialogDriver driver([&](HWND dialog) {
      for (int id : {KRRES_C_LTC_COMBO_0, KRRES_C_LTC_COMBO_2})
        shown.push_back(static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)));
      shown.push_back(static_cast<int>(SendDlgItemMessageA(dialog, KRRES_C_LTC_COMBO_0, CB_GETCOUNT, 0, 0)));
      krtest::DialogDriver::Click(dialog, KRRES_C_LTC_DEFAULTS);
      krtest::DialogDriver::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(bxrLtColorDialog(host.hwnd()), 0);
    EXPECT_EQ(shown, (std::vector<int>{2, 8, 15}));  // item = colour − 1, "1".."15"
    EXPECT_EQ(krbrowser::LtColorLive().colour[0], 3);
    EXPECT_EQ(krbrowser::LtColorLive().colour[1], 0);
  }
  // Item 4 for line type 2 and OK: colour 5 is live, stored and drawn.
  bxrOrDrawFunction(View(), 0x40);
  bxrSetCurDrawView(View());
  const int before = count_colour(View(), 5);
  krtest::Later screenshot([] {
    HWND dialog = GetActiveWindow();
    UpdateWindow(dialog);
    krtest::PixelProbe probe(dialog);
    EXPECT_FALSE(probe.SaveArtifact("layer_ltcolor_dialog").empty());
    krtest::DialogDriver::Click(dialog, IDOK);
  });
  krtest::DialogDriver driver([&](HWND dialog) {
    SendDlgItemMessageA(dialog, KRRES_C_LTC_COMBO_2, CB_SETCURSEL, 4, 0);
    screenshot.Post();
  });
  EXPECT_EQ(bxrLineTypeColorCommand(), 1);
  EXPECT_EQ(krbrowser::LtColorLive().colour[2], 5);
  EXPECT_EQ(krbrowser::LtColorLive().colour[0], 3);
  EXPECT_EQ(ReadInt("KRSETTING", "KRCOLORID2"), 5);
  EXPECT_EQ(ReadInt("KRSETTING", "KRCOLORID0"), 3);
  EXPECT_EQ(ReadInt("KRSETTING", "KRCOLORID1"), 0);
  int dashed = 0;
  for (int i = 0; i < bxr_geteledata_count(); ++i) dashed += bxr_geteledata_linetype(i) == 2;
  if (dashed > 0) {
    EXPECT_GT(count_colour(View(), 5), before);
  }
}

}  // namespace
