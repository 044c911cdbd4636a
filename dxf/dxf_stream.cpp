#include "dxf_stream.h"

#include <cstring>

#include "kr_port.h"

namespace krdxf {
namespace {
constexpr size_t kFlushSize = 1 << 16;
}

DxfStream::~DxfStream() {
  if (file_) std::fclose(file_);
}

bool DxfStream::Open(const char* path, bool crlf) {
  file_ = kr_fopen(path, "wb");
  crlf_ = crlf;
  failed_ = false;
  buffer_.clear();
  buffer_.reserve(kFlushSize + 512);
  return file_ != nullptr;
}

bool DxfStream::Close() {
  if (!file_) return false;
  Flush();
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void DxfStream::Flush() {
  if (!file_ || buffer_.empty()) return;
  if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    failed_ = true;
  buffer_.clear();
}

void DxfStream::Line(const char* text) {
  buffer_ += text;
  buffer_ += crlf_ ? "\r\n" : "\n";
  if (buffer_.size() >= kFlushSize) Flush();
}

void DxfStream::Real(const char* code, double value) {
  // "%.16f" of the largest double has 309 digits before the point.
  char text[400];
  kr_format_fixed16(text, sizeof text, value);
  Pair(code, text);
}

void DxfStream::Int(const char* code, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  Pair(code, text);
}

void DxfStream::Hex(const char* code, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  Pair(code, text);
}

}  // namespace krdxf
