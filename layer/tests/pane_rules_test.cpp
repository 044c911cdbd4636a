// Rules of the view container and the command panel: view buttons, the
// caption's layout flip and text, the panel's rows, the CAD type selector,
// the 3D entries, the command states, the paste-mode box and the host texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pane_rules.h"

namespace {

using krbrowser::kViewCount;

TEST(ViewButtons, CurrentViewSettlesOnAViewThePartHas) {
  struct Case {
    const char* what;
    std::vector<int> views;  // views the part has
    int current;
    int settled;
    std::vector<int> status;  // of buttons 0..7 once settled
  } cases[] = {
      {"only view 3", {3}, 0, 3, {0, 0, 0, 2, 0, 0, 0, 0}},
      {"current kept", {0, 1, 5}, 5, 5, {1, 1, 0, 0, 0, 2, 0, 0}},
      {"first of several", {2, 6}, 4, 2, {0, 0, 2, 0, 0, 0, 1, 0}},
      {"current out of range", {0, 7}, 9, 0, {2, 0, 0, 0, 0, 0, 0, 1}},
      {"no view at all", {}, 1, -1, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    bool has[kViewCount] = {};
    for (int v : c.views) has[v] = true;
    const int settled = krbrowser::SettleCurrentView(has, c.current);
    EXPECT_EQ(settled, c.settled) << c.what;
    const int current = settled >= 0 ? settled : c.current;
    std::vector<int> status;
    for (int n = 0; n < kViewCount; ++n)
      status.push_back(krbrowser::ViewButtonStatus(has[n], n == current));
    EXPECT_EQ(status, c.status) << c.what;
  }
}

TEST(ViewCaption, DoubleClickFlipsTheLayoutStatus) {
  struct Case {
    int status, flipped;
    bool mirrors;
  } cases[] = {{4, 0, true}, {0, 4, true}, {1, 5, true}, {5, 1, true},
               {2, 2, false}, {3, 3, false}, {-1, -1, false}, {9, 9, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(krbrowser::FlipLayoutStatus(c.status), c.flipped) << c.status;
    EXPECT_EQ(krbrowser::LayoutFlipMirrors(c.status), c.mirrors) << c.status;
  }
}

TEST(ViewCaption, GivenTextIsCutAt299Bytes) {
  struct Case {
    size_t length, buffer, kept;
  } cases[] = {{10, 300, 10}, {299, 300, 299}, {300, 300, 299}, {1000, 300, 299},
               {1000, 2000, 299}, {50, 20, 19}};
  for (const Case& c : cases) {
    const std::string text(c.length, 'a');
    std::vector<char> out(c.buffer, 'x');
    krbrowser::CutCaptionText(text.c_str(), out.data(), out.size());
    EXPECT_EQ(std::string(out.data()).size(), c.kept) << c.length << " into " << c.buffer;
  }
  char out[8] = "abc";
  krbrowser::CutCaptionText(nullptr, out, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST(CmdPanelRules, RowsOfEveryCombination) {
  using Slots = std::vector<std::vector<int>>;  // {id, y, height}
  struct Case {
    const char* what;
    krbrowser::CmdPanelRows rows;
    Slots slots;
  } cases[] = {
      {"every row, four types",
       {true, true, true, true, true, 4},
       {{1008, 23, 23}, {1234, 64, 23}, {1235, 105, 23}, {1129, 147, 23}, {1079, 188, 23},
        {1010, 230, 23}, {1164, 271, 23}, {1166, 294, 92}, {1165, 328, 23}}},
      {"output hidden, no info: the first row is at 23",
       {false, false, true, true, false, 0},
       {{1129, 23, 23}, {1079, 64, 23}, {1010, 105, 23}}},
      {"only exit", {false, false, false, false, false, 0}, {{1010, 23, 23}}},
      {"two types drop down 92 pixels, seven 161",
       {true, false, false, false, true, 2},
       {{1008, 23, 23}, {1010, 64, 23}, {1164, 105, 23}, {1166, 128, 92}, {1165, 163, 23}}},
      {"seven types", {true, false, false, false, true, 7},
       {{1008, 23, 23}, {1010, 64, 23}, {1164, 105, 23}, {1166, 128, 161}, {1165, 163, 23}}},
  };
  for (const Case& c : cases) {
    krbrowser::CmdPanelSlot out[9];
    const int n = krbrowser::LayoutCmdPanelRows(c.rows, out);
    Slots got;
    for (int i = 0; i < n; ++i) got.push_back({out[i].id, out[i].y, out[i].height});
    EXPECT_EQ(got, c.slots) << c.what;
  }
}

TEST(CmdPanelRules, CadTypeSelectorEditions) {
  struct Case {
    int product_type;
    bool general;
  } cases[] = {{0x21080033, true}, {0x00080000, true}, {0x21070033, false},
               {0x00880000, false}, {0x08000000, false}, {0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::IsGeneralCadEditionOf(c.product_type), c.general) << std::hex << c.product_type;
  struct Shown {
    bool var8, general;
    int mode;
    bool shown;
  } shown[] = {{false, true, 0, true}, {true, false, 2, true}, {false, true, 1, false},
               {true, true, 1, false}, {false, false, 0, false}};
  for (const Shown& s : shown)
    EXPECT_EQ(krbrowser::CadTypeComboShownFor(s.var8, s.general, s.mode), s.shown)
        << s.var8 << s.general << s.mode;
}

TEST(CmdPanelRules, IgesAndStepEntries) {
  struct Case {
    const char* what;
    unsigned attr;
    bool visible;
    int product;
    int data3d;
    bool offered;
  } cases[] = {
      {"parametric with 0x1000", 0x4, true, 0x1000, 0, true},
      {"parametric, box hidden", 0x4, false, 0x1000, 0, false},
      {"parametric needs 0x1000, not 0x8000", 0x4, true, 0x8000, 5, false},
      {"parametric wins over ready-made", 0xC, true, 0x8000, 5, false},
      {"ready-made with 0x8000 and data", 0x8, true, 0x8000, 1, true},
      {"ready-made without data", 0x8, true, 0x8000, 0, false},
      {"ready-made needs 0x8000", 0x8, true, 0x1000, 3, false},
      {"no 3D at all", 0x0, true, 0x9000, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::Offers3DOutEntries(c.attr, c.visible, c.product, c.data3d), c.offered) << c.what;
}

TEST(CmdPanelRules, StatesFollowTheElementCount) {
  struct Case {
    int count;
    bool dxf, kestrel;
    bool buttons;
    int dxf_menu, export_menu;
  } cases[] = {{0, true, true, false, 3, 3},   {-1, true, false, false, 3, -1},
               {0, false, false, false, -1, -1}, {12, true, true, true, 0, 0},
               {1, false, true, true, -1, 0}};
  for (const Case& c : cases) {
    const krbrowser::CmdStates s = krbrowser::CmdStatesFor(c.count, c.dxf, c.kestrel);
    EXPECT_EQ(s.output, c.buttons) << c.count;
    EXPECT_EQ(s.sheet, c.buttons) << c.count;
    EXPECT_EQ(s.parts_list, c.buttons) << c.count;
    EXPECT_EQ(s.dxf_menu, c.dxf_menu) << c.count << c.dxf;
    EXPECT_EQ(s.export_menu, c.export_menu) << c.count << c.kestrel;
  }
  // Import needs everything; online also the edit right.
  EXPECT_TRUE(krbrowser::ImportButtonEnabled(true, true, true, false, false));
  EXPECT_FALSE(krbrowser::ImportButtonEnabled(true, true, true, true, false));
  EXPECT_TRUE(krbrowser::ImportButtonEnabled(true, true, true, true, true));
  EXPECT_FALSE(krbrowser::ImportButtonEnabled(true, true, false, false, true));
  EXPECT_FALSE(krbrowser::ImportButtonEnabled(false, true, true, false, true));
}

TEST(PasteModeBox, ButtonsAndDisabledBits) {
  struct Case {
    int id, result;
    bool disabled_by_5;
  } cases[] = {{1099, 1, true}, {1100, 2, false}, {1101, 4, true}, {1102, 8, false},
               {1103, 0, false}, {2, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(krbrowser::PasteButtonResult(c.id), c.result) << c.id;
    EXPECT_EQ(krbrowser::PasteButtonDisabled(c.id, 5), c.disabled_by_5) << c.id;
    EXPECT_FALSE(krbrowser::PasteButtonDisabled(c.id, 0)) << c.id;
  }
}

TEST(CmdPanelRules, HostTextsKeep255Characters) {
  struct Setter {
    int (*set)(const char*);
    const char* (*get)();
  } setters[] = {{KRSetExportCmdText, krbrowser::HostExportCmdText},
                 {KRSetImportCmdText, krbrowser::HostImportCmdText},
                 {KRSetExitCmdText, krbrowser::HostExitCmdText}};
  for (const Setter& s : setters) {
    EXPECT_EQ(s.set(std::string(300, 'x').c_str()), 255);
    EXPECT_EQ(std::string(s.get()), std::string(255, 'x'));
    EXPECT_EQ(s.set("Out"), 3);
    EXPECT_STREQ(s.get(), "Out");
    EXPECT_EQ(s.set(nullptr), 0);
    EXPECT_STREQ(s.get(), "");
  }
  KRSetExportCmdHideStatus(7);
  KRSetImportCmdHideStatus(0);
  EXPECT_TRUE(krbrowser::HostHidesExportCmd());
  EXPECT_FALSE(krbrowser::HostHidesImportCmd());
  KRSetExportCmdHideStatus(0);
  EXPECT_FALSE(krbrowser::HostHidesExportCmd());
}

}  // namespace
