// Rules of the editor helpers: the Find test of a cell, the tool-tip prefix
// table, the names of temporary files and uploads, view titles.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/strings.h"
#include "helpers.h"

namespace {

TEST(Helpers, UpperCaseKeepsTrailBytes) {
  // Each multibyte test sets the code page itself, so its expectations do not depend on what an
  // earlier test left set.
  bxrbase_setmbcp(932);
  // ヂ is 83 61: its trail byte is the letter a.
  EXPECT_EQ(kredit::MbUpper("a\x83\x61z"), "A\x83\x61Z");
  EXPECT_EQ(kredit::MbUpper("\x83"), "\x83");  // a lone lead byte at the end
}

// The cases expect whole-cell search to compare the entire cell and substring search to find the
// text anywhere, both ignoring case unless match_case is set. In the double-byte cases, a search
// text must never match a trail byte inside a character, and an empty cell never hits.
TEST(Helpers, FindTestOfACell) {
  bxrbase_setmbcp(932);
  struct Case {
    const char* cell;
    const char* text;
    bool whole, match_case, hit;
  };
  const Case cases[] = {
      {"M8", "m8", true, false, true},
      {"M8", "m8", true, true, false},
      {"M8x20", "m8", true, false, false},
      {"M8x20", "m8", false, false, true},
      {"M8x20", "m8", false, true, false},
      {"M8x20", "X2", false, false, true},
      {"\x83\x61", "\x83\x41", false, false, false},  // ヂ is not ア in other case
      {"\x83\x61", "\x83\x61", true, false, true},
      {"\x83\x41", "A", false, false, false},          // no hit inside a character
      {"a\x83\x41", "A", false, false, true},
      {"", "x", false, false, false},
  };
  // The streamed message names the failing case, since all cases share one expectation line.
  for (const Case& c : cases)
    EXPECT_EQ(kredit::CellMatches(c.cell, c.text, c.whole, c.match_case), c.hit)
        << c.cell << " / " << c.text << " whole " << c.whole << " case " << c.match_case;
}

// Worked cases: block 2 gives 81 and blocks 1 and 3 give 80 for 40006, 40003 and 40008. Forcing
// turns 81 into 80 and lets blocks 0 and 3 yield 80 where they gave 0 unforced. Commands 40001,
// 40002 and 24577 always give 0 here.
TEST(Helpers, ToolTipPrefixByCommandBlockAndForce) {
  struct Case {
    int command, block;
    bool force;
    int prefix;
  };
  const Case cases[] = {
      {40006, 2, false, 81}, {40006, 1, false, 80}, {40006, 3, false, 80}, {40006, 0, false, 0},
      {40006, 2, true, 80},  {40003, 2, false, 81}, {40010, 0, true, 80},  {40008, 1, false, 80},
      {40008, 2, false, 81}, {40008, 3, false, 0},  {40008, 3, true, 80},  {40008, 0, false, 0},
      {40001, 2, true, 0},   {40002, 1, false, 0},  {24577, 3, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kredit::ToolTipPrefixID(c.command, c.block, c.force), c.prefix)
        << c.command << " block " << c.block << " force " << c.force;
}

// A local name gets ".etf" appended and the folder argument is ignored. Without one, the fixed
// name goes into the folder, and a backslash is added when it is missing.
TEST(Helpers, SaveNamesFitTheirBuffersOrAreRefused) {
  const std::string local = "C:\\data\\00000004.dat";
  EXPECT_EQ(kredit::SaveTempFileName(&local, "ignored"), "C:\\data\\00000004.dat.etf");
  EXPECT_EQ(kredit::SaveTempFileName(nullptr, "C:\\Temp\\"), "C:\\Temp\\bxrkrdat.tmp");
  EXPECT_EQ(kredit::SaveTempFileName(nullptr, "C:\\Temp"), "C:\\Temp\\bxrkrdat.tmp");
  // kTempNameMax - 4 characters plus ".etf" fills the limit exactly, so one more character is
  // refused with an empty string.
  const std::string fits(kredit::kTempNameMax - 4, 'a');
  EXPECT_EQ(kredit::SaveTempFileName(&fits, ""), fits + ".etf");
  const std::string too_long = fits + "a";
  EXPECT_EQ(kredit::SaveTempFileName(&too_long, ""), "");

  // The upload name joins the user, the file's base name without folder or extension, and the
  // section, with hyphens.
  EXPECT_EQ(kredit::OnlineUploadName("alice", "C:\\db\\00000004.dat", "BXRDATA"),
            "alice-00000004-BXRDATA");
  EXPECT_EQ(kredit::OnlineUploadName("u", "00000004.dat", "V_A_0"), "u-00000004-V_A_0");
  // The user is sized so "-x-BXRDATA" brings the result to kUploadNameMax exactly, so one more
  // character must give an empty name.
  const std::string user(kredit::kUploadNameMax - std::string("-x-BXRDATA").size(), 'u');
  EXPECT_EQ(kredit::OnlineUploadName(user, "x.dat", "BXRDATA").size(), kredit::kUploadNameMax);
  EXPECT_EQ(kredit::OnlineUploadName(user + "u", "x.dat", "BXRDATA"), "");
}

// Views 0 to 7 map to consecutive IDs from 24577, and anything outside that range gives 0.
TEST(Helpers, ViewTitles) {
  EXPECT_EQ(kredit::ViewTitleStringID(0), 24577);
  EXPECT_EQ(kredit::ViewTitleStringID(3), 24580);
  EXPECT_EQ(kredit::ViewTitleStringID(7), 24584);
  EXPECT_EQ(kredit::ViewTitleStringID(8), 0);
  EXPECT_EQ(kredit::ViewTitleStringID(-1), 0);
}

}  // namespace
