// Language choice, code pages and the window placement rules.
#include <gtest/gtest.h>

#include "lang_rules.h"

using krlayer::Rect;

TEST(LangRules, CodePagesCharSetsAndLibraryNames) {
  EXPECT_EQ(krlayer::CodePageByLangId(1041, 1252), 932);
  EXPECT_EQ(krlayer::CodePageByLangId(2052, 1252), 936);
  EXPECT_EQ(krlayer::CodePageByLangId(0x0804 | 0x400, 1252), 936);  // any Chinese sublanguage
  EXPECT_EQ(krlayer::CodePageByLangId(1033, 1252), 1252);
  EXPECT_EQ(krlayer::CharSetByLangId(2052), 134);
  EXPECT_EQ(krlayer::CharSetByLangId(1041), 128);
  EXPECT_EQ(krlayer::CharSetByLangId(1033), 128);
  EXPECT_EQ(krlayer::ResLibName("cn"), "krrescn.dll");
  EXPECT_EQ(krlayer::ResLibName(""), "krresjp.dll");
}

TEST(LangRules, UserInterfaceLanguage) {
  struct Case {
    bool online, switching, db;
    int db_cp, sys, expected;
  } cases[] = {
      {true, false, true, 936, 2052, 1041},  {false, true, false, 0, 2052, 1041},
      {false, false, true, 936, 1041, 2052}, {false, false, true, 932, 2052, 1041},
      {false, false, false, 0, 2052, 2052},  {false, false, false, 0, 1033, 1033},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krlayer::ChooseLangId(c.online, c.switching, c.db, c.db_cp, c.sys), c.expected);
}

TEST(PlacementRules, UsableRectangle) {
  const Rect area{0, 0, 1280, 1000};
  struct Case {
    Rect r;
    bool usable;
  } cases[] = {
      {{100, 100, 500, 400}, true},
      {{100, 100, 200, 200}, false},      // 100 x 100: neither side above 150
      {{100, 100, 251, 200}, true},       // one side above 150 is enough
      {{1131, 100, 1431, 400}, false},    // left edge within 150 of the right edge
      {{1129, 100, 1429, 400}, true},
      {{-400, 100, 0, 400}, false},       // wholly left of the area
      {{-399, 100, 1, 400}, true},
      {{0, 0, 1280, 500}, false},         // as wide as the area
      {{100, 851, 400, 900}, false},      // top within 150 of the bottom
      {{500, 400, 100, 100}, true},       // reversed edges measure the same
  };
  for (const Case& c : cases)
    EXPECT_EQ(krlayer::IsRectUsable(c.r, area), c.usable)
        << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST(PlacementRules, KeepInArea) {
  const Rect area{1280, 0, 2560, 1000};  // a second monitor to the right
  struct Case {
    Rect in, out;
  } cases[] = {
      {{1300, 10, 1400, 110}, {1300, 10, 1400, 110}},
      {{2500, 10, 2700, 110}, {2360, 10, 2560, 110}},
      {{100, 950, 300, 1100}, {1280, 850, 1480, 1000}},
      {{1200, -50, 2800, 1200}, {1280, 0, 2880, 1250}},  // larger: left and top win
  };
  for (const Case& c : cases) {
    const Rect r = krlayer::KeepRectInArea(c.in, area);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}
