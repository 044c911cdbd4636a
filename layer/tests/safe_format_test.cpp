// The formatter of outside printf formats.
#include <gtest/gtest.h>

#include <string>

#include "safe_format.h"

TEST(SafeFormat, ExpandsOnlyWhatTheCallerSupplies) {
  char out[128];
  struct Case {
    const char* format;
    const char* expected;
  } with_int_and_text[] = {
      {"%d of %s", "7 of bolt"},
      {"%s %d", "%s 7"},               // a conversion of another kind stays literal
      {"%d %s %d %s", "7 bolt %d %s"}, // conversions past the arguments stay
      {"%n%d", "%n7"},                 // never %n
      {"%*d|%d", "%*d|7"},             // no '*' widths
      {"%1$d", "%1$d"},                // no positional arguments
      {"100%% %5d", "100%     7"},
      {"%ld/%hd", "7/%hd"},            // length modifiers of int are fine
      {"%lld", "%lld"},                // but not a 64-bit read of an int
      {"%x %-6s|", "7 bolt  |"},
      {"end %", "end %"},
      {"%c", "\a"},
  };
  for (const Case& c : with_int_and_text) {
    kr_safe_format(out, sizeof out, c.format, "ds", 7, "bolt");
    EXPECT_STREQ(out, c.expected) << c.format;
  }
  kr_safe_format(out, sizeof out, "%.2f %I64d %lld %s", "fDDs", 1.5, 1LL << 40, -1LL, nullptr);
  EXPECT_STREQ(out, "1.50 1099511627776 -1 (null)");
  kr_safe_format(out, sizeof out, "%d", nullptr, 5);
  EXPECT_STREQ(out, "%d");
}

TEST(SafeFormat, StaysInsideTheBuffer) {
  char out[8];
  EXPECT_EQ(kr_safe_format(out, sizeof out, "%s", "s", "a long text"), 7);
  EXPECT_STREQ(out, "a long ");
  EXPECT_EQ(kr_safe_format(out, sizeof out, "%999999d", "d", 1), 7);
  EXPECT_EQ(kr_safe_format(out, 1, "abc", ""), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(kr_safe_format(nullptr, 8, "abc", ""), 0);
  std::string big(5000, 'x');
  char large[6000];
  EXPECT_EQ(kr_safe_format(large, sizeof large, "<%s>", "s", big.c_str()), 5002);
  EXPECT_EQ(kr_safe_format(large, sizeof large, "<%.3s>", "s", big.c_str()), 5);
}

// A width or precision larger than the output is refused before snprintf
// fills a field of that size: the conversion is printed as written and its
// argument is passed over, so the next conversion gets the next argument.
TEST(SafeFormat, RefusesFieldsLargerThanTheOutput) {
  char out[64];
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%.2001036036d|%s", "%.2001036036d|bolt"},
      {"%2001036036d|%s", "%2001036036d|bolt"},
      {"%99999999999999999999999d|%s", "%99999999999999999999999d|bolt"},
      {"%.64d|%s", "%.64d|bolt"},  // one more than the output holds
      {"%4d|%.3s", "   7|bol"},
  };
  for (const Case& c : cases) {
    kr_safe_format(out, sizeof out, c.format, "ds", 7, "bolt");
    EXPECT_STREQ(out, c.expected) << c.format;
  }
  // What is left of the output counts, not its whole size.
  kr_safe_format(out, sizeof out, "0123456789012345678901234567890123456789%30d", "d", 7);
  EXPECT_STREQ(out, "0123456789012345678901234567890123456789%30d");
  char large[2048];
  kr_safe_format(large, sizeof large, "%600d", "d", 7);
  EXPECT_STREQ(large, "%600d");  // wider than one formatted field may be
  EXPECT_EQ(kr_safe_format(large, sizeof large, "%511d", "d", 7), 511);
}

TEST(SafeFormat, KindsOfAFormat) {
  char kinds[16];
  EXPECT_TRUE(kr_format_kinds("%d of %s (%.1f%%)", kinds, sizeof kinds));
  EXPECT_STREQ(kinds, "dsf");
  EXPECT_TRUE(kr_format_kinds("no conversions", kinds, sizeof kinds));
  EXPECT_STREQ(kinds, "");
  EXPECT_FALSE(kr_format_kinds("%n", kinds, sizeof kinds));
  EXPECT_FALSE(kr_format_kinds("%*d", kinds, sizeof kinds));
}
