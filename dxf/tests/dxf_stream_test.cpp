// The writer's own number formatting against the C library's "%.16f", which
// every file written so far was made with: the bytes must not change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dxf_stream.h"
#include "kr_test_util.h"

namespace {

std::string ours(double v) {
  char buf[krdxf::DxfStream::kRealSize];
  return std::string(buf, krdxf::DxfStream::FormatReal(buf, v));
}

std::string printf_form(double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.16f", v);
  return buf;
}

TEST(WriterNumbers, RealsAreWrittenAsPrintfWritesThem) {
  const double edges[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.1,
                          0.1 + 0.2,
                          2.5,
                          -17.0,
                          1e-3,
                          5e-17,   // below half the last decimal
                          -5e-17,  // a negative that rounds to zero keeps its sign
                          1.5e-16,
                          0.99999999999999999,
                          9.99999999999999999e15,
                          1844.6744073709551,  // around 2^64 / 10^16
                          1844.6744073709552,
                          123456789.98765432,
                          1e15 + 0.5,
                          std::ldexp(1.0, 62),
                          std::ldexp(1.0, 63),  // beyond the integer path
                          std::ldexp(1.0, 63) - 1024,
                          1e300,
                          -1.7976931348623157e308,
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          6.283185307179586,
                          3.141592653589793 / 180.0};
  for (double v : edges) EXPECT_EQ(ours(v), printf_form(v)) << printf_form(v);

  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> drawing(-5000.0, 5000.0);
  int differ = 0;
  for (int i = 0; i < 60000 && differ < 5; ++i) {
    double v;
    switch (i % 4) {
      case 0: {  // any finite bit pattern
        const uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        break;
      }
      case 1: v = drawing(rng); break;
      // Exact ties at the 17th decimal: odd multiples of 2^-17 round to even.
      case 2: v = std::ldexp(static_cast<double>(rng() % 100000000 | 1), -17); break;
      default: v = std::ldexp(drawing(rng), static_cast<int>(rng() % 140) - 70); break;
    }
    if (ours(v) != printf_form(v)) {
      ++differ;
      ADD_FAILURE() << printf_form(v) << " written as " << ours(v);
    }
  }
}

// Millions of numbers of every kind a drawing or a damaged store may hold,
// family by family: whole parts of each length (and the 2^63 border where
// the formatting changes its method), fractions of few and of many
// binary digits, fractions just around half a unit of the last decimal,
// and any bit pattern.
TEST(WriterNumbers, MillionsOfRealsOfEveryFamilyAreWrittenAsPrintfWritesThem) {
  std::mt19937_64 rng(15122026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto whole_of_digits = [&](int digits) {  // a whole number of that many digits
    double w = static_cast<double>(1 + rng() % 9);
    for (int d = 1; d < digits; ++d) w = w * 10 + static_cast<double>(rng() % 10);
    return w;
  };
  struct Family {
    const char* what;
    std::function<double()> draw;
  };
  const Family families[] = {
      {"whole parts of 1 to 20 digits with any fraction",
       [&] { return whole_of_digits(static_cast<int>(1 + rng() % 20)) + unit(rng); }},
      {"drawing numbers: multiples of 2^-k",
       [&] {
         return std::ldexp(static_cast<double>(rng() % 4000000), -static_cast<int>(rng() % 12));
       }},
      {"decimal drawing numbers",
       [&] { return static_cast<double>(rng() % 100000000) / std::pow(10.0, rng() % 9); }},
      {"around 2^52, 2^53 and 2^63",
       [&] {
         const double base = std::ldexp(1.0, rng() % 3 == 0 ? 52 : rng() % 2 ? 53 : 63);
         double v = base;
         for (int steps = static_cast<int>(rng() % 20); steps > 0; --steps)
           v = std::nextafter(v, rng() % 2 ? 0.0 : 1e300);
         return v;
       }},
      {"tiny fractions around half the last decimal",
       [&] { return std::ldexp(1.0 + unit(rng), -static_cast<int>(50 + rng() % 12)); }},
      {"a unit of the last decimal away from a whole",
       [&] {
         const double w = whole_of_digits(static_cast<int>(1 + rng() % 4));
         return std::nextafter(w, rng() % 2 ? 0.0 : 1e300);
       }},
      {"any finite bit pattern",
       [&] {
         for (;;) {
           const uint64_t bits = rng();
           double v;
           std::memcpy(&v, &bits, sizeof v);
           if (std::isfinite(v)) return v;
         }
       }},
  };
  constexpr int kEach = 150000;
  char mine[krdxf::DxfStream::kRealSize], theirs[512];
  for (const Family& f : families) {
    int differ = 0;
    for (int i = 0; i < kEach && differ < 5; ++i) {
      const double magnitude = f.draw();
      const double v = i % 2 ? -magnitude : magnitude;
      const size_t n = krdxf::DxfStream::FormatReal(mine, v);
      const int m = std::snprintf(theirs, sizeof theirs, "%.16f", v);
      if (n != static_cast<size_t>(m) || std::memcmp(mine, theirs, n) != 0) {
        ++differ;
        ADD_FAILURE() << f.what << ": " << printf_form(v) << " written as " << ours(v);
      }
    }
  }
}

// A stream far longer than its buffer reaches the file whole and in order,
// with both line ends.
TEST(WriterNumbers, AStreamLongerThanItsBufferReachesTheFileWhole) {
  krtest::TempDir dir;
  for (const bool crlf : {false, true}) {
    const char* end = crlf ? "\r\n" : "\n";
    krdxf::DxfStream out;
    ASSERT_TRUE(out.Open(dir.file("long.dxf").c_str(), crlf));
    std::string expected;
    char buf[160];
    for (int i = 0; i < 40000; ++i) {
      const double v = i * 0.37 - 5000.0;
      const uint32_t handle = static_cast<uint32_t>(i) * 2654435761u;
      out.Real(" 10", v);
      out.Int(" 62", -i);
      out.Hex("  5", handle);
      out.Pair("  0", "LINE");
      std::snprintf(buf, sizeof buf, " 10%s%.16f%s 62%s%d%s  5%s%X%s  0%sLINE%s", end, v, end,
                    end, -i, end, end, handle, end, end, end);
      expected += buf;
    }
    ASSERT_GT(expected.size(), size_t{2} << 20);
    ASSERT_TRUE(out.Close());
    const std::vector<unsigned char> bytes = krtest::read_file(dir.file("long.dxf"));
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == expected) << "crlf " << crlf;
  }
}

// The stream's last guard: a number that is not finite is never written,
// and the stream fails.
TEST(WriterNumbers, InfinitiesAndNaNsAreNotWrittenAndFailTheStream) {
  krtest::TempDir dir;
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ours(v), "");
    krdxf::DxfStream out;
    ASSERT_TRUE(out.Open(dir.file("bad.dxf").c_str(), false));
    out.Real(" 10", 1.5);
    out.Real(" 20", v);
    EXPECT_TRUE(out.RefusedNumber());
    EXPECT_FALSE(out.Close());
    const std::vector<unsigned char> bytes = krtest::read_file(dir.file("bad.dxf"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
  }
  krdxf::DxfStream out;
  ASSERT_TRUE(out.Open(dir.file("good.dxf").c_str(), true));
  out.Real(" 10", -0.0);
  out.Int(" 62", -256);
  out.Hex("  5", 0xABC12u);
  EXPECT_FALSE(out.RefusedNumber());
  EXPECT_TRUE(out.Close());
  const std::vector<unsigned char> bytes = krtest::read_file(dir.file("good.dxf"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            " 10\r\n-0.0000000000000000\r\n 62\r\n-256\r\n  5\r\nABC12\r\n");
}

}  // namespace
