// Block codec: a table of blocks whose packed bytes are kept in
// tests/data/codec/<name>.lz, so any change of the match search that alters
// the output (a different match, position or tie) fails here. Runs, periodic
// data, random bytes, English and Japanese (code page 932) text and blocks
// full of equally long candidate matches. KR_WRITE_GOLDEN=1 rewrites the
// files; do that only for a deliberate format change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bxrcode_format/codec.h"
#include "kr_test_util.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes file(const std::string& name) { return krtest::read_file(krtest::data_path(KR_TEST_DATA_DIR, "codec/" + name)); }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// English and Japanese technical text, then English again, cut to `size`.
Bytes mixed_text(size_t size) {
  Bytes en = file("text_en.txt"), ja = file("text_ja.txt"), b;
  while (b.size() < size) {
    b.insert(b.end(), en.begin(), en.end());
    b.insert(b.end(), ja.begin(), ja.end());
  }
  b.resize(size);
  return b;
}

Bytes random_over(size_t size, unsigned seed, const std::string& alphabet) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& c : b) c = static_cast<unsigned char>(alphabet.empty() ? rng() & 0xFF : alphabet[rng() % alphabet.size()]);
  return b;
}

// Words of a small vocabulary with one of a few separators: every word has
// many earlier copies of the same length, so ties decide most matches.
Bytes words(size_t size) {
  static const char* vocabulary[] = {"bolt", "nut", "washer", "pin", "M10", "M12", "x30", "x40"};
  static const char separators[] = " ,;\n";
  std::mt19937 rng(5);
  std::string s;
  while (s.size() < size) {
    s += vocabulary[rng() % 8];
    s += separators[rng() % 4];
  }
  s.resize(size);
  return text(s);
}

// A 31-byte pattern repeated with a random byte slipped in now and then:
// matches of the full 31 bytes exist at several earlier positions.
Bytes pattern31(size_t size) {
  std::mt19937 rng(9);
  std::string unit;
  for (int i = 0; i < 31; ++i) unit += static_cast<char>('A' + i);
  Bytes b;
  while (b.size() < size) {
    b.insert(b.end(), unit.begin(), unit.end());
    if (rng() % 3 == 0) b.push_back(static_cast<unsigned char>('a' + rng() % 26));
  }
  b.resize(size);
  return b;
}

struct Block {
  const char* name;
  Bytes input;
};

std::vector<Block> blocks() {
  const size_t full = bxr::kBlockSize;
  std::string period3;
  while (period3.size() < full) period3 += "abc";
  period3.resize(full);
  return {
      {"empty", {}},
      {"one_byte", text("K")},
      {"all_same", Bytes(full, ' ')},
      {"all_zero_short", Bytes(40, 0)},
      {"period_3", text(period3)},
      {"random", random_over(full, 2024, "")},
      {"text_en", file("text_en.txt")},
      {"text_ja", file("text_ja.txt")},
      {"text_full", mixed_text(full)},
      {"text_16383", mixed_text(full - 1)},
      {"text_short", mixed_text(100)},
      {"ties_alphabet_4", random_over(full, 77, "abcd")},
      {"ties_words", words(full)},
      {"ties_31", pattern31(full)},
  };
}

TEST(CodecBytes, OutputMatchesTheKeptBytes) {
  const bool write = std::getenv("KR_WRITE_GOLDEN") != nullptr;
  for (const Block& b : blocks()) {
    SCOPED_TRACE(b.name);
    ASSERT_LE(b.input.size(), static_cast<size_t>(bxr::kBlockSize));
    Bytes packed((9 * b.input.size() + 7) / 8 + 1);
    int n = bxrcompressblock(b.input.data(), packed.data(), static_cast<int>(b.input.size()));
    ASSERT_GE(n, 0);
    packed.resize(static_cast<size_t>(n));
    const std::string path = krtest::data_path(KR_TEST_DATA_DIR, std::string("codec/") + b.name + ".lz");
    if (write) {
      ASSERT_TRUE(krtest::write_file(path, packed));
    }
    Bytes kept = krtest::read_file(path);
    EXPECT_EQ(packed.size(), kept.size());
    EXPECT_TRUE(packed == kept) << "the packed bytes differ from " << path;
    if (kept.empty()) continue;
    Bytes out(bxr::kBlockSize);
    ASSERT_EQ(bxrexpandblock(kept.data(), out.data(), static_cast<int>(kept.size())),
              static_cast<int>(b.input.size()));
    EXPECT_TRUE(Bytes(out.begin(), out.begin() + static_cast<long>(b.input.size())) == b.input);
  }
}

// The rule written out plainly: at each position every earlier position is
// tried, the longest match (at most 31, wholly before the position, inside
// the block) wins and, among equally long ones, the lowest position.
Bytes literal_rule(const Bytes& in) {
  Bytes out;
  int fill = 0;
  auto put = [&](uint32_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i, fill = (fill + 1) & 7) {
      if (fill == 0) out.push_back(0);
      if ((v >> i) & 1) out.back() |= static_cast<unsigned char>(0x80 >> fill);
    }
  };
  const int n = static_cast<int>(in.size());
  for (int c = 0; c < n;) {
    int best = 0, best_pos = 0;
    for (int p = 0; p < c && best < 31; ++p) {
      int len = 0;
      while (len < 31 && p + len < c && c + len < n && in[p + len] == in[c + len]) ++len;
      if (len > best) best = len, best_pos = p;
    }
    if (best >= 3) {
      put((1u << 19) | (static_cast<uint32_t>(best) << 14) | static_cast<uint32_t>(best_pos), 20);
      c += best;
    } else {
      put(in[c++], 9);
    }
  }
  return out;
}

// Many small blocks of few distinct bytes, runs and repeated stretches: the
// search must find exactly the match the plain rule finds.
TEST(CodecBytes, SameBytesAsThePlainRule) {
  std::mt19937 rng(31);
  for (int i = 0; i < 120; ++i) {
    const int size = 1 + static_cast<int>(rng() % 1500);
    const int alphabet = 1 + static_cast<int>(rng() % (i % 3 == 0 ? 256 : 5));
    Bytes in;
    while (static_cast<int>(in.size()) < size) {
      if (!in.empty() && rng() % 4 == 0) {
        // Repeat an earlier stretch, sometimes longer than a match can be.
        size_t from = rng() % in.size(), len = 1 + rng() % 40;
        for (size_t k = 0; k < len; ++k) in.push_back(in[from + k % (in.size() - from)]);
      } else {
        in.push_back(static_cast<unsigned char>('a' + rng() % alphabet));
      }
    }
    in.resize(static_cast<size_t>(size));
    SCOPED_TRACE("block " + std::to_string(i) + " of " + std::to_string(size) + " bytes");
    Bytes packed((9 * in.size() + 7) / 8);
    packed.resize(static_cast<size_t>(bxrcompressblock(in.data(), packed.data(), size)));
    ASSERT_TRUE(packed == literal_rule(in));
  }
}

}  // namespace
