// The text stream of a DXF file: pairs of a group-code line and a value
// line, each ended by the line end of the chosen mode, written through one
// large buffer that goes to the file with one write whenever it fills (the
// file itself is unbuffered, so no byte is copied twice). Numbers are
// formatted straight into the buffer. A failed write, flush or close, and a
// number that is not finite (never written), are remembered and reported by
// Close.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace krdxf {

// "00" to "99", two characters each: numbers are written a pair of digits
// at a time.
inline constexpr char kDxfDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

class DxfStream {
 public:
  DxfStream() = default;
  DxfStream(const DxfStream&) = delete;
  DxfStream& operator=(const DxfStream&) = delete;
  ~DxfStream();

  // Creates or truncates the file for writing without line-end translation.
  bool Open(const char* path, bool crlf);
  // Flushes and closes; true when every byte reached the file and every
  // number was finite.
  bool Close();
  // A number that was not finite was refused (and the stream failed).
  bool RefusedNumber() const { return refused_number_; }

  // Codes and values are taken with their lengths, which the compiler
  // knows for the constants most calls pass.
  void Line(std::string_view text) {
    const LineEnd end = line_end_;
    Room(text.size() + 2);
    pos_ = end.After(Put(pos_, text.data(), text.size()));
  }
  void Pair(std::string_view code, std::string_view value) {
    const LineEnd end = line_end_;
    Room(code.size() + value.size() + 4);
    char* p = end.After(Put(pos_, code.data(), code.size()));
    pos_ = end.After(Put(p, value.data(), value.size()));
  }
  // Bytes made by Joined, as they stand.
  void Text(std::string_view bytes) {
    Room(bytes.size());
    pos_ = Put(pos_, bytes.data(), bytes.size());
  }
  // The lines, each ended by the line end of this stream.
  std::string Joined(std::initializer_list<const char*> lines) const {
    std::string text;
    for (const char* line : lines) text.append(line).append(line_end_.bytes, line_end_.size);
    return text;
  }
  // The numbers' pairs are inline, so that the code lines, constants at
  // every call, are copied as such.
  void Real(std::string_view code, double value) {  // "%.16f"
    char* p = BeginValue(code, kRealSize);
    const size_t n = FormatReal(p, value);
    if (n == 0) RefuseNumber();
    EndValue(p + n);
  }
  void Int(std::string_view code, int value) {  // "%d"
    char* p = BeginValue(code, 16);
    EndValue(std::to_chars(p, p + 16, value).ptr);
  }
  void Hex(std::string_view code, uint32_t value) {  // "%X"
    char* p = BeginValue(code, 16);
    EndValue(p + FormatHex(p, value));
  }

  // "%.16f" of v into buf (at least kRealSize bytes, no terminator); the
  // length written, 0 when v is not finite.
  static size_t FormatReal(char* buf, double v);
  // "%.16f" of the largest double has 309 digits before the point.
  static constexpr size_t kRealSize = 400;
  // "%X" of v into buf (at least 8 bytes, no terminator); the length written.
  static size_t FormatHex(char* buf, uint32_t v) {
    const size_t n = (static_cast<size_t>(std::bit_width(v | 1u)) + 3) / 4;
    for (size_t i = n; i-- > 0; v >>= 4) buf[i] = "0123456789ABCDEF"[v & 0xF];
    return n;
  }

 private:
  // The writers work on local copies of the cursor and the line end: a store
  // through a char pointer could change any member, so members are read
  // once and the cursor written once.
  struct LineEnd {
    char bytes[2];
    size_t size;
    // Both bytes are copied; the cursor moves by the line end's length.
    char* After(char* p) const {
      std::memcpy(p, bytes, 2);
      return p + size;
    }
  };
  static char* Put(char* p, const char* text, size_t n) {
    std::memcpy(p, text, n);
    return p + n;
  }
  // The code line, and room for a value line of at most `value_room` bytes.
  char* BeginValue(std::string_view code, size_t value_room) {
    const LineEnd end = line_end_;
    Room(code.size() + value_room + 4);
    return end.After(Put(pos_, code.data(), code.size()));
  }
  void EndValue(char* p) { pos_ = line_end_.After(p); }
  // An infinity or NaN has no place in a DXF file: the file fails.
  void RefuseNumber() {
    refused_number_ = true;
    failed_ = true;
  }
  // At least n bytes free in the buffer.
  void Room(size_t n) {
    if (n > static_cast<size_t>(limit_ - pos_)) Flush();
  }
  void Flush();

  static constexpr size_t kFlushSize = 1 << 20;
  static constexpr size_t kCapacity = kFlushSize + 2 * kRealSize;

  FILE* file_ = nullptr;
  bool failed_ = false;
  bool refused_number_ = false;
  LineEnd line_end_ = {{'\n', '\0'}, 1};
  std::unique_ptr<char[]> buffer_;
  char* pos_ = nullptr;
  char* limit_ = nullptr;
};

}  // namespace krdxf
