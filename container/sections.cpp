// Adding, replacing, deleting and extracting sections.
#include <cstring>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/format.h"

using namespace bxr;

namespace {

bool nonempty(const char* s) { return s && *s; }

// Reads up to 16384 bytes, short only at the end of the file. -1 on a read error.
int read_source(FILE* f, unsigned char* buf) {
  size_t n = std::fread(buf, 1, kBlockSize, f);
  if (n < static_cast<size_t>(kBlockSize) && std::ferror(f)) return -1;
  return static_cast<int>(n);
}

// Mode 0: the source's bytes appended unchanged to the target.
int append_plain(const char* source, const char* target) {
  FILE* in = kr_fopen(source, "rb");
  if (!in) return 0;
  FILE* out = kr_fopen(target, "ab");
  if (!out) {
    std::fclose(in);
    return 0;
  }
  // A file appended to itself would read its own growing end forever.
  if (kr_same_open_file(in, out)) {
    std::fclose(in);
    std::fclose(out);
    return 0;
  }
  unsigned char buf[kBlockSize];
  bool ok = true;
  for (;;) {
    int n = read_source(in, buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!kr_write_bytes(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok ? 1 : 0;
}

// How an addition found the target file.
enum class Target { kContainer, kCreate, kRefuse };

// What an addition may change in a file that was there before, kept to put
// the file back byte for byte when the addition fails: its size and the
// bytes that the addition writes over.
struct Undo {
  bool existed = false;
  int64_t size = 0;
  int64_t at = 0;                   // where `bytes` stood
  std::vector<unsigned char> bytes;  // the old directory, or the whole damaged file
  int64_t head_at = -1;             // where `head` stood (-1: none)
  BlockHeader head;
};

// Reads `n` bytes at `at` into `out`.
bool read_at(FILE* f, int64_t at, size_t n, std::vector<unsigned char>* out) {
  out->assign(n, 0);
  return kr_fseek64(f, at, SEEK_SET) == 0 && (n == 0 || kr_read_bytes(f, out->data(), n));
}

// Opens the container for an addition and finds its last block. On kContainer
// *f is open for update and *last holds the last block; on kCreate *f is the
// newly created file, or an empty or damaged one that is to become a new
// container. A file that exists but is no container (and not empty) is
// refused, as is a container whose chain is unreadable. *undo records what a
// failed addition has to put back.
Target open_for_add(const char* path, FILE** f, Block* last, Undo* undo) {
  *f = kr_fopen(path, "r+b");
  if (!*f) {
    if (kr_file_exists(path)) return Target::kRefuse;  // there, but not writable
    *f = kr_fopen(path, "w+b");
    return *f ? Target::kCreate : Target::kRefuse;
  }
  undo->existed = true;
  undo->size = (kr_fseek64(*f, 0, SEEK_END) == 0) ? kr_ftell64(*f) : -1;
  if (undo->size < 0 || kr_fseek64(*f, 0, SEEK_SET) != 0) {
    std::fclose(*f);
    *f = nullptr;
    return Target::kRefuse;
  }
  unsigned char raw[kHeaderSize];
  size_t got = std::fread(raw, 1, sizeof raw, *f);
  if (got == 0 && !std::ferror(*f)) return Target::kCreate;  // an empty file holds nothing
  bool is_container =
      got == sizeof raw && bxrIsCompressHeaderMagic(reinterpret_cast<const char*>(raw));
  if (!is_container) {
    std::fclose(*f);
    *f = nullptr;
    return Target::kRefuse;
  }
  BlockHeader first;
  if (!read_block_header(*f, kFirstBlock, &first)) {
    // Damaged (cut off inside the first block header): a new container
    // takes its place, and the few bytes it had are kept to put back.
    if (undo->size > kFirstData || !read_at(*f, 0, static_cast<size_t>(undo->size), &undo->bytes)) {
      std::fclose(*f);
      *f = nullptr;
      return Target::kRefuse;
    }
    return Target::kCreate;
  }
  bool ok = read_block(*f, kFirstBlock, last);
  while (ok && last->head.next != 0) {
    Block next;
    bool corrupt = false;
    ok = read_next_block(*f, *last, &next, &corrupt);
    if (ok) *last = next;
  }
  const BlockHeader& h = last->head;
  // The new data goes to the directory position: it must lie inside the file.
  if (!ok || h.dir_pos < 1 || h.dir_pos > undo->size || h.dir_len < 0 ||
      h.count >= kEntriesPerBlock ||
      !read_at(*f, h.dir_pos, static_cast<size_t>(h.dir_len), &undo->bytes)) {
    std::fclose(*f);
    *f = nullptr;
    return Target::kRefuse;
  }
  undo->at = h.dir_pos;
  undo->head_at = last->offset;
  undo->head = h;
  return Target::kContainer;
}

// Puts a file back as it was before a failed addition: the bytes written
// over go back, and what was added behind its old end is cut off. A file
// that was not there before is removed.
void undo_addition(const char* path, const Undo& undo) {
  if (!undo.existed) {
    kr_remove(path);
    return;
  }
  FILE* f = kr_fopen(path, "r+b");
  if (!f) return;
  if (!undo.bytes.empty() && kr_fseek64(f, undo.at, SEEK_SET) == 0)
    kr_write_bytes(f, undo.bytes.data(), undo.bytes.size());
  if (undo.head_at >= 0) write_block_header(f, undo.head_at, undo.head);
  kr_truncate(f, undo.size);
  std::fclose(f);
}

// Writes the new container start: header and an all-zero block header.
bool start_new_container(FILE* f, Block* last) {
  Header h;
  bxrcompressheader_ini(&h);
  last->offset = kFirstBlock;
  last->head = BlockHeader{};
  std::memset(last->entries, 0, sizeof last->entries);
  return write_header(f, h) && write_block_header(f, kFirstBlock, last->head);
}

// Compresses the source into chunks at the file's position; adds their stored
// bytes to *stored.
bool write_chunks(FILE* in, FILE* out, int64_t* stored) {
  unsigned char src[kBlockSize];
  unsigned char packed[kMaxCompressed];
  for (;;) {
    int n = read_source(in, src);
    if (n < 0) return false;
    int len = n > 0 ? bxrcompressblock(src, packed, n) : 0;
    if (!kr_write_le32(out, len) || (len > 0 && !kr_write_bytes(out, packed, static_cast<size_t>(len))))
      return false;
    *stored += 4 + len;
    if (*stored > kMaxOffset) return false;
    if (n < kBlockSize) return true;  // the last chunk, or the end chunk after full ones
  }
}

int add_section(const char* source, const char* path, const char* name) {
  FILE* in = kr_fopen(source, "rb");
  if (!in) return 0;
  FILE* f = nullptr;
  Block blk;
  Undo undo;
  Target t = open_for_add(path, &f, &blk, &undo);
  if (t == Target::kRefuse) {
    std::fclose(in);
    return 0;
  }
  // A container added into itself would read its own growing output; the
  // files are compared, not their names, so links and other spellings of
  // the same path are caught too. Nothing has been written yet.
  if (kr_same_open_file(in, f)) {
    std::fclose(in);
    std::fclose(f);
    return 0;
  }
  bool created = t == Target::kCreate;
  bool ok = created ? start_new_container(f, &blk) : true;
  int64_t data_pos = created ? kFirstData : blk.head.dir_pos;
  ok = ok && kr_fseek64(f, data_pos, SEEK_SET) == 0;

  Entry& e = blk.entries[blk.head.count];
  std::memset(&e, 0, sizeof e);
  e.data_pos = static_cast<int32_t>(data_pos);
  std::memcpy(e.name, name, std::strlen(name));
  int64_t stored = 0;
  ok = ok && write_chunks(in, f, &stored);
  std::fclose(in);
  e.stored_size = static_cast<int32_t>(stored);

  BlockHeader head = blk.head;
  head.count += 1;
  unsigned char packed[kMaxCompressed];
  int dir_len = compress_directory(blk.entries, head.count, packed);
  int64_t dir_pos = ok ? kr_ftell64(f) : -1;
  ok = ok && dir_pos > 0 && dir_pos + dir_len + kBlockHeaderSize <= kMaxOffset &&
       kr_write_bytes(f, packed, static_cast<size_t>(dir_len));
  head.dir_pos = static_cast<int32_t>(dir_pos);
  head.dir_len = dir_len;
  head.next = 0;
  if (ok && head.count == kEntriesPerBlock) {
    // A full block gets an empty successor right behind its directory.
    int64_t next = dir_pos + dir_len;
    BlockHeader empty{static_cast<int32_t>(next + kBlockHeaderSize), 0, 0, 0};
    ok = write_block_header(f, next, empty);
    head.next = static_cast<int32_t>(next);
  }
  // The block header is written last: until then the file still reads as
  // before.
  ok = ok && write_block_header(f, blk.offset, head) && std::fflush(f) == 0;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) undo_addition(path, undo);
  return ok ? 1 : 0;
}

}  // namespace

extern "C" int BXR_CDECL WriteBxrCpmpressFile(int mode, const char* source, const char* container,
                                              const char* section) {
  if (!nonempty(source) || !nonempty(container) || !nonempty(section)) return 0;
  switch (mode) {
    case 0:
      return append_plain(source, container);
    case 1:
      if (fitting_name_length(section) < 0) return 0;
      return add_section(source, container, section);
    default:
      return 0;  // an unknown mode writes nothing and says so
  }
}

extern "C" int BXR_CDECL ReWriteBxrCpmpressFile(int mode, const char* source, const char* container,
                                                const char* section) {
  // Refuse what the write would refuse before anything is deleted.
  if (!nonempty(source) || !nonempty(container) || !nonempty(section)) return 0;
  if (mode != 0 && mode != 1) return 0;
  if (mode == 1 && fitting_name_length(section) < 0) return 0;
  // Nor is anything deleted for a source that is the container itself.
  if (kr_same_file(source, container)) return 0;
  for (int i = 0; i < 1024 && bxrsearchsection(container, section) != -1; ++i) {
    if (!bxrDelSectionFromCompressFile(container, section)) return 0;
  }
  return WriteBxrCpmpressFile(mode, source, container, section);
}

namespace {

// Writes the sections of `src` other than `name` to `dst`, compacted.
bool copy_without(FILE* src, FILE* dst, const char* name) {
  Header h{};
  if (!bxrpeekcompressheader(src, &h) || !write_header(dst, h)) return false;
  Block in;
  Block out;
  out.offset = kFirstBlock;
  if (!write_block_header(dst, kFirstBlock, out.head)) return false;
  unsigned char packed[kMaxCompressed];
  if (!read_block(src, kFirstBlock, &in)) return false;
  for (;;) {
    for (int i = 0; i < in.head.count; ++i) {
      const Entry& e = in.entries[i];
      if (entry_name_is(e, name)) continue;
      int64_t pos = kr_ftell64(dst);
      if (pos < 0 || e.stored_size < 0 || pos + e.stored_size > kMaxOffset) return false;
      Entry& n = out.entries[out.head.count++];
      n = e;
      n.data_pos = static_cast<int32_t>(pos);
      if (!bxrcopysectionchunks(src, dst, e.data_pos, e.stored_size)) return false;
      if (out.head.count == kEntriesPerBlock) {
        // A full block: its directory, an empty successor behind it, and the
        // full block's header pointing at both.
        int len = compress_directory(out.entries, out.head.count, packed);
        int64_t dir = kr_ftell64(dst);
        int64_t next = dir + len;
        if (dir < 0 || next + kBlockHeaderSize > kMaxOffset) return false;
        BlockHeader full{static_cast<int32_t>(dir), len, kEntriesPerBlock, static_cast<int32_t>(next)};
        BlockHeader empty{static_cast<int32_t>(next + kBlockHeaderSize), 0, 0, 0};
        if (!kr_write_bytes(dst, packed, static_cast<size_t>(len)) ||
            !write_block_header(dst, next, empty) || !write_block_header(dst, out.offset, full) ||
            kr_fseek64(dst, next + kBlockHeaderSize, SEEK_SET) != 0)
          return false;
        out.offset = next;
        out.head = BlockHeader{};
      }
    }
    Block next;
    bool corrupt = false;
    if (read_next_block(src, in, &next, &corrupt)) {
      in = next;
      continue;
    }
    if (corrupt) return false;
    break;
  }
  int len = compress_directory(out.entries, out.head.count, packed);
  int64_t dir = kr_ftell64(dst);
  if (dir < 0 || dir + len > kMaxOffset) return false;
  BlockHeader last{static_cast<int32_t>(dir), len, out.head.count, 0};
  return kr_write_bytes(dst, packed, static_cast<size_t>(len)) &&
         write_block_header(dst, out.offset, last);
}

}  // namespace

extern "C" int BXR_CDECL bxrDelSectionFromCompressFile(const char* container, const char* section) {
  if (!nonempty(container) || !nonempty(section)) return 0;
  if (bxrIsCompressFile(container) != 1) return 0;
  FILE* src = kr_fopen(container, "rb");
  if (!src) return 0;
  std::string tmp = std::string(container) + ".tmp";
  FILE* dst = kr_fopen(tmp.c_str(), "wb");
  if (!dst) {
    std::fclose(src);
    return 0;
  }
  bool ok = copy_without(src, dst, section);
  std::fclose(src);
  if (std::fclose(dst) != 0) ok = false;
  // The temporary file replaces the container in one step; the container is
  // never removed first, so it is never missing.
  if (!ok || kr_replace_file(tmp.c_str(), container) != 0) {
    kr_remove(tmp.c_str());
    return 0;
  }
  return 1;
}

extern "C" int BXR_CDECL WriteBxrexpandedFile(const char* container, const char* output,
                                              const char* section) {
  if (!nonempty(container) || !nonempty(output) || !nonempty(section)) return 0;
  Block block;
  int is_container = 0, index = -1;
  FILE* in = bxropensection(container, section, &block, &is_container, &index);
  if (!in) return 0;
  FILE* out = kr_fopen(output, "wb");
  if (!out) {
    std::fclose(in);
    return 0;
  }
  bool ok = true;
  if (!is_container) {
    unsigned char buf[kBlockSize];
    for (;;) {
      int n = read_source(in, buf);
      if (n < 0) ok = false;
      if (n <= 0) break;
      if (!kr_write_bytes(out, buf, static_cast<size_t>(n))) {
        ok = false;
        break;
      }
    }
  } else {
    const Entry& e = block.entries[index % kEntriesPerBlock];
    unsigned char chunk[kMaxStoredChunk];
    unsigned char text[kBlockSize];
    ok = walk_chunks(in, e.stored_size, chunk, [&](int32_t len, const unsigned char* p) {
           if (len == 0) return true;
           int n = bxrexpandblock(p, text, len);
           return n >= 0 && (n == 0 || kr_write_bytes(out, text, static_cast<size_t>(n)));
         }) >= 0;
  }
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  if (!ok) kr_remove(output);  // no half-written copy is left behind
  return ok ? 1 : 0;
}
