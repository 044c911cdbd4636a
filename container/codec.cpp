#include "codec.h"

#include <cstring>

using namespace bxr;

namespace {

// MSB-first bit writer into a caller's buffer of known size.
class BitWriter {
 public:
  explicit BitWriter(unsigned char* out) : out_(out) {}
  void put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (fill_ == 0) out_[bytes_++] = 0;
      if ((value >> i) & 1u) out_[bytes_ - 1] |= static_cast<unsigned char>(0x80u >> fill_);
      fill_ = (fill_ + 1) & 7;
    }
  }
  int bytes() const { return bytes_; }

 private:
  unsigned char* out_;
  int bytes_ = 0;
  int fill_ = 0;  // bits already used in the last byte
};

void enter_position(SearchTables& t, const unsigned char* block, uint32_t pos) {
  unsigned char v = block[pos];
  t.next[pos] = kNoPosition;
  if (t.last[v] != kNoPosition) t.next[t.last[v]] = pos;
  t.last[v] = pos;
  if (t.first[v] == kNoPosition) t.first[v] = pos;
}

}  // namespace

int bxrfindlongestmatch(const unsigned char* block, int cur, int length,
                        const SearchTables& tables, int* pos) {
  if (!block || cur < 0 || cur >= length || length > kBlockSize) return 0;
  int best = 0;
  int best_pos = 0;
  const int room = length - cur < kMaxMatch ? length - cur : kMaxMatch;
  for (uint32_t p = tables.first[block[cur]]; p != kNoPosition && static_cast<int>(p) < cur;
       p = tables.next[p]) {
    // The source lies wholly before the current position.
    int limit = cur - static_cast<int>(p);
    if (limit > room) limit = room;
    // Later candidates are closer to cur, so their limit only shrinks.
    if (limit <= best) break;
    if (block[p + best] != block[cur + best]) continue;
    int n = 0;
    while (n < limit && block[p + n] == block[cur + n]) ++n;
    if (n > best) {
      best = n;
      best_pos = static_cast<int>(p);
      if (best == kMaxMatch) break;
    }
  }
  if (best < kMinMatch) return 0;
  if (pos) *pos = best_pos;
  return best;
}

int bxrcompressblock(const unsigned char* in, unsigned char* out, int length) {
  if (!in || !out || length <= 0 || length > kBlockSize) return 0;
  SearchTables tables;
  std::memset(tables.first, 0xFF, sizeof tables.first);
  std::memset(tables.last, 0xFF, sizeof tables.last);
  BitWriter w(out);
  int cur = 0;
  while (cur < length) {
    enter_position(tables, in, static_cast<uint32_t>(cur));
    int pos = 0;
    int len = bxrfindlongestmatch(in, cur, length, tables, &pos);
    if (len >= kMinMatch) {
      w.put((1u << 19) | (static_cast<uint32_t>(len) << 14) | static_cast<uint32_t>(pos), 20);
      for (int i = 1; i < len; ++i) enter_position(tables, in, static_cast<uint32_t>(cur + i));
      cur += len;
    } else {
      w.put(in[cur], 9);
      ++cur;
    }
  }
  return w.bytes();
}

int bxrexpandblock(const unsigned char* in, unsigned char* out, int count) {
  if (!in || !out) return 0;
  if (count <= 0) return -1;
  const int64_t total = static_cast<int64_t>(count) * 8;
  int64_t bit = 0;
  auto read = [&](int bits) {
    uint32_t v = 0;
    for (int i = 0; i < bits; ++i, ++bit)
      v = (v << 1) | ((in[bit >> 3] >> (7 - (bit & 7))) & 1u);
    return v;
  };
  int produced = 0;
  while (bit < total) {
    if (read(1) == 0) {
      if (total - bit < 8) break;  // padding
      if (produced >= kBlockSize) return kExpandCorrupt;
      out[produced++] = static_cast<unsigned char>(read(8));
    } else {
      if (total - bit < 19) return kExpandCorrupt;
      int len = static_cast<int>(read(5));
      int src = static_cast<int>(read(14));
      // Every source byte must already be produced: with a byte-wise copy the
      // source src + k stays below the output length exactly when src does.
      if (len < kMinMatch || src >= produced || produced + len > kBlockSize)
        return kExpandCorrupt;
      for (int k = 0; k < len; ++k) out[produced + k] = out[src + k];
      produced += len;
    }
  }
  return produced;
}
