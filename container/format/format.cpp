/*
 * Reads and writes the container's fixed little-endian layout: a 208-byte header, 16-byte block
 * headers and 68-byte directory entries, each packed field by field in declaration order.
 * Directory blocks form a forward chain from offset 208, and each block's entries are stored
 * compressed at its directory position and expanded on reading. ByteSource lets the same block and
 * section readers run over an open file or over a file's bytes held in memory. The exported
 * functions check the magic, peek at the header without moving the file, copy a section's chunks
 * and open a file positioned at a named section's first chunk.
 */
#include "bxrcode_format/format.h"

#include <cstring>

using namespace bxr;

namespace {

// Writes little-endian and advances the caller's cursor by 4, so successive calls lay fields out
// back to back.
void put32(unsigned char*& p, int32_t v) {
  kr_put_le32(p, static_cast<uint32_t>(v));
  p += 4;
}
int32_t get32(const unsigned char*& p) {
  int32_t v = kr_get_le32s(p);
  p += 4;
  return v;
}

}  // namespace

namespace bxr {

// Layout is 4 magic bytes, six 32-bit fields and the 180-byte title: 4 + 24 + 180 = 208 bytes.
void encode_header(const Header& h, unsigned char out[kHeaderSize]) {
  unsigned char* p = out;
  std::memcpy(p, h.magic, 4);
  p += 4;
  put32(p, h.id);
  put32(p, h.update_id);
  put32(p, h.attr);
  put32(p, h.reserved1);
  put32(p, h.version);
  put32(p, h.reserved2);
  std::memcpy(p, h.title, kTitleSize);
}

void decode_header(const unsigned char in[kHeaderSize], Header* h) {
  const unsigned char* p = in;
  std::memcpy(h->magic, p, 4);
  p += 4;
  h->id = get32(p);
  h->update_id = get32(p);
  h->attr = get32(p);
  h->reserved1 = get32(p);
  h->version = get32(p);
  h->reserved2 = get32(p);
  std::memcpy(h->title, p, kTitleSize);
}

void encode_block_header(const BlockHeader& b, unsigned char out[kBlockHeaderSize]) {
  unsigned char* p = out;
  put32(p, b.dir_pos);
  put32(p, b.dir_len);
  put32(p, b.count);
  put32(p, b.next);
}

void decode_block_header(const unsigned char in[kBlockHeaderSize], BlockHeader* b) {
  const unsigned char* p = in;
  b->dir_pos = get32(p);
  b->dir_len = get32(p);
  b->count = get32(p);
  b->next = get32(p);
}

// Three 32-bit fields and the 56-byte name: 12 + 56 = 68 bytes.
void encode_entry(const Entry& e, unsigned char out[kEntrySize]) {
  unsigned char* p = out;
  put32(p, e.reserved);
  put32(p, e.stored_size);
  put32(p, e.data_pos);
  std::memcpy(p, e.name, kNameSize);
}

void decode_entry(const unsigned char in[kEntrySize], Entry* e) {
  const unsigned char* p = in;
  e->reserved = get32(p);
  e->stored_size = get32(p);
  e->data_pos = get32(p);
  std::memcpy(e->name, p, kNameSize);
}

int fitting_name_length(const char* name) {
  if (!name) return -1;
  // strnlen never looks past 56 bytes; a name with no zero byte in its first 56 gives 56 and is
  // rejected along with the empty name, so "ABC" gives 3 and a 56-byte name gives -1.
  size_t n = strnlen(name, kNameSize);
  return (n >= 1 && n < static_cast<size_t>(kNameSize)) ? static_cast<int>(n) : -1;
}

bool entry_name_is(const Entry& e, const char* name) {
  int n = fitting_name_length(name);
  // Comparing n + 1 bytes includes the zero byte, so "AB" does not match a stored "ABC"; a name
  // that cannot fit never matches.
  return n > 0 && std::memcmp(e.name, name, static_cast<size_t>(n) + 1) == 0;
}

void copy_entry_name(const Entry& e, char* out) {
  // The cap of 55 leaves room for the zero byte in out[56] even when the stored name has no
  // terminator.
  size_t n = strnlen(e.name, kNameSize - 1);
  std::memcpy(out, e.name, n);
  out[n] = 0;
}

bool write_header(FILE* f, const Header& h) {
  unsigned char raw[kHeaderSize];
  encode_header(h, raw);
  return kr_fseek64(f, 0, SEEK_SET) == 0 && kr_write_bytes(f, raw, sizeof raw);
}

bool read_block_header(FILE* f, int64_t offset, BlockHeader* b) {
  unsigned char raw[kBlockHeaderSize];
  if (offset < 0 || kr_fseek64(f, offset, SEEK_SET) != 0 || !kr_read_bytes(f, raw, sizeof raw))
    return false;
  decode_block_header(raw, b);
  return true;
}

bool write_block_header(FILE* f, int64_t offset, const BlockHeader& b) {
  unsigned char raw[kBlockHeaderSize];
  encode_block_header(b, raw);
  return kr_fseek64(f, offset, SEEK_SET) == 0 && kr_write_bytes(f, raw, sizeof raw);
}

bool ByteSource::read_at(int64_t offset, void* out, size_t n) {
  if (offset < 0) return false;
  if (file_) return kr_fseek64(file_, offset, SEEK_SET) == 0 && kr_read_bytes(file_, out, n);
  at_ = offset;
  return read(out, n);
}

bool ByteSource::read(void* out, size_t n) {
  if (file_) return kr_read_bytes(file_, out, n);
  // at_ > size_ is tested first so that size_ - at_ is never negative when it is converted for the
  // length check.
  if (at_ < 0 || at_ > size_ || n > static_cast<uint64_t>(size_ - at_)) {
    at_ = size_;  // a short read leaves a file at its end
    return false;
  }
  if (n > 0) std::memcpy(out, bytes_ + at_, n);
  at_ += static_cast<int64_t>(n);
  return true;
}

bool ByteSource::read_le32(int32_t* v) {
  if (file_) return kr_read_le32(file_, v);
  unsigned char raw[4];
  if (!read(raw, sizeof raw)) return false;
  *v = kr_get_le32s(raw);
  return true;
}

bool read_block(FILE* f, int64_t offset, Block* block) {
  ByteSource src(f);
  return read_block(src, offset, block);
}

bool read_block(ByteSource& src, int64_t offset, Block* block) {
  block->offset = offset;
  // Slots past count stay zeroed, since only count entries are decoded.
  std::memset(block->entries, 0, sizeof block->entries);
  BlockHeader& h = block->head;
  unsigned char raw[kBlockHeaderSize];
  if (!src.read_at(offset, raw, sizeof raw)) return false;
  decode_block_header(raw, &h);
  // Count and directory length are checked before any buffer is filled, which keeps the directory
  // read within packed[32768].
  if (h.count < 0 || h.count > kEntriesPerBlock) return false;
  if (h.dir_len < 0 || h.dir_len > kMaxStoredChunk) return false;
  // A block with no entries has no directory to read, whatever its position says.
  if (h.count == 0) return true;
  if (h.dir_len == 0 || h.dir_pos < 0) return false;
  unsigned char packed[kMaxStoredChunk];
  unsigned char table[kBlockSize + 4];
  if (!src.read_at(h.dir_pos, packed, static_cast<size_t>(h.dir_len))) return false;
  int n = bxrexpandblock(packed, table, h.dir_len);
  // The expanded table must cover every entry, for example 3 entries need at least 204 bytes; a
  // longer table is accepted.
  if (n < h.count * kEntrySize) return false;
  for (int i = 0; i < h.count; ++i) decode_entry(table + i * kEntrySize, &block->entries[i]);
  return true;
}

bool read_next_block(FILE* f, const Block& block, Block* next, bool* corrupt) {
  ByteSource src(f);
  return read_next_block(src, block, next, corrupt);
}

bool read_next_block(ByteSource& src, const Block& block, Block* next, bool* corrupt) {
  *corrupt = false;
  if (block.head.next == 0) return false;
  // Requiring the next offset to be past this block's offset makes each step move forward, so the
  // chain must end.
  if (block.head.next <= block.offset || !read_block(src, block.head.next, next)) {
    *corrupt = true;
    return false;
  }
  return true;
}

int compress_directory(const Entry* entries, int count, unsigned char* out) {
  if (count <= 0) return 0;
  unsigned char raw[kEntriesPerBlock * kEntrySize];
  for (int i = 0; i < count; ++i) encode_entry(entries[i], raw + i * kEntrySize);
  return bxrcompressblock(raw, out, count * kEntrySize);
}

bool bxrcopysectionchunks(FILE* src, FILE* dst, int64_t data_pos, int64_t stored_size) {
  // The source position is saved first and restored on success and failure alike; a failed restore
  // also fails the copy.
  int64_t back = kr_ftell64(src);
  if (back < 0 || data_pos < 0 || kr_fseek64(src, data_pos, SEEK_SET) != 0) return false;
  unsigned char chunk[kMaxStoredChunk];
  int64_t copied = walk_chunks(src, stored_size, chunk, [&](int32_t len, const unsigned char* p) {
    // Each chunk is written back with its length field, and the end chunk as a length of 0 alone.
    return kr_write_le32(dst, len) && (len == 0 || kr_write_bytes(dst, p, static_cast<size_t>(len)));
  });
  // An end chunk reached before the stored size makes the counts differ, so the copy fails.
  bool ok = copied == stored_size;
  return kr_fseek64(src, back, SEEK_SET) == 0 && ok;
}

}  // namespace bxr

void bxrcompressheader_ini(Header* h) {
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->magic, "BXR2", 4);
  h->update_id = 1;
}

int bxrIsCompressHeaderMagic(const char magic[4]) {
  return (std::memcmp(magic, "BXR2", 4) == 0 || std::memcmp(magic, "KRS1", 4) == 0) ? 1 : 0;
}

int bxrIsCompressFile(const char* path) {
  if (!path || !*path) return -1;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return -1;
  unsigned char raw[kHeaderSize];
  bool ok = kr_read_bytes(f, raw, sizeof raw);
  std::fclose(f);
  if (!ok) return -1;
  return bxrIsCompressHeaderMagic(reinterpret_cast<const char*>(raw));
}

bool bxrpeekcompressheader(FILE* f, Header* h) {
  int64_t back = kr_ftell64(f);
  unsigned char raw[kHeaderSize];
  bool ok = back >= 0 && kr_fseek64(f, 0, SEEK_SET) == 0 && kr_read_bytes(f, raw, sizeof raw);
  if (ok) decode_header(raw, h);
  // When ftell failed, the file is left at offset 0.
  return kr_fseek64(f, back < 0 ? 0 : back, SEEK_SET) == 0 && ok;
}

int bxrreadcompressheader(const char* path, Header* h) {
  bxrcompressheader_ini(h);
  if (!path || !*path) return 0;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return 0;
  // Reading into a local keeps *h at the fresh header when the read or the magic check fails.
  Header read{};
  bool ok = bxrpeekcompressheader(f, &read);
  std::fclose(f);
  if (!ok || !bxrIsCompressHeaderMagic(read.magic)) return 0;
  *h = read;
  return 1;
}

FILE* bxropensection(const char* path, const char* name, Block* block, int* is_container,
                     int* index) {
  *is_container = 0;
  *index = -1;
  if (!path || !*path) return nullptr;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return nullptr;
  // Read where the open file starts, without seeking: every seek costs a
  // system call, and a part's drawing opens a section for each view.
  Header h{};
  unsigned char raw[kHeaderSize];
  if (!kr_read_bytes(f, raw, sizeof raw)) {
    std::fclose(f);
    return nullptr;
  }
  decode_header(raw, &h);
  if (!bxrIsCompressHeaderMagic(h.magic)) {
    // A plain file is handed back rewound to offset 0, with *index still -1.
    if (kr_fseek64(f, 0, SEEK_SET) != 0) {
      std::fclose(f);
      return nullptr;
    }
    return f;
  }
  *is_container = 1;
  // The first entry of that name; one without a data position fails.
  ByteSource src(f);
  int64_t pos = -1;
  int found = -1;
  // The walk stops at the first matching entry, leaving *block as the block that holds it.
  walk_directory(src, block, [&](const Entry& e, int index) {
    if (!entry_name_is(e, name)) return false;
    pos = e.data_pos;
    found = index;
    return true;
  });
  // No match, a negative data position or a failed seek closes the file and gives null, though
  // *is_container stays 1.
  if (found < 0 || pos < 0 || kr_fseek64(f, pos, SEEK_SET) != 0) {
    std::fclose(f);
    return nullptr;
  }
  *index = found;
  return f;
}
