// The settings store against the platform's own profile and struct format,
// monitors, code pages and the run-time bound system libraries.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "settings_store.h"

TEST(PlatformStructs, SameFormatAsThePlatform) {
  krtest::TempDir dir;
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir.path() + "\\", 0);
  const std::string file = dir.file("s.ini");
  struct {
    int a;
    short b;
    unsigned char c[6];
  } rec = {-2, 300, {1, 2, 3, 250, 251, 0}}, back = {};
  ASSERT_TRUE(WritePrivateProfileStructA("S", "platform", &rec, sizeof rec, file.c_str()));
  EXPECT_EQ(bxrGetPrivateInifileStructByFileName("S", "platform", &back, sizeof back, "s.ini"), 1);
  EXPECT_EQ(std::memcmp(&rec, &back, sizeof rec), 0);
  ASSERT_EQ(bxrWritePrivateInifileStructByFileName("S", "ours", &rec, sizeof rec, "s.ini"), 1);
  std::memset(&back, 0, sizeof back);
  EXPECT_TRUE(GetPrivateProfileStructA("S", "ours", &back, sizeof back, file.c_str()));
  EXPECT_EQ(std::memcmp(&rec, &back, sizeof rec), 0);
  char a[64], b[64];
  GetPrivateProfileStringA("S", "platform", "", a, sizeof a, file.c_str());
  GetPrivateProfileStringA("S", "ours", "", b, sizeof b, file.c_str());
  EXPECT_STREQ(a, b);
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
}

TEST(PlatformFolders, ApplicationFolderIsTheProgramsWithoutTheLayerDll) {
  char folder[MAX_PATH];
  ASSERT_EQ(BxrGetCurrentAppPath(folder, sizeof folder), 1);
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  EXPECT_EQ(std::string(program).rfind(folder, 0), 0u);
  EXPECT_EQ(folder[strlen(folder) - 1], '\\');
  EXPECT_EQ(KRSetKRMainModuleFileName("  "), 1);
  EXPECT_EQ(KRGetMainModuleHandle(), nullptr);  // no bxrlayer.dll in this program
}

TEST(Monitors, SmokeOnTheTestDisplay) {
  krtest::ParentRecorder parent;
  RECT area;
  ASSERT_EQ(bxrGetMonitorWorkArea(parent.hwnd(), &area), 1);
  EXPECT_GT(area.right - area.left, 300);
  RECT usable = {area.left + 10, area.top + 10, area.left + 400, area.top + 300};
  RECT small = {area.left + 10, area.top + 10, area.left + 110, area.top + 110};
  EXPECT_EQ(bxrIsRectOnMonitor(parent.hwnd(), &usable), 1);
  EXPECT_EQ(bxrIsRectOnMonitor(parent.hwnd(), &small), 0);
  // A window hanging past the right edge is moved back, its size kept.
  MoveWindow(parent.hwnd(), area.right - 100, area.top + 20, 400, 300, FALSE);
  bxrKeepWindowOnMonitor(parent.hwnd(), parent.hwnd());
  RECT r;
  GetWindowRect(parent.hwnd(), &r);
  EXPECT_EQ(r.right, area.right);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_NE(bxrGetWindowMonitor(parent.hwnd(), parent.hwnd()), nullptr);
}

TEST(Fonts, CharacterSetFollowsTheLanguage) {
  krtest::ParentRecorder parent;
  HFONT font = bxrCreateFontByLangID(parent.hwnd(), 2052);
  ASSERT_NE(font, nullptr);
  LOGFONTA lf;
  GetObjectA(font, sizeof lf, &lf);
  EXPECT_EQ(lf.lfCharSet, 134);
  EXPECT_EQ(lf.lfWeight, 400);
  DeleteObject(font);
  EXPECT_EQ(bxrSetDlgItemFontByLangID(parent.hwnd(), 1234, 1041), nullptr);
  EXPECT_EQ(bxrGetCharSetByLangID(1041), 128);
  EXPECT_EQ(KRGetCodePageByLangID(2052), 936);
}

TEST(SystemLibraries, InternetBindingAndCommonControls) {
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 0);
  EXPECT_EQ(bxrInternetOpen("x", 0, nullptr, nullptr, 0), nullptr);  // unbound: nothing called
  EXPECT_EQ(bxrInternetAttemptConnect(0), 0u);
  ASSERT_EQ(BxrWinInternet_Load(), 1);
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 1);
  void* session = bxrInternetOpen("kestrel-test", 1 /* direct */, nullptr, nullptr, 0);
  EXPECT_NE(session, nullptr);
  if (session) {
    EXPECT_TRUE(bxrInternetCloseHandle(session));
  }
  BxrWinInternet_UnLoad();
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 0);
  EXPECT_EQ(bxrInitCommonControls(), 1);
  EXPECT_EQ(bxrInitCommonControls(), 1);
  bxrFreeCommonControls();
}

TEST(Language, CodePageSetterKeepsOtherLanguages) {
  const int start = bxrSetCodePageByLangID(1041);
  EXPECT_EQ(bxrSetCodePageByLangID(2052), 932);
  EXPECT_EQ(bxrSetCodePageByLangID(1033), 936);  // kept
  EXPECT_EQ(bxrSetCodePageByLangID(1041), 936);
  (void)start;
  // No catalog database and offline: the system language.
  EXPECT_EQ(KRGetCurLangID(), GetSystemDefaultLangID());
}
