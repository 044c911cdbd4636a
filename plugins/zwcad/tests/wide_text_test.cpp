// Text conversions between the multibyte core and the UTF-16 host: all or
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/strings.h"
#include "kr_wide_text.h"

namespace {

class WideText : public ::testing::Test {
 protected:
  // Each test sets the core's multibyte code page to 932 so the byte cases convert, and TearDown
  // resets it to 0 so later tests don't inherit it.
  void SetUp() override { bxrbase_setmbcp(932); }
  void TearDown() override { bxrbase_setmbcp(0); }
};

TEST_F(WideText, ConvertsWholeOrNothing) {
  // Each case gives the input, the buffer size in characters, the expected return (characters
  // written, terminator excluded) and the expected buffer text.
  struct Case {
    const char* text;
    int size;
    int want;
    std::u16string out;
  } cases[] = {
      {"\x8C\xBB\x8D\xDD\x82\xCC\x89\xE6\x91\x77", 6, 5, u"現在の画層"},
      {"\x8C\xBB\x8D\xDD\x82\xCC\x89\xE6\x91\x77", 5, 0, u""},  // no room for the terminator
      {"ABC", 4, 3, u"ABC"},
      {"", 1, 0, u""},
      {nullptr, 8, 0, u""},
  };
  for (const Case& c : cases) {
    // The buffer starts as "xx", so the empty expected texts prove that a refused or null
    // conversion still writes a terminator at out[0].
    char16_t out[16] = {u'x', u'x'};
    EXPECT_EQ(krplug::MbToWide(c.text, out, c.size), c.want) << (c.text ? c.text : "null");
    EXPECT_EQ(std::u16string(out), c.out);
  }
  char16_t none[2] = {u'x', 0};
  // With size 0 not even the terminator fits, so unlike the refused cases above nothing may be
  // written.
  EXPECT_EQ(krplug::MbToWide("A", none, 0), 0);
  EXPECT_EQ(none[0], u'x');  // a size of 0 touches nothing
}

TEST_F(WideText, BackToMultibyte) {
  struct Case {
    const char16_t* text;
    int size;
    int want;
    std::string out;
  } cases[] = {
      {u"表", 3, 2, "\x95\x5C"},
      {u"表", 2, 0, ""},
      {u"A表", 4, 3, "A\x95\x5C"},
      {nullptr, 4, 0, ""},
  };
  for (const Case& c : cases) {
    // For u"表" the result takes two bytes plus the terminator: size 3 returns 2, size 2 is refused
    // and must still replace "junk" with an empty string.
    char out[16] = "junk";
    EXPECT_EQ(krplug::WideToMb(c.text, out, c.size), c.want);
    EXPECT_EQ(std::string(out), c.out);
  }
}

}  // namespace
