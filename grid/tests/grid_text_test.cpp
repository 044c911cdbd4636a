/*
 * Tests the grid's text helpers and the text list. Under code page 932, texts are cut to at most
 * 1023 bytes without splitting a double-byte pair, and copies into caller buffers are bounded,
 * cleared after the text and never split a pair. Leading numbers read like atoi but saturate at
 * the int limits. GridTextList keeps a cursor that Append moves to the new item.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "kr_port.h"
#include "grid_text.h"
#include "grid_text_list.h"

namespace {

// Sets the multibyte code page for one test and restores the value kr_get_mbcp returned before, so
// a test's code page does not carry into later tests.
class CodePage {
 public:
  explicit CodePage(int cp) : saved_(kr_get_mbcp()) { kr_set_mbcp(cp); }
  ~CodePage() { kr_set_mbcp(saved_); }

 private:
  int saved_;
};

}  // namespace

TEST(GridText, LongTextsAreCutWithoutSplittingDoubleByteCharacters) {
  CodePage cp(932);
  // "\x82\xA0" is the Shift JIS hiragana "a".
  const std::string kana = "\x82\xA0";
  struct Case {
    std::string text;
    // Bytes kept: 1024 'x' keep 1023, so a pair starting at byte 1022 would end at 1024 and is
    // dropped whole.
    size_t expected_len;
  } cases[] = {
      {std::string(1023, 'x'), 1023},
      {std::string(1024, 'x'), 1023},
      {std::string(5000, 'x'), 1023},
      {std::string(1022, 'x') + kana, 1022},        // the pair would end at 1024
      {std::string(1021, 'x') + kana + "y", 1023},  // the pair fits exactly
      {std::string(1021, 'x') + kana + kana, 1023},
      {"", 0},
  };
  for (const auto& c : cases) {
    std::string s = GridClampText(c.text.c_str());
    EXPECT_EQ(s.size(), c.expected_len) << "input length " << c.text.size();
    // The result must also be a prefix of the input, not only the right length.
    EXPECT_EQ(s, c.text.substr(0, c.expected_len));
  }
  EXPECT_EQ(GridClampText(nullptr), "");
}

TEST(GridText, TrailBytesAreNotTakenForLeadBytes) {
  CodePage cp(932);
  // 1022 bytes of pairs whose trail byte is itself in the lead-byte range
  // (0x81 0x81), then one more pair: the cut is at 1022, not in a pair.
  std::string text;
  // 512 pairs make 1024 bytes; the last pair starts at 1022, so only 1022 bytes stay, and no cut
  // falls inside a pair.
  for (int i = 0; i < 512; ++i) text += "\x81\x81";
  EXPECT_EQ(GridClampText(text.c_str()).size(), 1022u);
}

TEST(GridText, LeadingNumberReadsLikeAtoi) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"7", 7},           {"7:red", 7},     {"  12abc", 12},  {"\t-1:none", -1},
      {"+3", 3},          {"red7", 0},      {"", 0},          {"-", 0},
      {"99999999999", INT_MAX},             {"-99999999999", INT_MIN},
      {"2147483647", INT_MAX},              {"-2147483648", INT_MIN},
      {"0x10", 0},        {"1.5", 1},
  };
  // "99999999999" saturates to INT_MAX, and "0x10" stops at the 'x', giving 0.
  for (const auto& c : cases) EXPECT_EQ(GridLeadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(GridLeadingNumber(nullptr), 0);
}

TEST(GridText, CopyOutClearsAndBoundsTheBuffer) {
  CodePage cp(932);
  struct Case {
    const char* text;
    int size;
    int length;
    const char* result;
  } cases[] = {
      {"abcdef", 16, 6, "abcdef"},
      {"abcdef", 4, 3, "abc"},
      {"ab\x82\xA0", 4, 2, "ab"},   // no half character at the end
      {"ab\x82\xA0", 5, 4, "ab\x82\xA0"},
      {"abc", 1, 0, ""},
      {nullptr, 8, 0, ""},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(GridCopyOut(buf, c.size, c.text), c.length);
    EXPECT_STREQ(buf, c.result);
    for (int i = c.length; i < c.size; ++i) EXPECT_EQ(buf[i], '\0') << "byte " << i;
    EXPECT_EQ(buf[c.size], '#') << "written past the buffer";
  }
  char one = 'z';
  // A size of 0 writes nothing, not even a terminator.
  EXPECT_EQ(GridCopyOut(&one, 0, "abc"), 0);
  EXPECT_EQ(one, 'z');
  EXPECT_EQ(GridCopyOut(nullptr, 10, "abc"), 0);
}

TEST(GridText, NumberTexts) {
  EXPECT_EQ(GridFormatInt(-42), "-42");
  EXPECT_EQ(GridFormatDouble(1.5), "1.500000");
  EXPECT_EQ(GridFormatDouble(-0.0000004), "-0.000000");
  EXPECT_LE(GridFormatDouble(1e308).size(), 1023u);
}

TEST(GridTextList, CursorWalkAndAppendAfterTheEnd) {
  GridTextList list;
  EXPECT_FALSE(list.MoveFirst());
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_FALSE(list.MoveNext());

  list.Append("a");
  EXPECT_STREQ(list.Current(), "a");
  list.Append("b");
  EXPECT_STREQ(list.Current(), "b");  // the cursor follows the append

  ASSERT_TRUE(list.MoveFirst());
  EXPECT_STREQ(list.Current(), "a");
  EXPECT_TRUE(list.MoveNext());
  EXPECT_STREQ(list.Current(), "b");
  EXPECT_FALSE(list.MoveNext());  // walked past the end
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_FALSE(list.MoveNext());

  list.Append("c");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_STREQ(list.At(2), "c");
  EXPECT_STREQ(list.Current(), "c");

  list.Append(std::string(2000, 'q').c_str());
  EXPECT_EQ(std::string(list.At(3)).size(), 1023u);
  // A null text is stored as an empty string, while long texts are cut to 1023 bytes.
  list.Append(nullptr);
  EXPECT_STREQ(list.At(4), "");

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), nullptr);
  // After Clear, At(0) gives null, as any index past the end does.
  EXPECT_EQ(list.At(0), nullptr);
}
