// Expression texts and variable tokens: the syntax check and translation into
// the stored form, the translation back into names, the condition split and
// the bounds of the exported forms that take no buffer size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bxrcontext.h"
#include "codepage_fixture.h"
#include "programs/bxrexpr.h"
#include "values_test_util.h"

namespace expr_token_test {

namespace {

struct ChangeCase {
  const char* source;
  const char* stored;
  int error;
};

class Tokens : public ::testing::Test {
 protected:
  valtest::Vars vars{{{1, "A"}, {2, "B"}, {3, "D"}, {5, "H"}, {12, "LEN"}}};
};

TEST_F(Tokens, ChangeChecksAndTranslates) {
  const ChangeCase cases[] = {
      {"D/2+H", "W3/2+W5", 0},
      {"A>1 OR B<2", "W1>1ORW2<2", 0},
      {"D AND H", "W3ANDW5", 0},
      {"D*(2+H", "W3*(2+W5", 2},
      {"D*/2", "W3*/2", 8},
      {"D+", "W3+", 8},
      {"sin(D)", "sin(W3)", 0},
      {"XY(D)", "XY(W3)", 0},
      {"ABSX(D)", "ABSX(W3)", 0},     // begins with a function name
      {"ATAN2(D)", "ATAN2(D)", 8},    // "(" may not follow a digit
      {"WIDTH(D)", "WIDTH(D)", 8},
      // Split inside the name COLOR: the halves COL and >1 stay as written.
      {"COLOR>1", "COLOR>1", 0},
      // A text literal after "=" is copied without translation or check;
      // its blanks go like all others.
      {"D=$a b(", "W3=$ab(", 0},
      {"$D+", "$D+", 0},
      {"W7", "W7", 0},                 // no variable named W7
      {"UA*2+LEN", "UA*2+W12", 0},
      {"?X+1", "?X+1", 0},
      {"1.5*D", "1.5*W3", 0},
      {"D.5", "D.5", 8},               // a letter may not be followed by "."
      {"(-D)", "(-W3)", 0},
      {"D>=2", "W3>=2", 0},
      {"D<>H", "W3<>W5", 0},
      {"D=H", "W3=W5", 0},
      {"(A OR B*/2", "(W1ORW2*/2", 10},  // bits of both halves joined
      {"", "", 0},
      {"   ", "", 0},
      {"D(", "D(", 8},                 // "(" may not end a text
  };
  for (const auto& c : cases) {
    char out[BXR_CALC_STR_MAX];
    std::memset(out, 'x', sizeof out);
    int error = bxrCalcStrChange(c.source, out, &vars.data);
    EXPECT_EQ(error, c.error) << c.source;
    EXPECT_STREQ(out, c.stored) << c.source;
  }
}

TEST_F(Tokens, DoubleByteNamesAreRefusedBeforeTheLastPosition) {
  CodePage cp(932);
  const ChangeCase cases[] = {
      // 長さ+1 and D+長 in code page 932
      {"\x92\xB7\x82\xB3+1", "\x92\xB7\x82\xB3+1", 8},
      {"D+\x92\xB7", "W3+\x92\xB7", 8},
      {"\x92\xB7", "\x92\xB7", 0},
  };
  for (const auto& c : cases) {
    char out[BXR_CALC_STR_MAX] = {};
    EXPECT_EQ(bxrCalcStrChange(c.source, out, &vars.data), c.error) << c.source;
    EXPECT_STREQ(out, c.stored) << c.source;
  }
}

TEST_F(Tokens, NullArgumentsWriteNothing) {
  char out[16] = "untouched";
  EXPECT_EQ(bxrCalcStrChange(nullptr, out, &vars.data), 0);
  EXPECT_EQ(bxrCalcStrChange("D", out, nullptr), 0);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(bxrCalcStrChange("D+", nullptr, &vars.data), 8);
}

TEST_F(Tokens, TranslateBack) {
  struct {
    const char* stored;
    const char* text;
  } cases[] = {
      {"W3/2+W5", "D/2+H"},
      {"W1>1ORW2<2", "A>1ORB<2"},
      {"W7", "W7"},          // no variable of ID 7
      {"W12*W3", "LEN*D"},
      {"WW3", "WD"},
      {"$W3", "$D"},         // the search knows no text literals
      {"W-3", "W-3"},
      {"W", "W"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[BXR_CALC_TRANSLATE_MAX];
    int n = bxrCalcStr_Translate(c.stored, out, &vars.data);
    EXPECT_STREQ(out, c.text) << c.stored;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text))) << c.stored;
  }
}

TEST(TokensQuirks, LeadingZerosOfAnIdReadBackAsDigits) {
  valtest::Vars vars{{{7, "D"}}};
  char out[64];
  bxrCalcStr_Translate("W007+W7", out, &vars.data);
  EXPECT_STREQ(out, "D07+D");
  char stored[BXR_CALC_STR_MAX];
  EXPECT_EQ(bxrCalcStrChange("D07", stored, &vars.data), 0);
  EXPECT_STREQ(stored, "D07");  // D07 is a name of its own
}

TEST_F(Tokens, TranslateNullCases) {
  char out[32] = "untouched";
  EXPECT_EQ(bxrCalcStr_Translate("W3", nullptr, &vars.data), 0);
  EXPECT_EQ(bxrCalcStr_Translate(nullptr, out, &vars.data), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(bxrCalcStr_Translate("W3+1", out, nullptr), 0);
  EXPECT_STREQ(out, "W3+1");
}

TEST_F(Tokens, TrailByteWIsNoToken) {
  CodePage cp(932);
  // 0x83 0x57 is a katakana whose trail byte is 'W'.
  char out[32];
  bxrCalcStr_Translate("\x83\x57" "3+W3", out, &vars.data);
  EXPECT_STREQ(out, "\x83\x57" "3+D");
}

TEST_F(Tokens, ExportedFormsStayWithinTheirMaximum) {
  // Each half of a long condition translates into at most 1023 bytes; the
  // buffer receives at most BXR_CALC_STR_MAX bytes and the overflow is
  // reported.
  valtest::Vars longNames{{{1, "A"}}};
  std::string half;
  for (int i = 0; i < 400; ++i) half += i ? "+A" : "A";  // 799 bytes, 1199 translated
  std::string source = half + "OR" + half;
  std::vector<char> out(BXR_CALC_STR_MAX + 64, '#');
  EXPECT_EQ(bxrCalcStrChange(source.c_str(), out.data(), &longNames.data), BXR_CALC_ERR_MEMORY);
  size_t len = std::strlen(out.data());
  EXPECT_LE(len, static_cast<size_t>(BXR_CALC_STR_MAX - 1));
  for (size_t i = len + 1; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << i;
  // The output ends on whole tokens.
  std::string text(out.data());
  EXPECT_EQ(text.substr(0, 4), "W1+W");
  EXPECT_NE(text.find("OR"), std::string::npos);

  // The translation back writes at most 1024 bytes.
  std::string stored;
  for (int i = 0; i < 300; ++i) stored += "W12+";
  std::vector<char> back(BXR_CALC_TRANSLATE_MAX + 64, '#');
  int n = bxrCalcStr_Translate(stored.c_str(), back.data(), &vars.data);
  EXPECT_EQ(n, BXR_CALC_TRANSLATE_MAX - 1);
  EXPECT_EQ(back[n], 0);
  for (size_t i = n + 1; i < back.size(); ++i) ASSERT_EQ(back[i], '#') << i;
}

TEST_F(Tokens, ResultShorterThanTheMaximumWritesOnlyItsBytes) {
  // A caller's buffer that holds the result is never written past it.
  char out[12];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(bxrCalcStrChange("D+H", out, &vars.data), 0);
  EXPECT_STREQ(out, "W3+W5");
  EXPECT_EQ(out[6], '#');
}

TEST_F(Tokens, SizedFormsBoundTheirOutput) {
  char out[6];
  EXPECT_EQ(bxr::calc_str_change("D/2+H", out, sizeof out, &vars.data), BXR_CALC_ERR_MEMORY);
  EXPECT_STREQ(out, "W3/2+");
  EXPECT_EQ(bxr::calc_str_translate("W12+W12", out, sizeof out, &vars.data), 5);
  EXPECT_STREQ(out, "LEN+L");
}

TEST_F(Tokens, CurrentContextForms) {
  bxrcurrentdb db = {};
  bxrcurrentdbini(1, &db);
  bxr::set_current_db(&db);
  char out[64];
  EXPECT_EQ(bxrgCalcStrChange("D+1", out), 0);
  EXPECT_STREQ(out, "D+1");  // the empty context has no variables
  std::swap(db.data, vars.data);
  EXPECT_EQ(bxrgCalcStrChange("D+1", out), 0);
  EXPECT_STREQ(out, "W3+1");
  EXPECT_EQ(bxrgCalcStr_Translate("W3+1", out), 3);
  EXPECT_STREQ(out, "D+1");
  std::swap(db.data, vars.data);
  bxr::set_current_db(nullptr);
  bxrcurrentdbfree(&db);
  EXPECT_EQ(bxrGetCurrentDB(), bxrGetDefaultCurrentDB());
}

}  // namespace

}  // namespace expr_token_test
