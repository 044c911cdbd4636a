// Streaming a section (with its file's DATA_ATTR section) or a part's views
// as a new container, piece by piece, to a caller's output function.
#include <cinttypes>
#include <cstring>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/format.h"

using namespace bxr;

namespace {

// Wraps the caller's output function. After the first refused piece, `ok` stays false and every
// later send returns false without calling the function, so a chain of sends joined by && stops at
// the first refusal.
struct Output {
  BxrDataOutFunc func;
  void* context;
  bool ok = true;
  bool send(const void* data, int size) {
    if (ok && !func(context, data, size)) ok = false;
    return ok;
  }
  // A chunk length goes out as 4 little-endian bytes, the same form write_chunks stores in a
  // container.
  bool send32(int32_t v) {
    unsigned char raw[4];
    kr_put_le32(raw, static_cast<uint32_t>(v));
    return send(raw, 4);
  }
  bool send_header(const Header& h) {
    unsigned char raw[kHeaderSize];
    encode_header(h, raw);
    return send(raw, kHeaderSize);
  }
  bool send_block_header(const BlockHeader& b) {
    unsigned char raw[kBlockHeaderSize];
    encode_block_header(b, raw);
    return send(raw, kBlockHeaderSize);
  }
};

// True when the section's chunks at data_pos fill exactly its stored size.
bool chunks_complete(FILE* f, const Entry& e) {
  // Walks the chunks without using their bytes, so a corrupt section is refused before any piece
  // has been sent.
  unsigned char chunk[kMaxStoredChunk];
  return e.stored_size >= 0 && e.data_pos >= 0 &&
         kr_fseek64(f, e.data_pos, SEEK_SET) == 0 &&
         walk_chunks(f, e.stored_size, chunk, [](int32_t, const unsigned char*) { return true; }) ==
             e.stored_size;
}

// Sends the stored chunks of a section, two pieces per chunk (length, bytes).
bool send_chunks(FILE* f, const Entry& e, Output& out) {
  unsigned char chunk[kMaxStoredChunk];
  if (kr_fseek64(f, e.data_pos, SEEK_SET) != 0) return false;
  // Each chunk goes out as two pieces, its length and then its bytes; the walk must also cover
  // exactly the stored size.
  return walk_chunks(f, e.stored_size, chunk, [&](int32_t len, const unsigned char* p) {
           return out.send32(len) && out.send(p, len);
         }) == e.stored_size;
}

// Sends a plain file unchanged, 16384 bytes at a time.
bool send_plain(FILE* f, Output& out) {
  unsigned char buf[kBlockSize];
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n > 0 && !out.send(buf, static_cast<int>(n))) return false;
    // A short read marks the end of the file; only a read error makes it a failure.
    if (n < sizeof buf) return !std::ferror(f);
  }
}

}  // namespace

// The DATA_ATTR text of a file: its size and the low 32 bits of its last
// modification time, when its status can be read. Returns the text length.
int bxrmakedataattrtext(const char* path, char* text, size_t size) {
  int64_t fsize = 0, mtime = 0;
  int n;
  // The time is kept as the low 32 bits of the modification time, read as a signed 32-bit value.
  if (kr_file_stat(path, &fsize, &mtime)) {
    n = std::snprintf(text, size, "[%s]\r\nFSIZE=%" PRId32 "\r\nUPDATE=%" PRId32 "\r\n[%s_END]\r\n",
                      "DATA_ATTR", static_cast<int32_t>(fsize),
                      static_cast<int32_t>(static_cast<uint32_t>(mtime)), "DATA_ATTR");
  } else {
    n = std::snprintf(text, size, "[%s]\r\n[%s_END]\r\n", "DATA_ATTR", "DATA_ATTR");
  }
  // If the text does not fit `size` or formatting fails, the length is 0, so an empty DATA_ATTR
  // chunk is compressed.
  return (n < 0 || static_cast<size_t>(n) >= size) ? 0 : n;
}

extern "C" int BXR_CDECL WriteBxrDataDrawToFunc(const char* container, const char* section,
                                                BxrDataOutFunc func, void* context) {
  if (!container || !*container || !section || !*section || !func) return 0;
  Block block;
  int is_container = 0, index = -1;
  FILE* f = bxropensection(container, section, &block, &is_container, &index);
  if (!f) return 0;
  Output out{func, context};
  // A plain file is streamed as its raw bytes, not wrapped in a container.
  if (!is_container) {
    bool ok = send_plain(f, out);
    std::fclose(f);
    return ok ? 1 : 0;
  }
  Header h{};
  Entry sec = block.entries[index % kEntriesPerBlock];
  // The new file must stay addressable: the data start, the section's chunks and one attribute
  // chunk (4 bytes plus at most kMaxCompressed) must end below kMaxOffset.
  bool ok = bxrpeekcompressheader(f, &h) && chunks_complete(f, sec) &&
            kFirstData + static_cast<int64_t>(sec.stored_size) + 4 + kMaxCompressed < kMaxOffset;
  if (!ok) {
    std::fclose(f);
    return 0;
  }
  char text[160];
  int text_len = bxrmakedataattrtext(container, text, sizeof text);
  unsigned char attr[kMaxCompressed];
  int a = bxrcompressblock(reinterpret_cast<const unsigned char*>(text), attr, text_len);

  // Both entries start zeroed, so the 9 copied bytes of "DATA_ATTR" are followed by a zero byte.
  Entry dir[2]{};
  dir[0] = sec;
  dir[0].data_pos = kFirstData;
  dir[1].stored_size = a + 4;
  dir[1].data_pos = kFirstData + sec.stored_size;
  std::memcpy(dir[1].name, "DATA_ATTR", 9);
  unsigned char packed[kMaxCompressed];
  int d = compress_directory(dir, 2, packed);

  // Pieces go out in file order: header, block header, section chunks, attribute chunk, directory.
  // For example, with stored_size 1000 and a = 50, the attribute chunk starts at kFirstData + 1000
  // and the directory at kFirstData + 1054.
  BlockHeader bh{kFirstData + sec.stored_size + a + 4, d, 2, 0};
  ok = out.send_header(h) && out.send_block_header(bh) && send_chunks(f, sec, out) &&
       out.send32(a) && out.send(attr, a) && out.send(packed, d);
  std::fclose(f);
  return ok ? 1 : 0;
}

extern "C" int BXR_CDECL WriteBxrdataALLDrawToFunc(const char* container, const char* base,
                                                   BxrDataOutFunc func, void* context) {
  if (!container || !*container || !base || !*base || !func) return 0;
  Header h{};
  // Nothing is sent for a file that is no container.
  if (!bxrreadcompressheader(container, &h)) return 0;
  Entry found[8]{};
  int64_t from[8]{};  // the sections' positions in the container
  int count = 0;
  int64_t pos = kFirstData;
  Block block;
  // Tries base0 to base7. A name that does not fit, or a section that is absent, is skipped.
  for (int i = 0; i < 8; ++i) {
    char name[kNameSize + 16];
    std::snprintf(name, sizeof name, "%s%d", base, i);
    if (fitting_name_length(name) < 0) continue;
    int is_container = 0, index = -1;
    FILE* f = bxropensection(container, name, &block, &is_container, &index);
    if (!f) continue;
    Entry e = block.entries[index % kEntriesPerBlock];
    bool complete = is_container && chunks_complete(f, e);
    std::fclose(f);
    // Any section that is incomplete, or found in a plain file, ends the call before anything is
    // sent.
    if (!complete || pos + e.stored_size > kMaxOffset) return 0;
    from[count] = e.data_pos;
    found[count] = e;
    // The output entries are packed back to back from kFirstData, and `from` keeps where each
    // section's data sits in the source.
    found[count].data_pos = static_cast<int32_t>(pos);
    pos += e.stored_size;
    ++count;
  }
  unsigned char packed[kMaxCompressed];
  int d = compress_directory(found, count, packed);
  FILE* f = kr_fopen(container, "rb");
  if (!f) return 0;
  Output out{func, context};
  // The directory sits right after the data, at `pos`.
  bool ok = out.send_header(h) &&
            out.send_block_header(BlockHeader{static_cast<int32_t>(pos), d, count, 0});
  for (int i = 0; ok && i < count; ++i) {
    Entry e = found[i];
    // Reads go back to the section's original position in the source.
    e.data_pos = static_cast<int32_t>(from[i]);
    ok = send_chunks(f, e, out);
  }
  ok = ok && out.send(packed, d);
  std::fclose(f);
  return ok ? 1 : 0;
}
