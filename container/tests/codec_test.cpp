// Block codec: the token layout byte for byte, the match search rules and the
// expander's safety on corrupt input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bxrcode_format/codec.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes compress(const Bytes& in) {
  Bytes out((9 * in.size() + 7) / 8 + 1, 0xEE);
  int n = bxrcompressblock(in.data(), out.data(), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Expands into a buffer of exactly 16384 bytes so that the sanitizer catches
// any write past it.
int expand(const Bytes& in, Bytes* out) {
  out->assign(bxr::kBlockSize, 0);
  return bxrexpandblock(in.data(), out->data(), static_cast<int>(in.size()));
}

// Token list of a stream, read independently of the expander: "L:x" for a
// literal byte x, "M:len,pos" for a match.
std::vector<std::string> tokens(const Bytes& s) {
  std::vector<std::string> t;
  size_t bit = 0, total = s.size() * 8;
  auto get = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((s[bit / 8] >> (7 - bit % 8)) & 1);
    return v;
  };
  while (bit + 9 <= total) {
    if (get(1) == 0) {
      t.push_back("L:" + std::string(1, static_cast<char>(get(8))));
    } else {
      uint32_t len = get(5), pos = get(14);
      t.push_back("M:" + std::to_string(len) + "," + std::to_string(pos));
    }
  }
  return t;
}

// MSB-first bit builder for hand-made streams.
struct Bits {
  Bytes out;
  size_t n = 0;
  Bits& put(uint32_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i, ++n) {
      if (n % 8 == 0) out.push_back(0);
      if ((v >> i) & 1) out.back() |= static_cast<unsigned char>(0x80 >> (n % 8));
    }
    return *this;
  }
  Bits& lit(unsigned char c) { return put(c, 9); }
  Bits& match(int len, int pos) { return put((1u << 19) | (len << 14) | pos, 20); }
};

// 16384 bytes in which no 3-byte sequence occurs twice.
Bytes no_repeats() {
  std::mt19937 rng(7);
  std::set<uint32_t> seen;
  Bytes b = {0x11, 0x22};
  while (b.size() < bxr::kBlockSize) {
    unsigned char c = static_cast<unsigned char>(rng());
    uint32_t tri = (b[b.size() - 2] << 16) | (b.back() << 8) | c;
    if (seen.insert(tri).second) b.push_back(c);
  }
  return b;
}

TEST(Codec, ExamplesByteForByte) {
  struct Case {
    const char* input;
    Bytes packed;
  } cases[] = {
      {"a", {0x30, 0x80}},
      {"aaaa", {0x30, 0x98, 0x4C, 0x26, 0x10}},
      {"xabcabc", {0x3C, 0x18, 0x4C, 0x46, 0x38, 0xC0, 0x01}},
      {"abcabc", {0x30, 0x98, 0x8C, 0x71, 0x80, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Bytes in = bytes_of(c.input);
    EXPECT_EQ(compress(in), c.packed);
    Bytes out;
    ASSERT_EQ(expand(c.packed, &out), static_cast<int>(in.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + in.size()), in);
  }
}

TEST(Codec, SizeBoundsAndEmptyBlock) {
  unsigned char in[1] = {0}, out[4] = {0};
  EXPECT_EQ(bxrcompressblock(in, out, 0), 0);
  EXPECT_EQ(bxrcompressblock(nullptr, out, 1), 0);
  EXPECT_EQ(bxrcompressblock(in, nullptr, 1), 0);
  EXPECT_EQ(bxrexpandblock(nullptr, out, 1), 0);
  EXPECT_EQ(bxrexpandblock(in, nullptr, 1), 0);
  EXPECT_EQ(bxrexpandblock(in, out, 0), -1);

  Bytes full = no_repeats();
  Bytes packed = compress(full);
  EXPECT_EQ(packed.size(), 18432u);
  Bytes back;
  ASSERT_EQ(expand(packed, &back), bxr::kBlockSize);
  EXPECT_EQ(back, full);
}

TEST(Codec, MatchSearchRules) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> expected;
  } cases[] = {
      // A run copies only from a stretch wholly before the current position.
      {"run", std::string(10, 'a'), {"L:a", "L:a", "L:a", "M:3,0", "M:4,0"}},
      // Equally long candidates: the lowest position wins.
      {"lowest", "XabcYabcZabc",
       {"L:X", "L:a", "L:b", "L:c", "L:Y", "M:3,1", "L:Z", "M:3,1"}},
      // A longer candidate later in the chain replaces a shorter one.
      {"longer", "abcQabcdRabcd",
       {"L:a", "L:b", "L:c", "L:Q", "M:3,0", "L:d", "L:R", "M:4,4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes in = bytes_of(c.input);
    Bytes packed = compress(in);
    EXPECT_EQ(tokens(packed), c.expected);
    Bytes out;
    ASSERT_EQ(expand(packed, &out), static_cast<int>(in.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + in.size()), in);
  }
}

TEST(Codec, ThirtyOneEndsTheSearchAtTheLowestPosition) {
  // S S S with S 31 distinct bytes: at 62 both 0 and 31 give 31 bytes.
  std::string s;
  for (int i = 0; i < 31; ++i) s += static_cast<char>('A' + i);
  Bytes in = bytes_of(s + s + s + "!");
  auto t = tokens(compress(in));
  ASSERT_EQ(t.size(), 31u + 2 + 1);
  EXPECT_EQ(t[31], "M:31,0");
  EXPECT_EQ(t[32], "M:31,0");
  EXPECT_EQ(t[33], "L:!");
}

TEST(Codec, FindLongestMatchDirectly) {
  Bytes in = bytes_of("abcdabcdabc");
  auto tables = std::make_unique<bxr::SearchTables>();
  bxr::SearchTables& t = *tables;
  bxr::search_reset(t);
  // Positions are entered as the compressor would: each once, in order.
  int entered = 0;
  auto find = [&](int cur, int* pos) {
    while (entered <= cur) bxr::search_enter(t, in.data(), 11, entered++);
    return bxrfindlongestmatch(in.data(), cur, 11, t, pos);
  };
  int pos = -1;
  EXPECT_EQ(find(0, &pos), 0);
  EXPECT_EQ(find(4, &pos), 4);  // p + L <= c
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(find(8, &pos), 3);  // c + L <= length; 0 and 4 tie, the lower wins
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(find(9, &pos), 0);  // two bytes left
}

TEST(Codec, StreamEnds) {
  Bytes out;
  // xabcabc: 56 bits, no padding byte.
  Bytes exact = compress(bytes_of("xabcabc"));
  EXPECT_EQ(exact.size(), 7u);
  EXPECT_EQ(expand(exact, &out), 7);
  // Eight literals fill 72 bits: the last literal ends on the last bit.
  Bits eight;
  for (char c : std::string("ABCDEFGH")) eight.lit(static_cast<unsigned char>(c));
  ASSERT_EQ(eight.out.size(), 9u);
  ASSERT_EQ(expand(eight.out, &out), 8);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 8), "ABCDEFGH");
  // Seven literals and 1 zero padding bit; then a whole zero byte more (9 bits
  // of zeros: a literal 0x00) shows that padding is anything shorter than a token.
  Bits seven;
  for (char c : std::string("ABCDEFG")) seven.lit(static_cast<unsigned char>(c));
  ASSERT_EQ(seven.out.size(), 8u);
  EXPECT_EQ(expand(seven.out, &out), 7);
  seven.out.push_back(0);
  EXPECT_EQ(expand(seven.out, &out), 8);
  EXPECT_EQ(out[7], 0);
}

// A source that runs into the bytes being produced is copied byte by byte,
// so it repeats: the compressor never writes such a match, but a stream that
// holds one expands as the format defines.
TEST(Codec, OverlappingCopiesRepeatTheSource) {
  struct Case {
    const char* name;
    Bytes stream;
    std::string expected;
  } cases[] = {
      {"period 2", Bits().lit('a').lit('b').match(6, 0).out, "abababab"},
      {"run of 32", Bits().lit('z').match(31, 0).out, std::string(32, 'z')},
      {"source one byte behind", Bits().lit('x').lit('y').lit('z').match(5, 2).out, "xyzzzzzz"},
      {"period 3 after a copy", Bits().lit('a').lit('b').lit('c').match(3, 0).match(10, 3).out,
       "abcabcabcabcabca"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    ASSERT_EQ(expand(c.stream, &out), static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(c.expected.size())), c.expected);
  }
}

TEST(Codec, CorruptStreamsStayInsideTheirBuffers) {
  struct Case {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"match runs past the input", Bits().lit('a').lit('b').lit('c').put(1, 1).put(3, 5).out},
      {"source not yet produced", Bits().lit('a').match(3, 1).out},
      {"source at position 0 before any output", Bits().match(5, 0).out},
      {"length below 3", Bits().lit('a').lit('b').match(2, 0).out},
      {"padding starting with a 1 bit", Bytes{0x30, 0xC0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_EQ(expand(c.stream, &out), bxr::kExpandCorrupt);
  }
  // More than 16384 bytes of output.
  Bits big;
  big.lit('z');
  for (int i = 0; i < 16384 / 31 + 2; ++i) big.match(31, 0);
  Bytes out;
  EXPECT_EQ(expand(big.out, &out), bxr::kExpandCorrupt);
  Bits lits;
  for (int i = 0; i < 16385; ++i) lits.lit('q');
  EXPECT_EQ(expand(lits.out, &out), bxr::kExpandCorrupt);
}

TEST(Codec, RandomGarbageNeverEscapes) {
  std::mt19937 rng(12345);
  Bytes out;
  for (int i = 0; i < 300; ++i) {
    Bytes junk(1 + rng() % 20000);
    for (auto& b : junk) b = static_cast<unsigned char>(rng());
    int n = expand(junk, &out);
    EXPECT_LE(n, bxr::kBlockSize);
    EXPECT_TRUE(n >= 0 || n == bxr::kExpandCorrupt);
  }
}

TEST(Codec, RoundTripsKeepTheSizeBound) {
  std::mt19937 rng(99);
  std::string text;
  while (text.size() < 40000)
    text += "V" + std::to_string(rng() % 50) + ",M" + std::to_string(rng() % 30) +
            ",LINE,0,0,100,200\r\n";
  std::vector<Bytes> inputs;
  for (int len : {1, 2, 3, 4, 31, 32, 100, 16383, 16384}) {
    inputs.push_back(Bytes(text.begin(), text.begin() + len));
    Bytes r(static_cast<size_t>(len));
    for (auto& b : r) b = static_cast<unsigned char>(rng());
    inputs.push_back(r);
    inputs.push_back(Bytes(static_cast<size_t>(len), 0));
  }
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.size());
    Bytes packed = compress(in);
    EXPECT_LE(packed.size(), (9 * in.size() + 7) / 8);
    Bytes out;
    ASSERT_EQ(expand(packed, &out), static_cast<int>(in.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + in.size()), in);
  }
}

}  // namespace
