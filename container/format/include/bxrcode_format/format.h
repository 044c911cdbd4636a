// Byte layout of the container file and the shared steps of the section
// operations: reading and writing the header, block headers and directories
// field by field, walking the block chain, opening a section and walking or
// copying its stored chunks.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bxrcode_format/codec.h"
#include "kr_port.h"

namespace bxr {

constexpr int kHeaderSize = 208;
constexpr int kBlockHeaderSize = 16;
constexpr int kFirstBlock = kHeaderSize;                     // 208
constexpr int kFirstData = kHeaderSize + kBlockHeaderSize;   // 224
constexpr int kEntrySize = 68;
constexpr int kNameSize = 56;
constexpr int kEntriesPerBlock = 240;
constexpr int kTitleSize = 180;
constexpr int kTitleMax = 179;
constexpr int kMaxStoredChunk = 32768;  // larger chunk or directory lengths are corrupt
// Offsets in the file are signed 32-bit: nothing may be stored past this.
constexpr int64_t kMaxOffset = INT32_MAX;
constexpr int kTableBytes = kEntriesPerBlock * kEntrySize + 4;  // expansion target, 16324
static_assert(kTableBytes <= kBlockSize + 4);

struct Header {
  char magic[4];
  int32_t id;
  int32_t update_id;
  int32_t attr;
  int32_t reserved1;
  int32_t version;
  int32_t reserved2;
  char title[kTitleSize];
};

struct BlockHeader {
  int32_t dir_pos;
  int32_t dir_len;
  int32_t count;
  int32_t next;
};

struct Entry {
  int32_t reserved;
  int32_t stored_size;
  int32_t data_pos;
  char name[kNameSize];
};

// One directory block as read from a file.
struct Block {
  int64_t offset = 0;  // file offset of the block header
  BlockHeader head{};
  Entry entries[kEntriesPerBlock]{};
};

void encode_header(const Header& h, unsigned char out[kHeaderSize]);
void decode_header(const unsigned char in[kHeaderSize], Header* h);
void encode_block_header(const BlockHeader& b, unsigned char out[kBlockHeaderSize]);
void decode_block_header(const unsigned char in[kBlockHeaderSize], BlockHeader* b);
void encode_entry(const Entry& e, unsigned char out[kEntrySize]);
void decode_entry(const unsigned char in[kEntrySize], Entry* e);

// Length of a name that fits an entry (1..55 bytes), or -1.
int fitting_name_length(const char* name);
// True when the entry's name equals `name` exactly.
bool entry_name_is(const Entry& e, const char* name);
// Copies the entry's name (at most 55 bytes and a zero byte) into out[56].
void copy_entry_name(const Entry& e, char* out);

bool write_header(FILE* f, const Header& h);
bool read_block_header(FILE* f, int64_t offset, BlockHeader* b);
bool write_block_header(FILE* f, int64_t offset, const BlockHeader& b);

// What directories and sections are read from: an open file, or the bytes of
// a whole file held in memory, which read exactly as the file would (a read
// past their end is a short read).
class ByteSource {
 public:
  explicit ByteSource(FILE* f) : file_(f) {}
  ByteSource(const unsigned char* bytes, int64_t size) : bytes_(bytes), size_(size) {}
  // n bytes at `offset`, after which reading goes on; false for a negative
  // offset or a short read.
  bool read_at(int64_t offset, void* out, size_t n);
  // n bytes from where the last read ended (a file: its position).
  bool read(void* out, size_t n);
  // Held bytes only: reading goes on at `offset` (a read there fails when it
  // lies past their end, as after a seek past a file's end).
  void seek(int64_t offset) { at_ = offset; }
  bool read_le32(int32_t* v);

 private:
  FILE* file_ = nullptr;
  const unsigned char* bytes_ = nullptr;
  int64_t size_ = 0;
  int64_t at_ = 0;
};

// Reads the block header at `offset` and expands its directory into
// block->entries. False when it can't be read or is corrupt (count above 240,
// directory length outside 0..32768, a directory shorter than its entries).
bool read_block(FILE* f, int64_t offset, Block* block);
bool read_block(ByteSource& src, int64_t offset, Block* block);
// The block that follows `block` in the chain into *next. False at the end of
// the chain (next offset 0) or when the next block can't be read; *corrupt
// tells the two apart. Blocks always follow their predecessor in the file, so
// a chain that points backwards is corrupt (and can't loop).
bool read_next_block(FILE* f, const Block& block, Block* next, bool* corrupt);
bool read_next_block(ByteSource& src, const Block& block, Block* next, bool* corrupt);

// Walks the directory chain from the first block, handing each entry to
// visit(entry, index) in file order (index counts the entries of all earlier
// blocks too; *block is the block that holds the entry) until visit returns
// true. False when it never did: the chain ended, or a block on the way could
// not be read.
template <class Visit>
bool walk_directory(ByteSource& src, Block* block, Visit&& visit) {
  int before = 0;  // entries of the earlier blocks
  bool ok = read_block(src, kFirstBlock, block);
  while (ok) {
    for (int i = 0; i < block->head.count; ++i)
      if (visit(static_cast<const Entry&>(block->entries[i]), before + i)) return true;
    before += block->head.count;
    Block next;
    bool corrupt = false;
    ok = read_next_block(src, *block, &next, &corrupt);
    if (ok) *block = next;
  }
  return false;
}

// Compresses the first `count` entries into out (kMaxCompressed bytes);
// returns the compressed length (0 for no entries).
int compress_directory(const Entry* entries, int count, unsigned char* out);

// Walks the stored chunks of a section from the file's position, for at
// most `stored_size` bytes, reading each into `chunk` (kMaxStoredChunk bytes)
// and handing (length, bytes) to `sink`, which returns false to stop with a
// failure. Stops cleanly at an end chunk (length 0) or when the stored size is
// reached and returns the bytes consumed (length fields included); -1 for a
// corrupt section (negative or oversized length, a chunk running past the
// stored size, a short read) or a sink failure.
template <class Sink>
int64_t walk_chunks(FILE* f, int64_t stored_size, unsigned char* chunk, Sink&& sink) {
  int64_t consumed = 0;
  while (consumed < stored_size) {
    int32_t len = 0;
    if (stored_size - consumed < 4 || !kr_read_le32(f, &len)) return -1;
    if (len < 0 || len > kMaxStoredChunk || len > stored_size - consumed - 4) return -1;
    if (len > 0 && !kr_read_bytes(f, chunk, static_cast<size_t>(len))) return -1;
    consumed += 4 + len;
    if (!sink(len, static_cast<const unsigned char*>(chunk))) return -1;
    if (len == 0) break;
  }
  return consumed;
}

// Copies a section's stored chunks from `src` (from `data_pos`) to the current
// position of `dst`, exactly `stored_size` bytes, and returns the source to
// its previous position. False on a corrupt section or failed write.
bool bxrcopysectionchunks(FILE* src, FILE* dst, int64_t data_pos, int64_t stored_size);

}  // namespace bxr

// Zeroes a header and sets magic "BXR2" and update ID 1.
void bxrcompressheader_ini(bxr::Header* h);
// 1 for the magics "BXR2" and "KRS1".
int bxrIsCompressHeaderMagic(const char magic[4]);
// 1 container, 0 plain file, -1 when the path is empty or 208 bytes can't be read.
int bxrIsCompressFile(const char* path);
// Fills *h from a container file; a fresh header and 0 otherwise.
int bxrreadcompressheader(const char* path, bxr::Header* h);
// Reads the header of an open file at offset 0 and returns to the previous position.
bool bxrpeekcompressheader(FILE* f, bxr::Header* h);
// Opens `path` positioned at the first chunk of the section `name` and fills
// *block with the section's directory block. *is_container is 1 for a
// container and 0 for a plain file (positioned at 0, index -1); *index counts
// the entries of all earlier blocks plus the place in this block. Null when
// the file can't be opened, is shorter than 208 bytes, or has no such section.
FILE* bxropensection(const char* path, const char* name, bxr::Block* block, int* is_container,
                     int* index);
// Builds the DATA_ATTR text of the file at `path` into text[size]; returns its length.
int bxrmakedataattrtext(const char* path, char* text, size_t size);
