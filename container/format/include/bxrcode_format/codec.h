// Block codec of the section container: a greedy LZ77 variant over blocks of
// at most 16384 bytes, written as an MSB-first bit stream of 9-bit literal
// tokens (flag 0, byte) and 20-bit match tokens (flag 1, 5-bit length 3..31,
// 14-bit absolute source position inside the block). Nothing carries over
// from one block to the next.
//
// The format fixes the bytes: at every position the longest earlier match
// (at most 31 bytes, wholly before the position) and, among equally long
// ones, the lowest position. The search below finds exactly that match
// without visiting every earlier copy of the current byte.
#pragma once

#include <cstdint>

namespace bxr {

constexpr int kBlockSize = 16384;          // source bytes per block
constexpr int kMaxCompressed = 18432;      // ceil(9 * 16384 / 8)
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 31;

// Match search tables of the compressor, cleared for every block. Positions
// are chained in increasing order by a hash of their first four bytes: the
// candidates of matches of 4 bytes or more. For 3-byte sequences only the
// lowest position holding each is kept, in an open-addressed table whose
// slots are recognised by the bytes at the position they hold. Positions fit
// in 14 bits; kNone marks an empty slot or the end of a chain.
struct SearchTables {
  static constexpr int kHash4Bits = 13;
  static constexpr int kFirst3Bits = 15;  // at most 16384 sequences: half full
  static constexpr uint16_t kNone = 0xFFFF;
  uint16_t heads4[2 << kHash4Bits];  // per hash: first and last position
  uint16_t next4[kBlockSize];
  uint16_t first3[1 << kFirst3Bits];
};

// Empties the tables for a new block.
void search_reset(SearchTables& t);

// Enters position `pos` of `block` (length `length`) into its chains. The
// compressor enters every position once, in increasing order, before it
// searches from it.
void search_enter(SearchTables& t, const unsigned char* block, int length, int pos);

// Result of bxrexpandblock for a chunk found corrupt (a match running past
// the input, a copy from bytes not yet produced, a length below 3, or more
// than 16384 output bytes). What was produced before stays in the output.
constexpr int kExpandCorrupt = -2;

}  // namespace bxr

// Compresses `length` (0..16384) bytes of `in` into `out`, which holds at least
// ceil(9 * length / 8) bytes. Returns the bytes written; 0 for a missing buffer,
// a length of 0 or a length outside 0..16384.
int bxrcompressblock(const unsigned char* in, unsigned char* out, int length);

// Expands `count` bytes of codec output into `out` (at least 16384 bytes; bytes
// past the returned length may be overwritten). Returns the bytes produced
// (0..16384); 0 for a missing buffer; -1 when count is 0 or less;
// bxr::kExpandCorrupt for a corrupt chunk.
int bxrexpandblock(const unsigned char* in, unsigned char* out, int count);

// Longest earlier match for position `cur` of `block` (length `length`), among
// the positions entered so far (`cur` included). Returns its length (3..31)
// and stores its position in *pos, or returns 0 when there is none.
int bxrfindlongestmatch(const unsigned char* block, int cur, int length,
                        const bxr::SearchTables& tables, int* pos);
