// Helpers of the container tests: files in a temporary folder, little-endian
// fields of a file's bytes, the expected codec output of a source, and the
// section names of a container.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "kr_test_util.h"

namespace ctest {

using Bytes = std::vector<unsigned char>;

inline int32_t le32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) return INT32_MIN;
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}
inline void set_le32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

// Text-like bytes: lines of a parts data text, deterministic for a seed.
inline std::string sample_text(size_t size, unsigned seed) {
  std::string s;
  unsigned x = seed * 2654435761u + 1;
  while (s.size() < size) {
    x = x * 1103515245u + 12345u;
    s += "W" + std::to_string((x >> 16) % 97) + ",M" + std::to_string((x >> 8) % 24) +
         ",LINE," + std::to_string((x >> 4) % 1000) + ",0,1\r\n";
  }
  s.resize(size);
  return s;
}

// Random-looking bytes, deterministic for a seed.
inline Bytes noise(size_t size, unsigned seed) {
  Bytes b(size);
  unsigned x = seed * 747796405u + 2891336453u;
  for (auto& c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<unsigned char>(x >> 7);
  }
  return b;
}

// Writes a file (also an empty one).
inline bool put_file(const std::string& path, const Bytes& data) {
  if (!data.empty()) return krtest::write_file(path, data);
  FILE* f = std::fopen(path.c_str(), "wb");
  return f && std::fclose(f) == 0;
}
inline bool put_file(const std::string& path, const std::string& text) {
  return put_file(path, Bytes(text.begin(), text.end()));
}

// The section names of a container, in the order the iterator hands them out.
inline std::vector<std::string> list(const std::string& path) {
  std::vector<std::string> names;
  char name[56];
  int next = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(path.c_str(), name, &next);
  while (next != -1) {
    names.push_back(name);
    next = bxrgetnextsectionname(it, name, next);
  }
  bxrclosecompressfile(it);
  return names;
}

}  // namespace ctest
