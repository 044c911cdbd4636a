// Text output of the maintenance tool: one writer for every text file, which
// ends every line with CR LF (a format's "\n" and "\r\n" alike, so no line
// ever ends in CR CR LF and native and Windows bytes agree), or, for the SQL
// scripts, writes the bytes as given (LF only). Plus the small text helpers
// the outputs share.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace krtool {

// printf into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Turns every LF that has no CR before it into CR LF.
std::string ToCrLf(const std::string& text);

class TextFile {
 public:
  TextFile() = default;
  ~TextFile() { Close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // crlf: line ends become CR LF; false: bytes as given. False when the file
  // cannot be created (or opened for appending).
  bool Create(const std::string& path, bool crlf = true, bool append = false);
  bool is_open() const { return f_ != nullptr; }
  const std::string& path() const { return path_; }
  // False once a write has failed (the file stays open).
  bool ok() const { return ok_; }
  bool Write(const std::string& text);
  bool Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  int64_t Position() const;
  // Closes the file; false when a write or the close failed.
  bool Close();

 private:
  FILE* f_ = nullptr;
  std::string path_;
  bool crlf_ = true;
  bool ok_ = true;
};

// The whole contents of a file, "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Copies text without a trailing backslash / with exactly one.
std::string WithBackslash(const std::string& path);
std::string WithoutBackslash(const std::string& path);

// XML escape of the core (ampersand, angle brackets and both quotes).
std::string XmlEscape(const std::string& text);
// Upper-cases the single-byte letters of a multibyte text.
std::string UpperMultibyte(const std::string& text);
// A text made safe for a single-quoted SQL literal: quotes doubled,
// double-byte characters whole, at most max_bytes bytes, never cut between
// the two quotes of a pair or inside a double-byte character.
std::string SqlQuote(const std::string& text, size_t max_bytes = 599);
// Lower-cases single-byte letters, double-byte characters untouched.
std::string LowerMultibyte(const std::string& text);
// Case-insensitive equality of single-byte letters.
bool SameIgnoreCase(const std::string& a, const std::string& b);

// The error list of a run and its two files.
// True when the entry has a "." before its first "=" (entries of the
// spreadsheet report's depth list).
bool IsDepthEntry(const std::string& entry);
// "errlist.txt" always; "than4list.txt" in mode 1. False when a file could
// not be written.
bool WriteErrorListFiles(const std::string& folder, const std::vector<std::string>& entries,
                         int mode);

}  // namespace krtool
