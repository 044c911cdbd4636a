// Line reader over a section of a container, or over a plain text file. One
// reading at a time per process: the state below is shared by every caller.
#include <cerrno>
#include <cstring>

#include "bxrcode/bxrcode.h"
#include "format.h"

using namespace bxr;

namespace {

struct ReaderState {
  Block block;                         // directory block of the open section
  unsigned char text[2 * kBlockSize];  // the expanded current chunk
  int cursor = 0;                      // where the next line starts; 0: read a chunk first
  int valid = 0;                       // valid bytes of text
  int64_t consumed = 0;                // stored bytes read: 4 + length per chunk
  int index = -1;                      // the section's entry index; -1 before opening
  int container = 0;                   // 1 for a container, 0 for a plain file
  FILE* file = nullptr;                // the handle given to the caller
};

ReaderState g_reader;

// Closes the open file and forgets the reading; errno tells the caller why.
FILE* finish(int why) {
  if (g_reader.file) std::fclose(g_reader.file);
  g_reader.file = nullptr;
  g_reader.index = -1;
  g_reader.cursor = 0;
  g_reader.valid = 0;
  errno = why;
  return nullptr;
}

int64_t stored_size() {
  return g_reader.block.entries[g_reader.index % kEntriesPerBlock].stored_size;
}

enum class Chunk { kRead, kEnd, kBad };

// Reads and expands the next chunk of the section.
Chunk read_chunk() {
  ReaderState& r = g_reader;
  if (r.consumed >= stored_size()) return Chunk::kEnd;
  int32_t len = 0;
  if (!kr_read_le32(r.file, &len)) return Chunk::kBad;
  if (len == 0) return Chunk::kEnd;  // the end chunk
  if (len < 0 || len > kMaxStoredChunk) return Chunk::kBad;
  unsigned char packed[kMaxStoredChunk];
  if (!kr_read_bytes(r.file, packed, static_cast<size_t>(len))) return Chunk::kBad;
  int n = bxrexpandblock(packed, r.text, len);
  if (n < 0) return Chunk::kBad;
  r.valid = n;
  r.consumed += 4 + len;
  r.cursor = 0;
  return Chunk::kRead;
}

FILE* end_of_chunks(Chunk c) { return finish(c == Chunk::kEnd ? 0 : EIO); }

// Plain file: one line as the standard library's line input reads it in
// binary mode (at most size - 1 bytes, up to and including the first LF).
FILE* read_plain_line(char* buf, int size) {
  FILE* f = g_reader.file;
  int n = 0;
  while (n < size - 1) {
    int c = std::fgetc(f);
    if (c == EOF) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (n > 0) return f;
  if (std::ferror(f)) return finish(EIO);
  if (size == 1 && std::fgetc(f) != EOF) return finish(BXR_LINE_TOO_LONG);
  return finish(0);
}

bool is_line_end(unsigned char b) { return b == '\r' || b == '\n'; }

// Container: the next line of the section, cut at CR or LF; a pair of two
// line-end bytes inside the chunk text ends one line.
FILE* read_section_line(char* buf, int size) {
  ReaderState& r = g_reader;
  if (r.cursor == 0) {
    Chunk c = read_chunk();
    if (c != Chunk::kRead) return end_of_chunks(c);
  }
  int n = 0;
  for (;;) {
    while (r.cursor < r.valid) {
      unsigned char b = r.text[r.cursor];
      if (is_line_end(b)) {
        ++r.cursor;
        if (r.cursor < r.valid && is_line_end(r.text[r.cursor])) ++r.cursor;
        if (r.cursor < r.valid) return r.file;
        if (r.consumed < stored_size()) {
          r.cursor = 0;
          return r.file;
        }
        return finish(0);
      }
      // The line does not fit: an error, told apart from the end by errno.
      if (n >= size - 1) return finish(BXR_LINE_TOO_LONG);
      buf[n++] = static_cast<char>(b);
      ++r.cursor;
    }
    // The chunk ran out inside a line: it goes on in the next chunk, if any.
    Chunk c = read_chunk();
    if (c != Chunk::kRead) return end_of_chunks(c);
  }
}

}  // namespace

extern "C" FILE* BXR_CDECL bxrdatafilereadline(const char* path, FILE* handle, const char* section,
                                               char* buffer, int size) {
  // A handle that is not the open reading's (closed, or left by a reading
  // that a later first call replaced) is never touched.
  const bool current = handle && handle == g_reader.file;
  if (handle && !current) {
    errno = EINVAL;
    return nullptr;
  }
  if (!buffer || size <= 0) return current ? finish(EINVAL) : (errno = EINVAL, nullptr);
  std::memset(buffer, 0, static_cast<size_t>(size));
  if (!section) return current ? finish(EINVAL) : (errno = EINVAL, nullptr);
  if (!handle) {
    // A first call: whatever reading was under way ends here.
    finish(0);
    ReaderState& r = g_reader;
    r.consumed = 0;
    r.container = 0;
    if (!path || !*path) {
      errno = EINVAL;
      return nullptr;
    }
    int index = -1;
    r.file = bxropensection(path, section, &r.block, &r.container, &index);
    if (!r.file) {
      errno = ENOENT;
      return nullptr;
    }
    r.index = index;
  }
  return g_reader.container ? read_section_line(buffer, size) : read_plain_line(buffer, size);
}

extern "C" int BXR_CDECL bxrdatafileclose(FILE* handle) {
  if (!handle || handle != g_reader.file) return EOF;
  int rc = std::fclose(g_reader.file);
  g_reader.file = nullptr;
  finish(0);
  return rc == 0 ? 0 : EOF;
}
