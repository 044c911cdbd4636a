/*
 * Builds the text the tool writes: printf-style formatting into strings, LF to CR LF conversion,
 * and TextFile. TextFile opens a file through kr_fopen and, when crlf_ is set, passes every Write
 * and Printf through that conversion. ok_ stays false once it is cleared: a short fwrite or a
 * failed fclose clears it and only Create sets it again, so Close reports whether anything since
 * the last Create failed. The other helpers use kr_is_lead_byte to step over double-byte
 * characters as pairs, so escaping, case mapping, quoting and separator removal never touch a
 * trailing byte.
 */
#include "tool_text.h"

#include <cstring>

#include "bxrbase/strings.h"
#include "kr_port.h"

namespace krtool {

std::string FormatV(const char* fmt, va_list args) {
  // vsnprintf consumes a va_list, so the length pass runs on a copy and args is still usable for
  // the real pass.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A negative result (format error) and a zero-length result both give an empty string.
  if (n <= 0) return std::string();
  // One extra byte holds the terminator that vsnprintf writes, and resize drops it again. For
  // example, n = 5 gives a 6-byte buffer that is cut back to 5.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = FormatV(fmt, args);
  va_end(args);
  return out;
}

std::string ToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // An LF gets a CR only when the byte before it is not already CR, so "a\nb\r\n" becomes
    // "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool TextFile::Create(const std::string& path, bool crlf, bool append) {
  // Any open file is closed first. ok_ is then reset even if the open fails, so a failed Create
  // returns false while ok() reads true.
  Close();
  path_ = path;
  crlf_ = crlf;
  ok_ = true;
  f_ = kr_fopen(path.c_str(), append ? "ab" : "wb");
  return f_ != nullptr;
}

bool TextFile::Write(const std::string& text) {
  if (!f_) return false;
  const std::string bytes = crlf_ ? ToCrLf(text) : text;
  // An empty text writes nothing and leaves ok_ unchanged. A later successful write does not
  // restore ok_.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) ok_ = false;
  return ok_;
}

bool TextFile::Printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = FormatV(fmt, args);
  va_end(args);
  return Write(text);
}

int64_t TextFile::Position() const { return f_ ? kr_ftell64(f_) : -1; }

bool TextFile::Close() {
  // With no open file this returns the last result, so a second Close repeats the first one's
  // answer.
  if (!f_) return ok_;
  if (std::fclose(f_) != 0) ok_ = false;
  f_ = nullptr;
  return ok_;
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  FILE* f = kr_fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

std::string WithBackslash(const std::string& path) {
  char buf[2048];
  bxr_strncpy(buf, path.c_str(), sizeof buf);
  // An empty path is returned as it is, with no mark added.
  if (path.empty()) return path;
  bxrAddDirMark(buf, sizeof buf);
  return buf;
}

std::string WithoutBackslash(const std::string& path) {
  std::string out = path;
  if (!out.empty() && (out.back() == '\\' || out.back() == '/')) {
    // A backslash that is the second byte of a double-byte character stays.
    size_t i = 0;
    bool trail = false;
    // The scan has to run forward from byte 0, because a lead byte can only be recognised from its
    // start. trail ends true only when the last byte was taken as the second half of a pair.
    while (i < out.size()) {
      // A lead byte that is the very last byte has no partner, so it counts as a single byte.
      if (kr_is_lead_byte(out[i]) && i + 1 < out.size()) {
        trail = i + 1 == out.size() - 1;
        i += 2;
      } else {
        trail = false;
        ++i;
      }
    }
    if (!trail) out.pop_back();
  }
  return out;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A lead byte and its partner are copied unescaped, so a trailing byte that equals '<' or '&'
    // is left as it is.
    if (kr_is_lead_byte(c) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {
template <typename F>
std::string MapSingleBytes(const std::string& text, F f) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    // The trailing byte of a pair is skipped, so f only ever sees single-byte characters.
    if (kr_is_lead_byte(out[i]) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    out[i] = f(out[i]);
  }
  return out;
}
}  // namespace

std::string UpperMultibyte(const std::string& text) {
  return MapSingleBytes(text, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

std::string LowerMultibyte(const std::string& text) {
  return MapSingleBytes(text, [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
}

bool SameIgnoreCase(const std::string& a, const std::string& b) {
  // Case mapping keeps the length, so texts of different sizes can never match. Comparing the
  // sizes first saves lowering both texts.
  return a.size() == b.size() && LowerMultibyte(a) == LowerMultibyte(b);
}

std::string SqlQuote(const std::string& text, size_t max_bytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string piece;
    if (kr_is_lead_byte(text[i]) && i + 1 < text.size()) {
      piece = text.substr(i, 2);
      ++i;
    } else if (text[i] == '\'') {
      piece = "''";
    } else {
      piece = text.substr(i, 1);
    }
    // The loop stops at the first piece that does not fit. For example, "ab'" with max_bytes 3
    // gives "ab", because adding "''" would reach 4 bytes.
    if (out.size() + piece.size() > max_bytes) break;
    out += piece;
  }
  return out;
}

bool IsDepthEntry(const std::string& entry) {
  const size_t eq = entry.find('=');
  const size_t dot = entry.find('.');
  // "a.b=c" and "a.b" are depth entries, while "a=b.c" is not.
  return dot != std::string::npos && (eq == std::string::npos || dot < eq);
}

bool WriteErrorListFiles(const std::string& folder, const std::vector<std::string>& entries,
                         int mode) {
  // Each file numbers its own entries from 1. A file that fails makes the result false but does
  // not stop the other file.
  bool ok = true;
  TextFile err;
  if (err.Create(folder + "errlist.txt")) {
    int n = 0;
    for (const std::string& e : entries) {
      if (!IsDepthEntry(e)) err.Printf("%d:%s\n", ++n, e.c_str());
    }
    err.Printf("err_sum=%d\n", n);
    err.Printf("sum=%d\n", static_cast<int>(entries.size()));
    // Close is written before && so that the file is always closed, even when ok is already false.
    ok = err.Close() && ok;
  } else {
    ok = false;
  }
  if (mode == 1) {
    TextFile than4;
    if (than4.Create(folder + "than4list.txt")) {
      int n = 0;
      for (const std::string& e : entries) {
        if (IsDepthEntry(e)) than4.Printf("%d:%s\n", ++n, e.c_str());
      }
      than4.Printf("notexist_sum=%d\n", n);
      than4.Printf("sum=%d\n", static_cast<int>(entries.size()));
      ok = than4.Close() && ok;
    } else {
      ok = false;
    }
  }
  return ok;
}

}  // namespace krtool
