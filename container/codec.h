// Block codec of the section container: a greedy LZ77 variant over blocks of
// at most 16384 bytes, written as an MSB-first bit stream of 9-bit literal
// tokens (flag 0, byte) and 20-bit match tokens (flag 1, 5-bit length 3..31,
// 14-bit absolute source position inside the block). Nothing carries over
// from one block to the next.
#pragma once

#include <cstdint>

namespace bxr {

constexpr int kBlockSize = 16384;          // source bytes per block
constexpr int kMaxCompressed = 18432;      // ceil(9 * 16384 / 8)
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 31;
constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

// Match search tables of the compressor, cleared for every block: per byte
// value its first and last position so far, per position the next position
// holding the same byte value (one chain per value, increasing positions).
struct SearchTables {
  uint32_t first[256];
  uint32_t last[256];
  uint32_t next[kBlockSize];
};

// Result of bxrexpandblock for a chunk found corrupt (a match running past
// the input, a copy from bytes not yet produced, a length below 3, or more
// than 16384 output bytes). What was produced before stays in the output.
constexpr int kExpandCorrupt = -2;

}  // namespace bxr

// Compresses `length` (0..16384) bytes of `in` into `out`, which holds at least
// ceil(9 * length / 8) bytes. Returns the bytes written; 0 for a missing buffer,
// a length of 0 or a length outside 0..16384.
int bxrcompressblock(const unsigned char* in, unsigned char* out, int length);

// Expands `count` bytes of codec output into `out` (at least 16384 bytes).
// Returns the bytes produced (0..16384); 0 for a missing buffer; -1 when count
// is 0 or less; bxr::kExpandCorrupt for a corrupt chunk.
int bxrexpandblock(const unsigned char* in, unsigned char* out, int count);

// Longest earlier match for position `cur` of `block` (length `length`), along
// the chain of the byte at `cur`. Returns its length (3..31) and stores its
// position in *pos, or returns 0 when there is none.
int bxrfindlongestmatch(const unsigned char* block, int cur, int length,
                        const bxr::SearchTables& tables, int* pos);
