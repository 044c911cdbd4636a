#include "bxrcode_format/codec.h"

#include <bit>
#include <cstring>

using namespace bxr;

static_assert(std::endian::native == std::endian::little, "the match search reads little-endian words");

namespace {

// MSB-first bit writer into a caller's buffer: whole bytes are stored as soon
// as they are complete, the last partial byte at the end with zero padding.
class BitWriter {
 public:
  explicit BitWriter(unsigned char* out) : out_(out) {}
  void put(uint32_t value, int bits) {
    acc_ = (acc_ << bits) | value;
    fill_ += bits;
    while (fill_ >= 8) {
      fill_ -= 8;
      out_[bytes_++] = static_cast<unsigned char>(acc_ >> fill_);
    }
  }
  int finish() {
    if (fill_ > 0) out_[bytes_++] = static_cast<unsigned char>(acc_ << (8 - fill_));
    fill_ = 0;
    return bytes_;
  }

 private:
  unsigned char* out_;
  uint64_t acc_ = 0;  // the low fill_ bits are pending
  int fill_ = 0;
  int bytes_ = 0;
};

inline uint32_t load3(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}
inline uint32_t load4(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint32_t hash4(const unsigned char* p) {
  return (load4(p) * 2654435761u) >> (32 - SearchTables::kHash4Bits);
}

// Appends a position to the chain of its four bytes.
inline void enter4(SearchTables& t, const unsigned char* at, int pos) {
  uint16_t* head = t.heads4 + 2 * hash4(at);  // first, last
  const uint16_t p = static_cast<uint16_t>(pos);
  t.next4[p] = SearchTables::kNone;
  if (head[1] == SearchTables::kNone)
    head[0] = p;
  else
    t.next4[head[1]] = p;
  head[1] = p;
}

// The slot of a 3-byte sequence: the one holding a position with the same
// bytes, or the empty slot where it goes.
inline uint32_t slot3(const SearchTables& t, const unsigned char* block, uint32_t key) {
  const uint32_t mask = (1u << SearchTables::kFirst3Bits) - 1;
  uint32_t i = (key * 2654435761u) >> (32 - SearchTables::kFirst3Bits);
  while (t.first3[i] != SearchTables::kNone && load3(block + t.first3[i]) != key) i = (i + 1) & mask;
  return i;
}

// Enters a position everywhere the match search looks.
inline void enter(SearchTables& t, const unsigned char* block, int length, int pos) {
  // A position too close to the end to start a match of 4 (or 3) bytes
  // can't be the source of one.
  if (pos + 4 <= length) enter4(t, block + pos, pos);
  if (pos + 3 <= length) {
    uint16_t& first = t.first3[slot3(t, block, load3(block + pos))];
    if (first == SearchTables::kNone) first = static_cast<uint16_t>(pos);
  }
}

// Number of equal bytes of a and b, from `from` (4) up to `limit` (at most
// 31). `wide` says that 36 bytes can be read at both (four 8-byte steps from
// byte 4).
inline int match_length(const unsigned char* a, const unsigned char* b, int from, int limit,
                        bool wide) {
  int n = from;
  if (wide) {
    while (n < limit) {
      uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) {
        // On a little-endian machine the first differing byte is the
        // lowest differing byte of the loads.
        n += std::countr_zero(x ^ y) >> 3;
        return n < limit ? n : limit;
      }
      n += 8;
    }
    return limit;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

namespace bxr {

void search_reset(SearchTables& t) {
  std::memset(t.heads4, 0xFF, sizeof t.heads4);
  std::memset(t.first3, 0xFF, sizeof t.first3);
}

void search_enter(SearchTables& t, const unsigned char* block, int length, int pos) {
  enter(t, block, length, pos);
}

}  // namespace bxr

// Matches of 4 bytes or more lie on the chain of the current position's first
// four bytes: walking it upwards and keeping only strictly longer matches
// leaves the lowest position among the longest. The walk stops once a
// candidate's room (its distance to the current position, or what is left of
// the block, at most 31) can't beat the best, which only shrinks upwards.
// Without such a match the answer is a 3-byte match, and the lowest copy of
// the three bytes, if it lies wholly before the current position, is it.
int bxrfindlongestmatch(const unsigned char* block, int cur, int length,
                        const SearchTables& tables, int* pos) {
  if (!block || cur < 0 || cur >= length || length > kBlockSize) return 0;
  const int room = length - cur < kMaxMatch ? length - cur : kMaxMatch;
  if (room < kMinMatch) return 0;
  const unsigned char* here = block + cur;
  if (room >= 4) {
    const uint32_t key = load4(here);
    const bool wide = cur + 36 <= length;
    int best = 3;
    int best_pos = -1;
    for (uint32_t p = tables.heads4[2 * hash4(here)]; p != SearchTables::kNone && static_cast<int>(p) < cur;
         p = tables.next4[p]) {
      int limit = cur - static_cast<int>(p);
      if (limit > room) limit = room;
      if (limit <= best) break;
      const unsigned char* there = block + p;
      if (there[best] != here[best] || load4(there) != key) continue;
      const int n = match_length(there, here, 4, limit, wide);
      if (n > best) {
        best = n;
        best_pos = static_cast<int>(p);
        if (best == kMaxMatch) break;
      }
    }
    if (best_pos >= 0) {
      if (pos) *pos = best_pos;
      return best;
    }
  }
  const uint16_t first = tables.first3[slot3(tables, block, load3(here))];
  // The lowest copy of the three bytes (cur itself when there is none
  // before it) must lie wholly before cur; every later copy lies closer.
  if (first == SearchTables::kNone || first + kMinMatch > cur) return 0;
  if (pos) *pos = first;
  return kMinMatch;
}

int bxrcompressblock(const unsigned char* in, unsigned char* out, int length) {
  if (!in || !out || length <= 0 || length > kBlockSize) return 0;
  SearchTables tables;
  search_reset(tables);
  BitWriter w(out);
  int cur = 0;
  while (cur < length) {
    enter(tables, in, length, cur);
    int pos = 0;
    int len = bxrfindlongestmatch(in, cur, length, tables, &pos);
    if (len >= kMinMatch) {
      w.put((1u << 19) | (static_cast<uint32_t>(len) << 14) | static_cast<uint32_t>(pos), 20);
      for (int i = 1; i < len; ++i) enter(tables, in, length, cur + i);
      cur += len;
    } else {
      w.put(in[cur], 9);
      ++cur;
    }
  }
  return w.finish();
}

// Tokens are read with one 32-bit big-endian load at the token's byte: a
// token holds at most 20 bits and starts at most 7 bits into that byte. The
// last few bytes of the input, where 4 bytes can't be read, are read one by
// one with zeros behind the end.
int bxrexpandblock(const unsigned char* in, unsigned char* out, int count) {
  if (!in || !out) return 0;
  if (count <= 0) return -1;
  const int64_t total = static_cast<int64_t>(count) * 8;
  const int64_t fast_end = count >= 4 ? static_cast<int64_t>(count - 3) * 8 : 0;
  int64_t bit = 0;
  int produced = 0;
  while (bit < total) {
    const int64_t at = bit >> 3;
    uint32_t word;
    if (bit < fast_end) {
      word = static_cast<uint32_t>(in[at]) << 24 | static_cast<uint32_t>(in[at + 1]) << 16 |
             static_cast<uint32_t>(in[at + 2]) << 8 | in[at + 3];
    } else {
      word = 0;
      for (int k = 0; k < 4; ++k)
        word = word << 8 | (at + k < count ? in[at + k] : 0u);
    }
    word <<= bit & 7;
    if (!(word & 0x80000000u)) {
      if (total - bit < 9) break;  // padding
      if (produced >= kBlockSize) return kExpandCorrupt;
      out[produced++] = static_cast<unsigned char>(word >> 23);
      bit += 9;
      continue;
    }
    if (total - bit < 20) return kExpandCorrupt;
    const int len = static_cast<int>(word >> 26) & 31;
    const int src = static_cast<int>(word >> 12) & 0x3FFF;
    bit += 20;
    // Every source byte must already be produced: with a byte-wise copy the
    // source src + k stays below the output length exactly when src does.
    if (len < kMinMatch || src >= produced || produced + len > kBlockSize) return kExpandCorrupt;
    unsigned char* to = out + produced;
    const unsigned char* from = out + src;
    if (src + len <= produced && produced + 32 <= kBlockSize) {
      // The source lies wholly before the target: copy 32 bytes at once
      // (loaded before stored); the bytes past len are written over later.
      unsigned char tmp[32];
      std::memcpy(tmp, from, 32);
      std::memcpy(to, tmp, 32);
    } else {
      for (int k = 0; k < len; ++k) to[k] = from[k];
    }
    produced += len;
  }
  return produced;
}
