/*
 * Gives tests a temporary folder named from a steady-clock stamp and a counter and deleted on
 * destruction, plus whole-file reading and writing, fixture paths and hex text of bytes. Paths are
 * joined as strings and opened with fopen, so narrow names pass through unchanged.
 */
#include "kr_test_util.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>

namespace fs = std::filesystem;

namespace krtest {

TempDir::TempDir() {
  // The counter keeps two folders made within one clock tick apart; being atomic, concurrent
  // constructors each draw a different number.
  static std::atomic<unsigned> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path p = fs::temp_directory_path() /
               ("krtest-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(p);
  path_ = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

// Joined as bytes: std::filesystem would reinterpret a code page 932 name.
std::string TempDir::file(const std::string& name) const {
#ifdef _WIN32
  return path_ + "\\" + name;
#else
  return path_ + "/" + name;
#endif
}

// Plain stdio, as the product opens files: the path is in the ANSI code page.
std::vector<unsigned char> read_file(const std::string& path) {
  std::vector<unsigned char> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  std::fclose(f);
  return data;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector skips fwrite and leaves a zero-length file; success also needs fclose to
  // succeed.
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return (std::fclose(f) == 0) && ok;
}

bool write_file(const std::string& path, const std::string& text) {
  return write_file(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string data_path(const char* data_dir, const std::string& name) {
#ifdef _WIN32
  // Wine maps the Unix root to drive Z:.
  return "Z:" + std::string(data_dir) + "/" + name;
#else
  return std::string(data_dir) + "/" + name;
#endif
}

std::string hex(const std::string& bytes) {
  static const char d[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    // High nibble first: byte 0x3A gives "3a".
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

}  // namespace krtest
