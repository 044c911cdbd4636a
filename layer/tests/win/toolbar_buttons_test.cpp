// Toolbar button helpers: texts from the main ini file or the language
// library (a button without text is not counted), widths, separators and the
// enabled state.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "krlayer_settings/settings_store.h"
#include "toolbar_buttons_internal.h"

namespace {

// A toolbar in a hidden window, with a main ini file of its own.
class ToolbarButtons : public ::testing::Test {
 protected:
  // The fourth argument gives this test's temp folder, with its trailing backslash, to the layer,
  // so the ini writes below go there. TB_BUTTONSTRUCTSIZE has to be sent before any buttons are
  // added.
  void SetUp() override {
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir_.path() + "\\", 0);
    toolbar_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | TBSTYLE_LIST, 0, 0, 400, 30,
                               parent_.hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  }
  // Resetting with an empty folder keeps later tests from using this folder once the TempDir is
  // gone.
  void TearDown() override {
    DestroyWindow(toolbar_);
    krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
  }
  // Button text is read by command ID; a button without text gives an empty string.
  std::string Text(int command) {
    char text[256] = {};
    SendMessageA(toolbar_, TB_GETBUTTONTEXTA, command, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Width is read from the button's rectangle by command ID.
  int Width(int command) {
    RECT r = {};
    SendMessageA(toolbar_, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
    return r.right - r.left;
  }

  krtest::TempDir dir_;
  krtest::ParentRecorder parent_;
  HWND toolbar_ = nullptr;
};

// Only a button that gets non-blank text advances the count, but its record is filled either way.
// The next counted button then overwrites it: 30001 fills buttons[1], and 16646 replaces it there.
// A 3 gives 16645, 16646 and 30002, while 30003's spaces count as no text. With a null record, the
// count 7 comes back unchanged.
TEST_F(ToolbarButtons, TextsFromTheIniFileOrTheLanguageLibrary) {
  // 16645 has a language string; 30001 has none; 30002 only an ini text.
  bxrWritePrivateInifileString("TOOLBARTEXT", "16646", "Remove row");
  bxrWritePrivateInifileString("TOOLBARTEXT", "30002", "Extra");
  bxrWritePrivateInifileString("TOOLBARTEXT", "30003", "  ");
  char lang[256] = {};
  KRResLoadString(16645, lang, sizeof lang);
  ASSERT_STRNE(lang, "");
  const struct {
    int command;
    int image;
    bool counted;
  } cases[] = {{16645, 7, true}, {30001, 2, false}, {16646, 1, true},
               {30002, 4, true}, {30003, 3, false}};
  TBBUTTON buttons[5] = {};
  int count = 0;
  for (const auto& c : cases) {
    const int before = count;
    count = KRSetToolBarCmdInfo(toolbar_, count, &buttons[count], c.image, c.command,
                                TBSTATE_ENABLED, BTNS_BUTTON);
    EXPECT_EQ(count, before + (c.counted ? 1 : 0)) << c.command;
    // The record is filled either way.
    EXPECT_EQ(buttons[before].idCommand, c.command);
    EXPECT_EQ(buttons[before].iBitmap, c.image);
  }
  EXPECT_EQ(KRSetToolBarCmdInfo(toolbar_, 7, nullptr, 0, 16645, 0, 0), 7);
  ASSERT_EQ(count, 3);
  SendMessageA(toolbar_, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons));
  EXPECT_EQ(Text(16645), lang);
  EXPECT_EQ(Text(16646), "Remove row");
  EXPECT_EQ(Text(30002), "Extra");
  EXPECT_EQ(SendMessageA(toolbar_, TB_COMMANDTOINDEX, 30001, 0), -1);
}

// A positive TOOLBARWIDTH value sets the width (150). A value of 0 or the non-numeric "wide" falls
// back to the passed default of 60.
TEST_F(ToolbarButtons, WidthsSeparatorsAndEnabledState) {
  bxrWritePrivateInifileString("TOOLBARWIDTH", "101", "150");
  bxrWritePrivateInifileString("TOOLBARWIDTH", "102", "0");
  bxrWritePrivateInifileString("TOOLBARWIDTH", "103", "wide");
  TBBUTTON buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    buttons[i].idCommand = 101 + i;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].iString = -1;
  }
  SendMessageA(toolbar_, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
  for (int id : {101, 102, 103}) EXPECT_NE(KRSetToolBarCmdBtnWidth(toolbar_, id, 60), 0) << id;
  EXPECT_EQ(Width(101), 150);
  EXPECT_EQ(Width(102), 60);
  EXPECT_EQ(Width(103), 60);

  // A separator goes in at the given index and takes the index times 1000 as its command ID. After
  // the first insert the order is 101, 1000, 102, 103, so index 3 lands before 103. The passed
  // state is added to the enabled bit.
  EXPECT_NE(KRInsertSeparateToolBar(toolbar_, 1, 0, 0), 0);
  EXPECT_NE(KRInsertSeparateToolBar(toolbar_, 3, 0, TBSTATE_HIDDEN), 0);
  EXPECT_EQ(KRInsertSeparateToolBar(nullptr, 1, 0, 0), 0);
  const int order[] = {101, 1000, 102, 3000, 103};
  ASSERT_EQ(SendMessageA(toolbar_, TB_BUTTONCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) {
    TBBUTTON b = {};
    SendMessageA(toolbar_, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.idCommand, order[i]) << i;
    EXPECT_EQ((b.fsStyle & BTNS_SEP) != 0, order[i] % 1000 == 0) << i;
    if (order[i] == 3000) {
      EXPECT_EQ(b.fsState, TBSTATE_HIDDEN | TBSTATE_ENABLED);
    }
  }

  // Enabling and disabling change only TBSTATE_ENABLED, and the checked bit stays. An unknown
  // command or a null toolbar returns 0.
  SendMessageA(toolbar_, TB_SETSTATE, 102, MAKELPARAM(TBSTATE_ENABLED | TBSTATE_CHECKED, 0));
  EXPECT_NE(KRSetToolBarEnableStatus(toolbar_, 102, 0), 0);
  EXPECT_EQ(SendMessageA(toolbar_, TB_GETSTATE, 102, 0), TBSTATE_CHECKED);  // other bits stay
  EXPECT_NE(KRSetToolBarEnableStatus(toolbar_, 102, 1), 0);
  EXPECT_EQ(SendMessageA(toolbar_, TB_GETSTATE, 102, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(KRSetToolBarEnableStatus(toolbar_, 999, 1), 0);
  EXPECT_EQ(KRSetToolBarEnableStatus(nullptr, 102, 1), 0);
}

}  // namespace
