#include "kr_port.h"
#include "kr_handle_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kr_test_util.h"

TEST(PortLeadByte, RangesPerCodePage) {
  struct Case {
    int cp;
    unsigned char c;
    bool lead;
  } cases[] = {
      {932, 0x80, false}, {932, 0x81, true}, {932, 0x9F, true}, {932, 0xA0, false},
      {932, 0xDF, false}, {932, 0xE0, true}, {932, 0xFC, true}, {932, 0xFD, false},
      {936, 0x80, false}, {936, 0x81, true}, {936, 0xFE, true}, {936, 0xFF, false},
      {0, 0x81, false},   {1252, 0x95, false},
  };
  int saved = kr_get_mbcp();
  for (const auto& c : cases) {
    kr_set_mbcp(c.cp);
    EXPECT_EQ(kr_is_lead_byte(c.c), c.lead) << "cp " << c.cp << " byte " << int(c.c);
  }
  kr_set_mbcp(saved);
}

TEST(PortFiles, BackslashPathsAndTrailBytes) {
  krtest::TempDir dir;
  int saved = kr_get_mbcp();
  kr_set_mbcp(932);
  // "\x95\x5C" is the Shift JIS form of a kanji whose trail byte is '\'.
  std::string name = std::string("a\x95\x5C.txt");
  std::string path = dir.path() + "\\" + name;
  FILE* f = kr_fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(kr_write_le32(f, -2));
  std::fclose(f);
  int64_t size = 0, mtime = 0;
  ASSERT_TRUE(kr_file_stat(path.c_str(), &size, &mtime));
  EXPECT_EQ(size, 4);
  EXPECT_GT(mtime, 0);
  f = kr_fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  int32_t v = 0;
  EXPECT_TRUE(kr_read_le32(f, &v));
  EXPECT_EQ(v, -2);
  EXPECT_FALSE(kr_read_le32(f, &v));  // short read at the end
  std::fclose(f);

  std::string other = dir.file("other.txt");
  ASSERT_TRUE(krtest::write_file(other, std::string("xyz")));
  EXPECT_EQ(kr_replace_file(other.c_str(), path.c_str()), 0);
  EXPECT_FALSE(kr_file_exists(other.c_str()));
  EXPECT_EQ(krtest::read_file(dir.file(name)).size(), 3u);
  kr_set_mbcp(saved);
}

TEST(PortNumbers, FormatIntegralAndFraction) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0"},     {12.0, "12"},    {-3.0, "-3"}, {2.5, "2.5000000000000000"},
      {1e10, "10000000000.0000000000000000"}, {0.1, "0.1000000000000000"},
  };
  for (const auto& c : cases) {
    char buf[64];
    int n = kr_format_number(buf, sizeof buf, c.v);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
  }
  char small[4];
  EXPECT_EQ(kr_format_number(small, sizeof small, 123456.0), 3);
  EXPECT_STREQ(small, "123");
}

// The fixed notation gives exactly the text of printf's "%.<d>f": halfway
// cases, values that round up into a new digit, signed zero, large and tiny
// values, many decimals, and a buffer too small for the text.
TEST(PortNumbers, FixedMatchesPrintf) {
  const double values[] = {0.0,    -0.0,     0.125,  0.375, 2.5,      -2.5,  0.05,
                           9.995,  99.9999,  1e-7,   -1e-7, 123.456,  1e22,  -1.7976931348623157e308,
                           4.9e-324, 0.1,    1.0 / 3, 5e-5,  1234567.891};
  for (double v : values) {
    for (int d : {0, 1, 2, 3, 16, 40, 340}) {
      char want[1024], got[1024];
      const int n = std::snprintf(want, sizeof want, "%.*f", d, v);
      SCOPED_TRACE(want);
      EXPECT_EQ(kr_format_fixed(got, sizeof got, v, d), n);
      EXPECT_STREQ(got, want);
    }
  }
  char small[5];
  EXPECT_EQ(kr_format_fixed(small, sizeof small, -1234.5678, 2), 8);
  EXPECT_STREQ(small, "-123");
  EXPECT_EQ(kr_format_fixed(small, sizeof small, 1.0, 341), -1);
  EXPECT_STREQ(small, "");
  char fixed16[64];
  EXPECT_EQ(kr_format_fixed16(fixed16, sizeof fixed16, 2.0 / 3), 18);
  EXPECT_STREQ(fixed16, "0.6666666666666666");
}

TEST(PortNumbers, ParseDecimalOnly) {
  struct Case {
    const char* text;
    double v;
    int used;
  } cases[] = {
      {"12", 12, 2},        {" -1.5x", -1.5, 5}, {"+.5", 0.5, 3},   {"1e3", 1000, 3},
      {"1e", 1, 1},         {"2.", 2, 2},        {"0x10", 0, 1},    {"inf", 0, 0},
      {"nan", 0, 0},        {"-", 0, 0},         {"", 0, 0},        {"3E-2;", 0.03, 4},
      {"0.0000000000000000000005", 5e-22, 24},   {"-12345678901234567890.5,", -12345678901234567890.5, 23},
      {"\t007.2500000000000000000000", 7.25, 27}, {".", 0, 0},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    double v = kr_parse_decimal(c.text, &end);
    EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    EXPECT_EQ(end - c.text, c.used) << c.text;
  }
}

// The quick way gives the very bits of the full conversion wherever it
// answers, and leaves exponents, long mantissas and texts without digits to
// the full parser.
TEST(PortNumbers, PlainDecimalAgreesWithFullConversion) {
  const auto full = [](const std::string& t) {
    double v = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    return v;
  };
  const auto check = [&](const std::string& t) {
    double v = -1.0;
    if (!kr_parse_plain_decimal(t.data(), t.data() + t.size(), &v)) return false;
    const double expected = full(t);
    EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << t;
    return true;
  };
  const char* answered[] = {"0",   "0.0000000000000000", "2.5000000000000000", "1234.5",
                            ".5",  "7.",                 "0.1",                "0.3000000000000000",
                            "9007199254740991", "123456789.1234567", "0.0000000000000000000001",
                            "12.5x", "3.25.1", "0.0000000000000000000005",
                            "00000000000000000000012.5", "123.4560000000000000000000000000"};
  for (const char* t : answered) EXPECT_TRUE(check(t)) << t;
  const char* declined[] = {"1e3", "2.5E-1", "9007199254740993", "12345678901234567890",
                            "0.00000000000000000000001", ".", "", "x1",
                            "1.0000000000000000001", "1000000000000000000.0", "10000000000000000000.0",
                            "0.00000000000000000000000000000000000000001"};
  for (const char* t : declined) {
    double v = -1.0;
    EXPECT_FALSE(kr_parse_plain_decimal(t, t + std::strlen(t), &v)) << t;
  }
  // Numbers as the program lines ("%f", always answered) and DXF files
  // ("%.16f", answered when 17 digits hold them) print them.
  kr_srand(7);
  int answered_six = 0;
  for (int i = 0; i < 20000; ++i) {
    const double v = (kr_rand15() - 16384) * 1.37 + kr_rand15() / 32768.0 + kr_rand15() * 1e-5;
    char text[64];
    std::snprintf(text, sizeof text, i % 2 ? "%.16f" : "%f", std::fabs(v));
    const bool answered = check(text);
    if (i % 2 == 0) answered_six += answered ? 1 : 0;
  }
  EXPECT_EQ(answered_six, 10000);
}

// "%f" at its own pace: the text is printf's, and the value handed beside
// it is bit for bit what the parser reads from the text, for signs, signed
// zero, ties broken to even, values that round into a new digit, tiny and
// huge values, and both sides of 2^53 millionths (9007199254.740992) and of
// 10^12, where the ways of working out the text and the value change; whole
// parts of every length the quick way prints.
TEST(PortNumbers, SixDecimalsWithTheValueTheyRead) {
  std::vector<double> values = {0.0,        -0.0,         12.5,        -12.5,      0.1,
                                1.0 / 3,    -2.0 / 3,     123.456,     0.0078125,  0.0234375,
                                -0.0078125, 9.9999995,    99.9999999,  1e-7,       -1e-7,
                                5e-7,       4.9e-324,     -4.9e-324,   2.5e-6,     1e11 + 0.5,
                                9007199254.740991, 9007199254.740993, 9007199254.7409925,
                                -9007199254.740993, 999999999999.9999, 1e12, -1e12 - 0.25,
                                1e15 + 0.25, 1e22, 1e300, -1.7976931348623157e308, 65536.0,
                                // Whole parts of every length from 6 to 12 digits, and
                                // those that round into one more digit.
                                123456.5, -999999.9999999, 1234567.25, 12345678.125,
                                100000000.0, 987654321.0625, 10000000.000001,
                                99999999999.5, -99999999999.9999999, 100000000000.75,
                                999999999999.9999999,
                                // Few binary places: millionths on a tie go to the even
                                // one; the widest odd mantissa and the deepest shift of
                                // the 64-bit way, and the first past each.
                                0.0078125, 0.0234375, -0.0234375, 997.5, 0.75, 0x1.8p31,
                                0x1.fffffffffffp3, 0x1.00000000001p4, 0x1p-63, 0x1p-64,
                                0x1.8p-62, 0x1.8p-63};
  kr_srand(11);
  for (int i = 0; i < 2000; ++i)
    values.push_back((kr_rand15() - 16384) * 3.1 + kr_rand15() / 32768.0 + kr_rand15() * 1e-7);
  for (double v : values) {
    char want[400], got[kKrFixed6Room];
    std::snprintf(want, sizeof want, "%f", v);
    SCOPED_TRACE(want);
    double read = -99.0;
    const char* end = kr_format_fixed6(got, v, &read);
    EXPECT_STREQ(got, want);
    EXPECT_EQ(end, got + std::strlen(want));
    const double parsed = kr_parse_decimal(want, nullptr);
    EXPECT_EQ(std::memcmp(&read, &parsed, sizeof read), 0) << read << " vs " << parsed;
    // Without the value, the same text.
    kr_format_fixed6(got, v, nullptr);
    EXPECT_STREQ(got, want);
  }
}

TEST(PortRandom, SameSequenceEverywhere) {
  kr_srand(1);
  // The classic 15-bit LCG sequence for seed 1.
  EXPECT_EQ(kr_rand15(), 41);
  EXPECT_EQ(kr_rand15(), 18467);
  EXPECT_EQ(kr_rand15(), 6334);
  for (int i = 0; i < 1000; ++i) {
    int r = kr_rand15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

// The table keeps one record per handle: a record set again replaces the
// first, a null record removes it, and a record taken out is gone.
TEST(HandleTable, KeepsOneRecordPerHandleUntilTakenOut) {
  kr::HandleTable<int> table;
  int a = 1, b = 2, c = 3;
  const void* first = &a;
  const void* second = &b;
  EXPECT_EQ(table.Get(first), nullptr);
  table.Set(first, &a);
  table.Set(second, &b);
  EXPECT_EQ(table.Get(first), &a);
  table.Set(first, &c);
  EXPECT_EQ(table.Get(first), &c);
  EXPECT_EQ(table.Take(first), &c);
  EXPECT_EQ(table.Get(first), nullptr);
  EXPECT_EQ(table.Take(first), nullptr);
  table.Set(second, nullptr);
  EXPECT_EQ(table.Get(second), nullptr);
}
