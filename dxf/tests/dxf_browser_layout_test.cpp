// The DXF browser window's rules without the window: start sizes, the panes
// after a size change and after a splitter drag, the drag limits, centring,
// and the sizes and start folder in the settings store.
#include <gtest/gtest.h>

#include <string>

#include "dxf_browser_layout.h"
#include "dxf_store_fixture.h"

namespace {

using krdxf::BrowserEdges;
using krdxf::BrowserLayout;
using krdxf::BrowserPanes;
using krdxf::BrowserPlace;

void ExpectPanes(const BrowserPanes& got, const BrowserPanes& want, const char* what) {
  const struct {
    const char* name;
    BrowserPlace BrowserPanes::*place;
  } parts[] = {{"tree", &BrowserPanes::tree},
               {"list", &BrowserPanes::list},
               {"preview", &BrowserPanes::preview},
               {"bar 1000", &BrowserPanes::bar_v},
               {"bar 1001", &BrowserPanes::bar_h}};
  for (const auto& p : parts) {
    const BrowserPlace& g = got.*p.place;
    const BrowserPlace& w = want.*p.place;
    EXPECT_EQ(g, w) << what << " " << p.name << ": " << g.x << "," << g.y << " " << g.w << "x"
                    << g.h;
  }
}

TEST(BrowserLayout, StoredSizesBelowOneGiveAThirdAndAQuarter) {
  const struct {
    int tree, list, width, height;
    int want_tree, want_list;
  } cases[] = {
      {0, 0, 900, 600, 300, 150},     // first run: nothing stored
      {-7, 0, 1000, 803, 333, 200},   // integer division
      {1, 1, 900, 600, 1, 1},         // 1 is a size
      {250, 420, 900, 600, 250, 420}, // stored sizes as they stand, even past a quarter
  };
  for (const auto& c : cases) {
    BrowserLayout layout;
    layout.Start(c.tree, c.list, c.width, c.height);
    EXPECT_EQ(layout.tree_width(), c.want_tree) << c.tree << " " << c.width;
    EXPECT_EQ(layout.list_height(), c.want_list) << c.list << " " << c.height;
  }
}

TEST(BrowserLayout, SizeChangesPlaceThePanesAndScaleFromThePreviousSize) {
  BrowserLayout layout;
  layout.Start(0, 0, 1000, 800);  // tree 333, list 200
  // The first size change knows no previous size: nothing is scaled.
  ExpectPanes(layout.Resize(1000, 800),
              {{0, 0, 328, 800},
               {338, 0, 662, 195},
               {338, 205, 662, 595},
               {329, 0, 8, 800},
               {337, 196, 663, 8}},
              "first");
  // 1000 -> 500 wide halves the tree (333 * 500 / 1000 = 166); the list
  // height follows the height only.
  ExpectPanes(layout.Resize(500, 800),
              {{0, 0, 161, 800},
               {171, 0, 329, 195},
               {171, 205, 329, 595},
               {162, 0, 8, 800},
               {170, 196, 330, 8}},
              "narrower");
  EXPECT_EQ(layout.tree_width(), 166);
  EXPECT_EQ(layout.list_height(), 200);
  layout.Resize(500, 1000);  // 200 * 1000 / 800
  EXPECT_EQ(layout.list_height(), 250);
  EXPECT_EQ(layout.tree_width(), 166);
  // A fresh start forgets the previous size again.
  layout.Start(90, 60, 500, 1000);
  layout.Resize(250, 500);
  EXPECT_EQ(layout.tree_width(), 90);
  EXPECT_EQ(layout.list_height(), 60);
}

TEST(BrowserLayout, ADragPlacesThePanesAtTheBarsWithFrameSizedBars) {
  BrowserLayout layout;
  layout.Start(0, 0, 1000, 800);
  layout.Resize(1000, 800);
  // Frames of 4 by 3 pixels: bars 6 by 4 (4.5 cut to 4).
  ExpectPanes(layout.AfterDrag(400, 300, 1000, 800, 4, 3),
              {{0, 0, 400, 800},
               {406, 0, 594, 300},
               {406, 304, 594, 496},
               {400, 0, 6, 800},
               {400, 300, 594, 4}},
              "drag");
  EXPECT_EQ(layout.tree_width(), 400);  // stored as TREEVIEW_WIDTH at the close
  EXPECT_EQ(layout.list_height(), 300);
  // The drag kept the previous client size: a later size change scales from it.
  layout.Resize(500, 400);
  EXPECT_EQ(layout.tree_width(), 200);
  EXPECT_EQ(layout.list_height(), 150);
}

TEST(BrowserLayout, DragLimitsAndCentring) {
  EXPECT_EQ(krdxf::BrowserDragLimit(1000, 800), (BrowserEdges{30, 30, 940, 685}));
  EXPECT_EQ(krdxf::BrowserDragLimit(50, 100), (BrowserEdges{30, 30, -10, -15}));
  const struct {
    BrowserEdges area;
    int w, h;
    BrowserPlace want;
  } cases[] = {
      {{0, 0, 1920, 1040}, 800, 600, {560, 220, 800, 600}},
      {{100, 50, 1100, 850}, 301, 201, {449, 349, 301, 201}},  // (1000 - 301) / 2 = 349
      {{0, 0, 640, 480}, 800, 600, {-80, -60, 800, 600}},      // larger than the area
  };
  for (const auto& c : cases)
    EXPECT_EQ(krdxf::CentredInArea(c.area, c.w, c.h), c.want) << c.w << "x" << c.h;
}

class BrowserSettings : public dxftest::PresetStore {};

TEST_F(BrowserSettings, SizesAndStartFolderGoBackAndForth) {
  krdxf::BrowserSettings s = krdxf::LoadBrowserSettings();
  EXPECT_STREQ(s.view_path, "");
  EXPECT_EQ(s.tree_width, 0);
  EXPECT_EQ(s.list_height, 0);

  krdxf::StoreBrowserSettings("C:\\dxf\\", 420, 180);
  EXPECT_EQ(Text("DXFSET", "VIEWPATH"), "C:\\dxf\\");
  EXPECT_EQ(Word("DXFSET", "TREEVIEW_WIDTH"), 420);
  EXPECT_EQ(Word("DXFSET", "FILEVIEW_HEIGHT"), 180);
  s = krdxf::LoadBrowserSettings();
  EXPECT_STREQ(s.view_path, "C:\\dxf\\");
  EXPECT_EQ(s.tree_width, 420);
  EXPECT_EQ(s.list_height, 180);

  // Nothing previewed: the stored start folder stays, the sizes are stored.
  for (const char* blank : {static_cast<const char*>(nullptr), "", "   "}) {
    krdxf::StoreBrowserSettings(blank, -3, 90);
    s = krdxf::LoadBrowserSettings();
    EXPECT_STREQ(s.view_path, "C:\\dxf\\");
    EXPECT_EQ(s.tree_width, -3);
    EXPECT_EQ(s.list_height, 90);
  }

  // A stored path longer than the browser holds is cut, never overrun.
  ASSERT_TRUE(bxrWriteSettingofStr("DXFSET", "VIEWPATH", std::string(400, 'p').c_str()));
  s = krdxf::LoadBrowserSettings();
  EXPECT_LE(std::string(s.view_path).size(), 255u);
}

}  // namespace
