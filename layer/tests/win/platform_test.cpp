// The settings store against the platform's own profile and struct format,
// monitors, code pages and the run-time bound system libraries.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kr_test_util.h"
#include "kr_win_harness.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "krlayer_settings/settings_store.h"

// Each direction is checked: the platform writes a struct that the layer reads back, then the
// layer writes one that the platform reads back, and finally the two stored strings must match
// byte for byte.
TEST(PlatformStructs, SameFormatAsThePlatform) {
  krtest::TempDir dir;
  // The temporary folder, with a trailing backslash, becomes where bare file names such as "s.ini"
  // resolve. The reset at the end of the test returns later tests to the default folder.
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir.path() + "\\", 0);
  const std::string file = dir.file("s.ini");
  struct {
    int a;
    short b;
    // The fields add up to 12 bytes, so the struct has no padding and memcmp compares only set
    // bytes. The bytes 250, 251 and a zero check that the encoding handles high values and an
    // embedded zero.
    unsigned char c[6];
  } rec = {-2, 300, {1, 2, 3, 250, 251, 0}}, back = {};
  ASSERT_TRUE(WritePrivateProfileStructA("S", "platform", &rec, sizeof rec, file.c_str()));
  EXPECT_EQ(bxrGetPrivateInifileStructByFileName("S", "platform", &back, sizeof back, "s.ini"), 1);
  EXPECT_EQ(std::memcmp(&rec, &back, sizeof rec), 0);
  ASSERT_EQ(bxrWritePrivateInifileStructByFileName("S", "ours", &rec, sizeof rec, "s.ini"), 1);
  // The buffer is cleared again so that a read that writes nothing fails the memcmp instead of
  // passing on the earlier result.
  std::memset(&back, 0, sizeof back);
  EXPECT_TRUE(GetPrivateProfileStructA("S", "ours", &back, sizeof back, file.c_str()));
  EXPECT_EQ(std::memcmp(&rec, &back, sizeof rec), 0);
  char a[64], b[64];
  // Reading the entries as plain strings shows the stored text. Equal strings mean the layer
  // writes exactly the platform's format, not merely a format it can read back itself.
  GetPrivateProfileStringA("S", "platform", "", a, sizeof a, file.c_str());
  GetPrivateProfileStringA("S", "ours", "", b, sizeof b, file.c_str());
  EXPECT_STREQ(a, b);
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
}

// Sets the file's last write time an hour and `seconds` back, so that the
// settings keep what they read of it.
static void age_profile_file(const std::string& file, int seconds) {
  // FILE_WRITE_ATTRIBUTES is the only access SetFileTime needs on the handle.
  HANDLE h = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  // FILETIME counts 100-nanosecond units, so a second is 10,000,000 of them. With seconds = 3 the
  // time moves back (3600 + 3) * 10^7 = 36,030,000,000 units.
  t.QuadPart -= (3600ull + static_cast<unsigned>(seconds)) * 10000000ull;
  FILETIME old = {t.LowPart, t.HighPart};
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
  CloseHandle(h);
}

// For every case, each read is made at every buffer size by both readers, with "" as the default.
// The returned counts and the whole buffers must be equal.
TEST(PlatformProfile, SettingsAnswerAsThePlatformsReader) {
  krtest::TempDir dir;
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, dir.path() + "\\", 0);
  const std::string file = dir.file("s.ini");
  struct Case {
    const char* what;
    const char* text;  // null: no file
    std::vector<std::pair<const char*, const char*>> reads;
  } cases[] = {
      {"spaces around names and values, case of names",
       "[Set]\r\nKey = Value \r\n  spaced=  a b  \r\nempty=\r\nnone =   \r\n",
       {{"Set", "Key"}, {"sET", "key"}, {"Set", "spaced"}, {"Set", "empty"}, {"Set", "none"},
        {"Set", "missing"}, {"Other", "Key"}, {" Set ", "Key"}, {"Set", " Key"}}},
      {"quotes", "[Q]\nd=\"quoted\"\ns='single'\nhalf=\"open\nmixed=\"a'\none=\"\nin=a\"b\"\n",
       {{"Q", "d"}, {"Q", "s"}, {"Q", "half"}, {"Q", "mixed"}, {"Q", "one"}, {"Q", "in"}}},
      {"comments", "; lead\n[C]\n;k=hidden\nk=shown ; not a comment\n# hash=1\n",
       {{"C", "k"}, {"C", ";k"}, {"C", "# hash"}}},
      {"sections and keys written twice", "[D]\na=1\na=2\n[E]\nb=1\n[D]\nc=3\n[d]\na=4\n",
       {{"D", "a"}, {"D", "c"}, {"E", "b"}, {"e", "B"}}},
      {"a key without a value", "[N]\nbare\nbare=late\nother=1\n",
       {{"N", "bare"}, {"N", "other"}}},
      // "ボルト" and the name "名" in code page 932.
      {"code page 932 bytes", "[J]\r\nname=\x83\x7b\x83\x8b\x83\x67\r\n\x96\xbc=1\r\n",
       {{"J", "name"}, {"J", "\x96\xbc"}}},
      {"values the buffer cuts", "[T]\nlong=abcdefghij\nq=\"abcdef\"\n",
       {{"T", "long"}, {"T", "q"}}},
      {"no line end at the end, tabs", "[L]\n\tk\t=\tv\t\nlast=end",
       {{"L", "k"}, {"L", "last"}}},
      {"keys before the sections, a section line without its bracket",
       "top=1\n[bad\nk=v\n[G]\nk=w\n", {{"G", "k"}, {"bad", "k"}}},
      {"spaces inside the brackets", "[ S ]\nk=v\n", {{"S", "k"}, {" S ", "k"}}},
      {"a lone carriage return", "[R]\ra=1\r[R2]\nb=2\n", {{"R", "a"}, {"R2", "b"}}},
      {"an empty file", "", {{"S", "k"}}},
      {"no file", nullptr, {{"S", "k"}}},
  };
  // Sizes run from ample down to 1, which leaves room only for the terminator. Sizes 8 and 7 cut
  // the ten-letter "abcdefghij" and fall just around the quoted "abcdef", which is eight
  // characters with its quotes.
  const int sizes[] = {256, 8, 7, 3, 2, 1};
  int n = 0;
  for (const Case& c : cases) {
    // Deleting first makes the "no file" case truly fileless and stops text from the previous case
    // leaking into the next.
    DeleteFileA(file.c_str());
    if (c.text) {
      ASSERT_TRUE(krtest::write_file(file, std::string(c.text)));
      // Because n grows with each case, every file written gets a different write time as well as
      // different content.
      age_profile_file(file, ++n);
    }
    for (const auto& r : c.reads) {
      for (int size : sizes) {
        // Both buffers start as the same number of zero bytes. Comparing the whole strings
        // therefore also catches any difference written after the terminator.
        std::string ours(static_cast<size_t>(size), '\0'), theirs(ours);
        const int got = bxrGetPrivateInifileStringByFileName(r.first, r.second, &ours[0], size,
                                                             "s.ini");
        const int want = static_cast<int>(
            GetPrivateProfileStringA(r.first, r.second, "", &theirs[0], size, file.c_str()));
        EXPECT_EQ(got, want) << c.what << ": [" << r.first << "] " << r.second << " in " << size;
        EXPECT_EQ(ours, theirs) << c.what << ": [" << r.first << "] " << r.second << " in "
                                << size;
      }
    }
  }
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, {}, 0);
}

TEST(PlatformFolders, ApplicationFolderIsTheProgramsWithoutTheLayerDll) {
  char folder[MAX_PATH];
  ASSERT_EQ(BxrGetCurrentAppPath(folder, sizeof folder), 1);
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  // rfind with start 0 returns 0 only when the program's full path begins with the folder the
  // layer reports.
  EXPECT_EQ(std::string(program).rfind(folder, 0), 0u);
  EXPECT_EQ(folder[strlen(folder) - 1], '\\');
  // A blank name is accepted, and the main module handle then stays null.
  EXPECT_EQ(KRSetKRMainModuleFileName("  "), 1);
  EXPECT_EQ(KRGetMainModuleHandle(), nullptr);  // no bxrlayer.dll in this program
}

TEST(Monitors, SmokeOnTheTestDisplay) {
  krtest::ParentRecorder parent;
  RECT area;
  ASSERT_EQ(bxrGetMonitorWorkArea(parent.hwnd(), &area), 1);
  EXPECT_GT(area.right - area.left, 300);
  // The larger 390 by 290 rectangle must count as on the monitor and the 100 by 100 one must not,
  // both placed at the same corner.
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
  // The caller owns the font it gets back and deletes it here.
  DeleteObject(font);
  EXPECT_EQ(bxrSetDlgItemFontByLangID(parent.hwnd(), 1234, 1041), nullptr);
  EXPECT_EQ(bxrGetCharSetByLangID(1041), 128);
  EXPECT_EQ(KRGetCodePageByLangID(2052), 936);
}

TEST(SystemLibraries, InternetBindingAndCommonControls) {
  // Another test of the same program may have bound the library and left it.
  BxrWinInternet_UnLoad();
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 0);
  EXPECT_EQ(bxrInternetOpen("x", 0, nullptr, nullptr, 0), nullptr);  // unbound: nothing called
  EXPECT_EQ(bxrInternetAttemptConnect(0), 0u);
  ASSERT_EQ(BxrWinInternet_Load(), 1);
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 1);
  void* session = bxrInternetOpen("kestrel-test", 1 /* direct */, nullptr, nullptr, 0);
  EXPECT_NE(session, nullptr);
  if (session) {
    // The session is closed while the library is still bound. After the unload, the wrappers call
    // nothing, as the unbound check above shows.
    EXPECT_TRUE(bxrInternetCloseHandle(session));
  }
  BxrWinInternet_UnLoad();
  EXPECT_EQ(BxrWinInternet_IsLoaded(), 0);
  // A second initialization also returns 1, and a single free follows both calls.
  EXPECT_EQ(bxrInitCommonControls(), 1);
  EXPECT_EQ(bxrInitCommonControls(), 1);
  bxrFreeCommonControls();
}

TEST(Language, CodePageSetterKeepsOtherLanguages) {
  // Each call returns the code page in force before it. Setting 1041 makes the next call report
  // 932, and setting 2052 makes the following ones report 936.
  const int start = bxrSetCodePageByLangID(1041);
  EXPECT_EQ(bxrSetCodePageByLangID(2052), 932);
  EXPECT_EQ(bxrSetCodePageByLangID(1033), 936);  // kept
  EXPECT_EQ(bxrSetCodePageByLangID(1041), 936);
  (void)start;
  // No catalog database and offline: the system language.
  EXPECT_EQ(KRGetCurLangID(), GetSystemDefaultLangID());
}
