// The text of one container section cut into lines, chunk by chunk: the
// rules of the exported line reader, shared by it and by the reading of a
// section out of a file held in memory, so that both deliver the same lines
// and end in the same way.
#pragma once

#include <cstdint>

#include "bxrcode_format/format.h"

namespace bxr {

// How a line came: more text follows it, the section ended with it (cleanly),
// it was longer than the buffer (the buffer holds its first size - 1 bytes),
// or the section is corrupt (a chunk could not be read or expanded).
enum class LineStep { kMore, kEnd, kTooLong, kBad };

class SectionLines {
 public:
  // Starts on a section of that stored size; the chunks are read from the
  // source's current position.
  void start(int64_t stored_size) {
    stored_ = stored_size;
    consumed_ = 0;
    cursor_ = 0;
    valid_ = 0;
  }
  // The next line into buf (size > 0 bytes), without its line end and with a
  // zero byte behind it. A line end is a CR or LF, and a pair of two such
  // bytes inside the chunk text ends one line.
  LineStep next(ByteSource& src, char* buf, int size);

 private:
  enum class Chunk { kRead, kEnd, kBad };
  Chunk read_chunk(ByteSource& src);
  LineStep end_of_chunks(Chunk c) const { return c == Chunk::kEnd ? LineStep::kEnd : LineStep::kBad; }

  unsigned char text_[2 * kBlockSize];  // the expanded current chunk
  int cursor_ = 0;                      // where the next line starts; 0: read a chunk first
  int valid_ = 0;                       // valid bytes of text_
  int64_t consumed_ = 0;                // stored bytes read: 4 + length per chunk
  int64_t stored_ = 0;                  // the section's stored size
};

inline SectionLines::Chunk SectionLines::read_chunk(ByteSource& src) {
  if (consumed_ >= stored_) return Chunk::kEnd;
  int32_t len = 0;
  if (!src.read_le32(&len)) return Chunk::kBad;
  if (len == 0) return Chunk::kEnd;  // the end chunk
  if (len < 0 || len > kMaxStoredChunk) return Chunk::kBad;
  unsigned char packed[kMaxStoredChunk];
  if (!src.read(packed, static_cast<size_t>(len))) return Chunk::kBad;
  int n = bxrexpandblock(packed, text_, len);
  if (n < 0) return Chunk::kBad;
  valid_ = n;
  consumed_ += 4 + len;
  cursor_ = 0;
  return Chunk::kRead;
}

inline LineStep SectionLines::next(ByteSource& src, char* buf, int size) {
  int n = 0;
  buf[0] = 0;
  if (cursor_ == 0) {
    Chunk c = read_chunk(src);
    if (c != Chunk::kRead) return end_of_chunks(c);
  }
  for (;;) {
    while (cursor_ < valid_) {
      unsigned char b = text_[cursor_];
      if (b == '\r' || b == '\n') {
        buf[n] = 0;
        ++cursor_;
        if (cursor_ < valid_ && (text_[cursor_] == '\r' || text_[cursor_] == '\n')) ++cursor_;
        if (cursor_ < valid_) return LineStep::kMore;
        if (consumed_ < stored_) {
          cursor_ = 0;
          return LineStep::kMore;
        }
        return LineStep::kEnd;
      }
      // The line does not fit: an error, told apart from the end.
      if (n >= size - 1) {
        buf[n] = 0;
        return LineStep::kTooLong;
      }
      buf[n++] = static_cast<char>(b);
      ++cursor_;
    }
    // The chunk ran out inside a line: it goes on in the next chunk, if any.
    buf[n] = 0;
    Chunk c = read_chunk(src);
    if (c != Chunk::kRead) return end_of_chunks(c);
  }
}

}  // namespace bxr
