// Files for fuzz targets whose readers take a path: each process gets its own
// scratch folder under the system's temporary folder, and the input is laid
// down there before the reader runs.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace krfuzz {

// This process's scratch folder.
inline const std::string& folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("krfuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

// Path of `name` inside the scratch folder.
inline std::string scratch(const std::string& name) { return folder() + "/" + name; }

// Writes the bytes as the whole file; false when it could not be written.
inline bool put(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace krfuzz
