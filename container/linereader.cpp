// Line reader over a section of a container, or over a plain text file. One
// reading at a time per process: the state below is shared by every caller.
#include <cerrno>
#include <cstring>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/format.h"
#include "bxrcode_format/section_lines.h"

using namespace bxr;

namespace {

struct ReaderState {
  Block block;            // directory block of the open section
  SectionLines lines;     // the section's text, chunk by chunk
  int index = -1;         // the section's entry index; -1 before opening
  int container = 0;      // 1 for a container, 0 for a plain file
  FILE* file = nullptr;   // the handle given to the caller
};

ReaderState g_reader;

// Closes the open file and forgets the reading; errno tells the caller why.
FILE* finish(int why) {
  if (g_reader.file) std::fclose(g_reader.file);
  g_reader.file = nullptr;
  g_reader.index = -1;
  g_reader.lines.start(0);
  errno = why;
  return nullptr;
}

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

// Container: the next line of the section.
FILE* read_section_line(char* buf, int size) {
  ReaderState& r = g_reader;
  ByteSource src(r.file);
  switch (r.lines.next(src, buf, size)) {
    case LineStep::kMore: return r.file;
    case LineStep::kEnd: return finish(0);
    case LineStep::kTooLong: return finish(BXR_LINE_TOO_LONG);
    case LineStep::kBad: break;
  }
  return finish(EIO);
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
    if (r.container) r.lines.start(r.block.entries[index % kEntriesPerBlock].stored_size);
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
