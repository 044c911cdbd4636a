// The DXF import preview panel under Wine: the buttons and the preview laid
// out per mode, the picking and selecting buttons, a chosen file read into
// the preview with its folder and name remembered, clearing the selection,
// a file past the reader's bounds refused with a message and the preview
// left as it was, and a screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "bxrbase/facade.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/context.h"
#include "bxrbase/data.h"
#include "dxf_import_preview.h"
#include "dxf_module.h"
#include "dxf_preview.h"
#include "dxf_reader.h"
#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

// The tests call this with no bits to add and read its result as the view's current draw-mode
// bits.
extern "C" int bxrOrDrawFunction(HWND view, int bits);
extern "C" int bxrGetViewSelEleStatus(HWND view);

namespace {

// The order matters: the layout test pairs each entry by index with its expected x position and
// width.
constexpr int kButtons[] = {KRRES_C_DXFPV_PICK,   KRRES_C_DXFPV_LOOK,  KRRES_C_DXFPV_SELECT,
                            KRRES_C_DXFPV_DESELECT, KRRES_C_DXFPV_CLEAR, KRRES_C_DXFPV_TAKE};

class ImportPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    // Freeing and then starting the current database again gives each test empty draw data to
    // begin with.
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    // The browser window is 800 x 500, so a 700 x 400 panel placed at its origin fits inside it.
    SetWindowPos(browser_.hwnd(), HWND_TOP, 0, 0, 800, 500, SWP_SHOWWINDOW);
  }
  void TearDown() override {
    if (panel_) DestroyWindow(panel_);
    // The preview's draw data is keyed by the view handle (see Open), so deleting by view_id_
    // removes what the panel drew.
    bxrgDelDrawDataByID(view_id_);
    bxrcurrentdbfree(bxrGetCurrentDB());
  }

  // Opens the panel in the mode and gives it a client area of 700 x 400.
  void Open(int mode) {
    panel_ = krdxf::OpenDxfImportPreview(browser_.hwnd(), krdxf::DxfModule(), mode);
    ASSERT_NE(panel_, nullptr);
    view_ = krdxf::DxfImportPreviewView();
    ASSERT_NE(view_, nullptr);
    // The handle's pointer value doubles as the draw data ID; the file test expects this ID to
    // become current after a preview.
    view_id_ = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view_));
    MoveWindow(panel_, 0, 0, 700, 400, TRUE);
    ShowWindow(panel_, SW_SHOW);
    // Pumping lets the panel handle its move and show messages before any test measures positions.
    krtest::PumpMessages();
  }
  // Maps the control's screen rectangle into panel client coordinates; a RECT is passed as its two
  // corner POINTs.
  RECT Place(HWND window) const {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void Click(int id) {
    SendMessageA(GetDlgItem(panel_, id), BM_CLICK, 0, 0);
    krtest::PumpMessages();
  }
  int Bits() const { return bxrOrDrawFunction(view_, 0); }

  krtest::ParentRecorder browser_;
  HWND panel_ = nullptr, view_ = nullptr;
  uint64_t view_id_ = 0;
};

TEST_F(ImportPreview, EachModeLaysOutItsButtonsAndPreview) {
  struct Case {
    int mode;
    bool buttons;
    int view_top, view_height;
    int pick_bits;
  } cases[] = {{1, false, 0, 400, 0}, {-1, false, 0, 400, 0}, {0, true, 30, 373, 0xA0}};
  // The buttons sit 5 apart: PICK spans 0 to 95, LOOK starts at 100 and, 125 wide, ends at 225,
  // and SELECT starts at 230.
  const int xs[] = {0, 100, 230, 330, 430, 530};
  const int widths[] = {95, 125, 95, 95, 95, 95};
  for (const Case& c : cases) {
    Open(c.mode);
    RECT client;
    GetClientRect(panel_, &client);
    ASSERT_EQ(client.right, 700);
    ASSERT_EQ(client.bottom, 400);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      HWND button = GetDlgItem(panel_, kButtons[i]);
      EXPECT_EQ(IsWindowVisible(button) != FALSE, c.buttons) << c.mode << " " << kButtons[i];
      if (!c.buttons) continue;
      const RECT r = Place(button);
      EXPECT_EQ(r.left, xs[i]) << kButtons[i];
      EXPECT_EQ(r.top, 0) << kButtons[i];
      EXPECT_EQ(r.right - r.left, widths[i]) << kButtons[i];
      EXPECT_EQ(r.bottom - r.top, 25) << kButtons[i];
    }
    const RECT v = Place(view_);
    EXPECT_EQ(v.left, 0) << c.mode;
    EXPECT_EQ(v.right, 700) << c.mode;
    EXPECT_EQ(v.top, c.view_top) << c.mode;
    EXPECT_EQ(v.bottom - v.top, c.view_height) << c.mode;
    // Mode 191 with picking as the buttons say, and picking selects.
    EXPECT_EQ(Bits() & ~0xA0, 191 & ~0xA0) << c.mode;
    EXPECT_EQ(Bits() & 0xA0, c.pick_bits) << c.mode;
    EXPECT_EQ(bxrGetViewSelEleStatus(view_), 1) << c.mode;
    // Each case destroys its panel and draw data so the next Open starts without them.
    DestroyWindow(panel_);
    panel_ = nullptr;
    bxrgDelDrawDataByID(view_id_);
  }
}

TEST_F(ImportPreview, TheButtonsSwitchPickingAndSelecting) {
  Open(0);
  struct Step {
    int button;
    int pick_bits;
    int status;
  } steps[] = {{KRRES_C_DXFPV_LOOK, 0, 1},
               {KRRES_C_DXFPV_DESELECT, 0, 0},
               {KRRES_C_DXFPV_PICK, 0xA0, 0},
               {KRRES_C_DXFPV_SELECT, 0xA0, 1}};
  for (const Step& s : steps) {
    Click(s.button);
    EXPECT_EQ(Bits() & 0xA0, s.pick_bits) << s.button;
    EXPECT_EQ(Bits() & ~0xA0, 191 & ~0xA0) << s.button;
    EXPECT_EQ(bxrGetViewSelEleStatus(view_), s.status) << s.button;
  }
}

TEST_F(ImportPreview, AChosenFileFillsThePreviewAndTheSelectionCanBeCleared) {
  Open(0);
  krtest::TempDir dir;
  const std::string file = dir.file("flange.dxf");
  ASSERT_TRUE(krtest::write_file(
      file, krtest::read_file(krtest::data_path(KR_TEST_DATA_DIR, "golden/shared_groups.dxf"))));
  // Moving away from the view's draw data lets the next check show that PreviewDxfFile made it
  // current again.
  bxrgSetCurrentDrawDataByID(0);  // whatever was current before
  EXPECT_EQ(krdxf::PreviewDxfFile(nullptr, file.c_str()), 1);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), view_id_);
  const int count = bxr_geteledata_count();
  EXPECT_EQ(count, 5);
  EXPECT_STREQ(krdxf::PreviewedName(), "flange");
  // The folder is remembered with a trailing backslash, and the name above without its extension.
  EXPECT_EQ(krdxf::PreviewedFolder(), dir.path() + "\\");
  krtest::PumpMessages();
  krtest::PixelProbe probe(view_);
  // The bottom 30 pixel rows are left out of the count.
  const RECT all = {0, 0, probe.width(), probe.height() - 30};
  EXPECT_GT(probe.CountOtherThan(all, RGB(0, 0, 0)), 20) << "the preview shows nothing";
  krtest::PixelProbe(panel_).SaveArtifact("dxf_import_preview");

  // A blank path changes nothing.
  EXPECT_EQ(krdxf::PreviewDxfFile(nullptr, " "), 0);
  EXPECT_STREQ(krdxf::PreviewedName(), "flange");

  // Marking every element selected first makes the effect of CLEAR visible.
  for (int i = 0; i < count; ++i) bxr_seteledata_status(i, 1);
  Click(KRRES_C_DXFPV_CLEAR);
  for (int i = 0; i < count; ++i) EXPECT_EQ(bxr_geteledata_status(i), 0) << i;
}

// A file of more layers than a drawing may take leaves the preview as it
// was, and the user is told why in a message box.
TEST_F(ImportPreview, AFilePastTheBoundsIsRefusedWithAMessage) {
  Open(1);
  krtest::TempDir dir;
  const std::string good = dir.file("flange.dxf");
  ASSERT_TRUE(krtest::write_file(
      good, krtest::read_file(krtest::data_path(KR_TEST_DATA_DIR, "golden/shared_groups.dxf"))));
  ASSERT_EQ(krdxf::PreviewDxfFile(nullptr, good.c_str()), 1);
  ASSERT_EQ(bxr_geteledata_count(), 5);

  std::string text;
  // The <= loop writes kMaxDxfLayers + 1 LAYER records, exactly one past the bound.
  for (int i = 0; i <= krdxf::kMaxDxfLayers; ++i) text += "  0\nLAYER\n";
  text += "  0\nEOF\n";
  const std::string big = dir.file("many.dxf");
  ASSERT_TRUE(krtest::write_file(big, text));
  krtest::MessageBoxCatcher boxes;
  // The call still returns 1. The unchanged count of 5 shows the earlier preview was kept.
  EXPECT_EQ(krdxf::PreviewDxfFile(nullptr, big.c_str()), 1);
  EXPECT_EQ(bxr_geteledata_count(), 5);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  char want[1024] = {};
  // The expected text is formatted from the same resource with this path, so both the wording and
  // the named file are checked.
  KRResSprintfByID(want, sizeof want, KRRES_S_DXF_READ_LAYERS, big.c_str());
  EXPECT_EQ(boxes.boxes()[0].text, want);
  EXPECT_NE(boxes.boxes()[0].text.find(big), std::string::npos);
}

}  // namespace
