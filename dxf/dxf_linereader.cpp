#include <cstdio>
#include <cstring>

#include "dxf_reader.h"

namespace krdxf {

bool DxfLineReader::Fill() {
  if (error_ || !file_) return false;
  const size_t n = std::fread(chunk_, 1, kReadChunk, file_);
  if (n < static_cast<size_t>(kReadChunk) && std::ferror(file_)) error_ = true;
  size_ = static_cast<int>(n);
  pos_ = 0;
  return n > 0 && !error_;
}

int DxfLineReader::Next() {
  int len = 0;
  bool cut = false;
  for (;;) {
    if (pos_ >= size_ && !Fill()) {
      if (error_) return -1;
      break;  // the end of the file ends the last line too
    }
    const char c = chunk_[pos_++];
    if (c == '\r' || c == '\n') {
      if (len > 0 || cut) break;
      continue;  // line ends before the first character
    }
    if (len < kLineSize - 1)
      line_[len++] = c;
    else
      cut = true;
  }
  line_[len] = '\0';
  return len > 0 || cut ? 1 : 0;
}

int IsDxfGroupCode(const char* line, int code) {
  if (!line) return 0;
  char three[16], four[16];
  std::snprintf(three, sizeof three, "%3d", code);
  std::snprintf(four, sizeof four, "%4d", code);
  // Digits and blanks only: comparing without regard to case is plain equality.
  return std::strcmp(line, three) == 0 || std::strcmp(line, four) == 0 ? 1 : 0;
}

}  // namespace krdxf
