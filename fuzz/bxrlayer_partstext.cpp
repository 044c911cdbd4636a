// The parts memory holds whatever another process left in it: a line is
// appended behind that text without reading or writing past the memory. The
// first byte picks the memory's size, the rest is its content; a line made
// from part of the content is appended.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shared_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t cap = 1 + data[0] % 200;
  std::vector<char> mem(cap);
  const size_t n = std::min(cap, size - 1);
  std::memcpy(mem.data(), data + 1, n);
  // Bytes the content does not cover stay non-zero: no terminator is given.
  std::memset(mem.data() + n, 'x', cap - n);
  const std::string value(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 40));
  const std::string text(value.c_str());
  const char* texts[8] = {"1", text.c_str(), "m", "h", "l", "p", text.c_str(), "1"};
  char line[kKRPartsLineSize];
  if (krlayer::FormatPartsLine(texts, line, 1 + data[0] % 128)) {
    const std::vector<char> before = mem;
    if (krlayer::AppendPartsLine(mem.data(), mem.size(), line)) {
      if (!std::memchr(mem.data(), 0, mem.size())) __builtin_trap();
    } else if (mem != before) {
      __builtin_trap();
    }
  }
  return 0;
}
