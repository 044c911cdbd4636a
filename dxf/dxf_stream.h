// The text stream of a DXF file: pairs of a group-code line and a value
// line, each ended by the line end of the chosen mode, written through a
// buffer. A failed write, flush or close is remembered and reported by
// Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace krdxf {

class DxfStream {
 public:
  DxfStream() = default;
  DxfStream(const DxfStream&) = delete;
  DxfStream& operator=(const DxfStream&) = delete;
  ~DxfStream();

  // Creates or truncates the file for writing without line-end translation.
  bool Open(const char* path, bool crlf);
  // Flushes and closes; true when every byte reached the file.
  bool Close();

  void Line(const char* text);
  void Pair(const char* code, const char* value) {
    Line(code);
    Line(value);
  }
  void Real(const char* code, double value);  // "%.16f"
  void Int(const char* code, int value);      // "%d"
  void Hex(const char* code, uint32_t value); // "%X"

 private:
  void Flush();

  FILE* file_ = nullptr;
  bool crlf_ = false;
  bool failed_ = false;
  std::string buffer_;
};

}  // namespace krdxf
