// Text tests, bounded copies, edits in place and new texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "bxrstr.h"
#include "codepage_fixture.h"

namespace bxrstr_test {

namespace {

// Turns a text allocated by the library into a std::string and frees it. A null result shows as
// "<null>", so it never passes for "".
std::string take(char* t) {
  std::string s = t ? t : "<null>";
  bxr_free(t);
  return s;
}

}  // namespace

// The code page decides which bytes bxrIsTwoByteChar treats as lead bytes: 0xD5 under 936 but not
// under 932, and 0x95 under 932. The saved code page is put back at the end.
TEST(CodePageSetter, SetsTheLeadByteTestOfTheLibrary) {
  int saved = kr_get_mbcp();
  ASSERT_EQ(bxrbase_setmbcp(936), 0);
  EXPECT_EQ(kr_get_mbcp(), 936);
  EXPECT_NE(bxrIsTwoByteChar(0xD5), 0);
  ASSERT_EQ(bxrbase_setmbcp(932), 0);
  EXPECT_EQ(kr_get_mbcp(), 932);
  EXPECT_EQ(bxrIsTwoByteChar(0xD5), 0);
  EXPECT_NE(bxrIsTwoByteChar(0x95), 0);
  EXPECT_EQ(bxrIsTwoByteChar('a'), 0);
  bxrbase_setmbcp(saved);
}

// Copies at most size-1 bytes and never splits a double-byte character. It zero-fills the rest of
// size and returns the copied length. For "abc" + CP932_HYO with size 5 there are 4 bytes of room,
// but the character would take bytes 3 and 4, so the copy stops at 3.
TEST(StrNcpy, CutsBeforeADoubleByteCharacterThatDoesNotFit) {
  struct Case {
    int cp;
    const char* src;
    int size;
    std::string expected;
    int length;
  } cases[] = {
      {932, "abcdef", 5, "abcd", 4},
      {932, "abc" CP932_HYO, 5, "abc", 3},
      {932, "ab" CP932_HYO, 5, "ab" CP932_HYO, 4},
      {932, "abc" CP936_CHENG, 5, "abc\xD5", 4},  // two single bytes in 932
      {936, "abc" CP936_CHENG, 5, "abc", 3},
      {932, CP932_SO CP932_SO, 4, CP932_SO, 2},
      {932, "abc", 1, "", 0},
      {932, "abc", 4, "abc", 3},
  };
  for (const auto& c : cases) {
    CodePage cp(c.cp);
    char buf[16];
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(bxr_strncpy(buf, c.src, c.size), c.length) << c.src;
    EXPECT_EQ(std::string(buf), c.expected) << c.src;
    for (int i = c.length; i < c.size; ++i) EXPECT_EQ(buf[i], 0) << "byte " << i << " not cleared";
    EXPECT_EQ(buf[c.size], 'X') << "wrote past size";
  }
  // A zero or negative size, a null source or a null target returns 0 without writing.
  char buf[4] = {'X', 'X', 'X', 'X'};
  EXPECT_EQ(bxr_strncpy(buf, "abc", 0), 0);
  EXPECT_EQ(bxr_strncpy(buf, nullptr, 4), 0);
  EXPECT_EQ(bxr_strncpy(nullptr, "abc", 4), 0);
  EXPECT_EQ(bxr_strncpy(buf, "abc", -3), 0);
  EXPECT_EQ(buf[0], 'X');
}

// bxrIsStrNull is true only for null or "". bxrIsStrNullSpace also accepts blanks, but not tabs.
// bxrIsNum accepts "1-2" and "E", so it checks which characters appear, not their order; an inner
// blank or another letter fails it.
TEST(TextTests, BlanksNumbersAndFractions) {
  EXPECT_EQ(bxrIsStrNull(nullptr), 1);
  EXPECT_EQ(bxrIsStrNull(""), 1);
  EXPECT_EQ(bxrIsStrNull(" "), 0);
  EXPECT_EQ(bxrIsStrNullSpace("\t"), 0);
  EXPECT_EQ(bxrIsStrNullSpace("   "), 1);
  EXPECT_EQ(bxrIsStrNullSpace(nullptr), 1);
  EXPECT_EQ(bxrIsStrNullSpace(" a "), 0);
  struct {
    const char* text;
    int num;
  } nums[] = {{"12", 1}, {"1-2", 1}, {"E", 1}, {"-1.5e+3", 1}, {"   ", 0},
              {"1 2", 0}, {"12a", 0}, {"", 0}, {nullptr, 0}};
  for (const auto& n : nums) EXPECT_EQ(bxrIsNum(n.text), n.num) << (n.text ? n.text : "null");
  // Counts the digits after the dot; a text with no dot gives 0.
  EXPECT_EQ(bxrGetFractionWidth("0.001"), 3);
  EXPECT_EQ(bxrGetFractionWidth("1"), 0);
  EXPECT_EQ(bxrGetFractionWidth(nullptr), 0);
  EXPECT_EQ(bxrgetstrlength(nullptr), 0);
  // Counts bytes, so one double-byte character gives 2.
  EXPECT_EQ(bxrgetstrlength(CP932_HYO), 2);
}

// bxratoi skips leading blanks, stops at the first non-digit and clamps to the int range. bxratof
// reads decimals and exponents but gives 0 for hex and "inf".
TEST(TextConversions, NumbersAndComparisons) {
  EXPECT_EQ(bxratoi(" 42x"), 42);
  EXPECT_EQ(bxratoi("-7"), -7);
  EXPECT_EQ(bxratoi("99999999999"), INT_MAX);
  EXPECT_EQ(bxratoi("-99999999999"), INT_MIN);
  EXPECT_EQ(bxratoi(nullptr), 0);
  EXPECT_DOUBLE_EQ(bxratof("1.5e2"), 150.0);
  EXPECT_DOUBLE_EQ(bxratof(" -0.25"), -0.25);
  EXPECT_DOUBLE_EQ(bxratof("0x10"), 0.0);
  EXPECT_DOUBLE_EQ(bxratof("inf"), 0.0);
  EXPECT_DOUBLE_EQ(bxratof(nullptr), 0.0);
  EXPECT_EQ(bxr_atoi(bxrsetstr(nullptr, "12")), 12);
  EXPECT_DOUBLE_EQ(bxr_atof(bxrsetstr(nullptr, "2.5")), 2.5);
  EXPECT_EQ(bxr_atoi(nullptr), 0);
  // Null compares equal to "". Bytes compare unsigned, so 0x95 sorts after 'a'.
  EXPECT_EQ(bxr_str_cmp(nullptr, ""), 0);
  EXPECT_EQ(bxr_str_cmp("\x95", "a"), 1);  // unsigned bytes
  EXPECT_EQ(bxr_str_cmp("a", "b"), -1);
  EXPECT_EQ(bxr_str_icmp("ABC", "abc"), 0);
  EXPECT_LT(bxr_str_icmp("abc", "ABD"), 0);
  EXPECT_EQ(bxr_str_icmp(nullptr, ""), 0);
}

// Under 932 these three calls step over double-byte characters, so only the one real backslash is
// counted, deleted or replaced. Under code page 0 every 0x5C byte counts: 3 here.
TEST(SingleByteEdits, StepOverDoubleByteCharacters) {
  const std::string text = CP932_HYO "\\a" CP932_SO;
  struct Case {
    int cp;
    int count;
    std::string deleted;
    std::string replaced;
  } cases[] = {
      {932, 1, CP932_HYO "a" CP932_SO, CP932_HYO "/a" CP932_SO},
      {0, 3, "\x95" "a\x83", "\x95/" "/a\x83/"},
  };
  for (const auto& c : cases) {
    CodePage cp(c.cp);
    EXPECT_EQ(bxrchrcnt(text.c_str(), '\\'), c.count) << c.cp;
    std::string d = text;
    EXPECT_EQ(bxrDelChar(d.data(), '\\'), static_cast<int>(c.deleted.size()));
    EXPECT_EQ(std::string(d.c_str()), c.deleted);
    std::string r = text;
    char* end = bxrreplacechar(r.data(), '\\', '/');
    EXPECT_EQ(std::string(r.c_str()), c.replaced);
    // bxrreplacechar returns a pointer to the text's terminator.
    EXPECT_EQ(end, r.data() + r.size());
  }
  EXPECT_EQ(bxrDelChar(nullptr, 'a'), 0);
  EXPECT_EQ(bxrreplacechar(nullptr, 'a', 'b'), nullptr);
}

// Leading blanks are removed by moving the text left, and trailing ones by cutting. A text of
// blanks only is left whole by the right trim. Each call returns 1.
TEST(SpaceTrim, LeftAndRight) {
  char a[] = "  ab ";
  EXPECT_EQ(bxrStrDelLSpace(a, sizeof a), 1);
  EXPECT_STREQ(a, "ab ");
  char b[] = "ab  ";
  EXPECT_EQ(bxrStrDelRSpace(b, sizeof b), 1);
  EXPECT_STREQ(b, "ab");
  char c[] = "   ";
  EXPECT_EQ(bxrStrDelRSpace(c, sizeof c), 1);
  EXPECT_STREQ(c, "   ");  // blanks only: left alone
  char d[] = "\tab\t";
  bxrStrDelLSpace(d, sizeof d);
  bxrStrDelRSpace(d, sizeof d);
  EXPECT_STREQ(d, "\tab\t");  // tabs are not blanks
  // A buffer larger than its text: the bytes behind the text do not count.
  char e[16] = "ab  ";
  std::memset(e + 5, 'Z', 10);
  bxrStrDelRSpace(e, sizeof e);
  EXPECT_STREQ(e, "ab");
  char f[8] = "xyz";
  bxrStrDelLSpace(f, 2);
  EXPECT_EQ(f[1], 0);  // the last byte of the given size is always cleared
  EXPECT_EQ(bxrStrDelLSpace(nullptr, 4), 0);
  // A size of 0 returns 0.
  EXPECT_EQ(bxrStrDelRSpace(b, 0), 0);
}

TEST(Escapes, BackslashSequencesRewrittenInPlace) {
  struct Case {
    int cp;
    std::string in, out;
  } cases[] = {
      {932, "a\\nb", "a\nb"},
      {932, "\\\\x\\r\\t", "\\x\r\t"},
      {932, "\\q", "\\q"},
      {932, CP932_HYO "n", CP932_HYO "n"},  // the trail byte does not start an escape
      {0, CP932_HYO "n", "\x95\n"},
  };
  for (const auto& c : cases) {
    CodePage cp(c.cp);
    std::string t = c.in;
    EXPECT_EQ(bxrSPrintf(t.data()), static_cast<int>(c.out.size()));
    EXPECT_EQ(std::string(t.c_str()), c.out);
  }
  EXPECT_EQ(bxrSPrintf(nullptr), 0);
}

// <, &, " and ' become entities, and an existing "&amp;" stays as it is. With size 6, the first
// "&lt;" takes 4 bytes; the second would need 9 with the terminator, so it is left out.
TEST(Escapes, SpecialCharactersOfTaggedText) {
  struct Case {
    const char* in;
    int size;
    std::string out;
  } cases[] = {
      {"a<b&c", 64, "a&lt;b&amp;c"},
      {"&amp;", 64, "&amp;"},
      {"&lt;", 64, "&amp;lt;"},
      {"\"x'", 64, "&quot;x&#39;"},
      {"<<", 6, "&lt;"},  // an escape that does not fit whole is left out
      {"", 8, ""},
  };
  for (const auto& c : cases) {
    char out[64];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(bxrEcapeSpecialChars(c.in, out, c.size), 1);
    EXPECT_EQ(std::string(out), c.out) << c.in;
  }
  char out[16];
  // Returns 0 when the character does not occur or the text is empty. Under 932 the trail byte of
  // CP932_SO is skipped, and only the real backslash is doubled.
  EXPECT_EQ(bxrEcapeSpecialChar("a", '&', out, 16, ""), 0);
  EXPECT_EQ(bxrEcapeSpecialChar("", '&', out, 16, "&amp;"), 0);
  {
    CodePage cp(932);
    EXPECT_EQ(bxrEcapeSpecialChar(CP932_SO "\\", '\\', out, 16, "\\\\"), 1);
    EXPECT_EQ(std::string(out), CP932_SO "\\\\");
  }
}

// Builds "%0.Nf" with N being the number of digits after the dot of the unit. An empty unit gives
// 0, and a null unit returns 0 with fmt unchanged.
TEST(UnitWidth, FormatFromTheUnitText) {
  char fmt[16];
  EXPECT_EQ(bxrSetUnitWidth(fmt, "0.001"), 1);
  EXPECT_STREQ(fmt, "%0.3f");
  EXPECT_EQ(bxrSetUnitWidth(fmt, "1"), 1);
  EXPECT_STREQ(fmt, "%0.0f");
  EXPECT_EQ(bxrSetUnitWidth(fmt, ""), 1);
  EXPECT_STREQ(fmt, "%0.0f");
  EXPECT_EQ(bxrSetUnitWidth(fmt, nullptr), 0);
  EXPECT_STREQ(fmt, "%0.0f");
  EXPECT_EQ(bxrSetUnitWidth(nullptr, "0.1"), 0);
}

// bxrsetstr gives a new text, "" for null. bxrgetstrplus joins its non-null parts.
TEST(NewTexts, CopiesJoinsAndResets) {
  EXPECT_EQ(take(bxrsetstr(nullptr, nullptr)), "");
  EXPECT_EQ(take(bxrsetstr(nullptr, "ab")), "ab");
  EXPECT_EQ(take(bxrgetstrplus("ab", nullptr, nullptr)), "ab");
  EXPECT_EQ(take(bxrgetstrplus("ab", "cd", nullptr)), "abcd");
  EXPECT_EQ(take(bxrgetstrplus(nullptr, nullptr, nullptr)), "");
  char* t = bxrsetstr(nullptr, "same");
  // Resetting to the same text keeps it usable. Resetting to null returns null, and the old text
  // still has to be freed by the caller.
  t = bxrStrReset(t, t);  // the old text is the new one
  EXPECT_STREQ(t, "same");
  char* u = bxrStrReset(t, nullptr);
  EXPECT_EQ(u, nullptr);  // the old text is kept by the caller
  bxr_free(t);
  bxr_free(nullptr);
  void* r = bxr_realloc(nullptr, 8);
  ASSERT_NE(r, nullptr);
  bxr_free(r);
}

// Returns the 1-based position of the first match at or after the 1-based start. Start 3 skips the
// "abc" at 1 and finds the one at 4, and start 0 counts as 1. bxrgetstrstr clips the count to the
// text and treats start -1 as 1.
TEST(NewTexts, IndexAndSubstring) {
  EXPECT_EQ(bxrgetstrindex(3, "abcabc", "abc"), 4);
  EXPECT_EQ(bxrgetstrindex(0, "abcabc", "abc"), 1);
  EXPECT_EQ(bxrgetstrindex(7, "abcabc", "abc"), 0);
  EXPECT_EQ(bxrgetstrindex(1, "abcabc", "x"), 0);
  EXPECT_EQ(bxrgetstrindex(1, nullptr, "x"), 0);
  EXPECT_EQ(take(bxrgetstrstr("abcdef", 5, 10, nullptr)), "ef");
  EXPECT_EQ(take(bxrgetstrstr("abcdef", -1, 2, nullptr)), "ab");
  EXPECT_EQ(take(bxrgetstrstr("abcdef", 7, 2, nullptr)), "");
  EXPECT_EQ(take(bxrgetstrstr("abcdef", 1, 0, nullptr)), "");
  EXPECT_EQ(take(bxrgetstrstr(nullptr, 1, 3, nullptr)), "");
}

// Both return the n-th field, counting from 1 with 0 taken as 1. Empty fields count, and fields
// past the end are "". Under code page 0 the trail byte of CP932_HYO splits the text, so field 2
// is "x".
TEST(NewTexts, FieldsSplitOutsideDoubleByteCharacters) {
  struct Case {
    int cp;
    const char* text;
    char sep;
    int n;
    std::string field;
  } cases[] = {
      {932, "a,,c", ',', 2, ""},
      {932, "a,,c", ',', 3, "c"},
      {932, "a,,c", ',', 5, ""},
      {932, "a,,c", ',', 0, "a"},
      {932, "a,,c", ',', 1, "a"},
      {932, CP932_HYO "x\\y", '\\', 1, CP932_HYO "x"},
      {932, CP932_HYO "x\\y", '\\', 2, "y"},
      {0, CP932_HYO "x\\y", '\\', 2, "x"},
      {936, "a" CP936_CHENG "\\b", '\\', 2, "b"},
  };
  for (const auto& c : cases) {
    CodePage cp(c.cp);
    EXPECT_EQ(take(bxrgetchar(c.n, c.text, c.sep, nullptr)), c.field) << c.text << " " << c.n;
    EXPECT_EQ(take(bxrgetcharindex(c.n, c.text, c.sep, nullptr)), c.field);
  }
  // With a null text the fallback pointer itself is returned.
  char fallback[] = "fb";
  EXPECT_EQ(bxrgetcharindex(1, nullptr, ',', fallback), fallback);
}

// Matches start only on whole characters. Under 932 the 0x5C at offset 2 is a trail byte, so the
// match is at 4. Under code page 0 it matches at 2.
TEST(NewTexts, SubstringSearchMatchesWholeCharactersOnly) {
  const char* text = "x" CP932_HYO "n\\n";
  {
    CodePage cp(932);
    EXPECT_EQ(bxrStrstr(text, "\\n"), text + 4);
    EXPECT_EQ(bxrStrstr(text, CP932_HYO), text + 1);
  }
  {
    CodePage cp(0);
    EXPECT_EQ(bxrStrstr(text, "\\n"), text + 2);
  }
  // An empty or null text, or a null pattern, gives null.
  EXPECT_EQ(bxrStrstr("", "a"), nullptr);
  EXPECT_EQ(bxrStrstr(nullptr, "a"), nullptr);
  EXPECT_EQ(bxrStrstr("a", nullptr), nullptr);
}

}  // namespace bxrstr_test
