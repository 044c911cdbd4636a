// Text tests, conversions, bounded copies and in-place edits.
#include "bxrstr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kr_port.h"

#ifdef _WIN32
#include <mbctype.h>
#endif

namespace bxr {

bool is_dbcs_at(const char* p) { return kr_is_lead_byte(p[0]) && p[1] != 0; }

char* new_text(const char* src, size_t n) {
  char* t = static_cast<char*>(std::malloc(n + 1));
  if (!t) return nullptr;
  if (n) std::memcpy(t, src, n);
  t[n] = 0;
  return t;
}

int last_single(const char* text, char c) {
  int found = -1;
  if (!text) return found;
  for (int i = 0; text[i];) {
    if (text[i] == c) found = i;
    i += char_len(text + i);
  }
  return found;
}

}  // namespace bxr

using bxr::char_len;
using bxr::is_dbcs_at;

extern "C" {

int bxrbase_setmbcp(int codepage) {
#ifdef _WIN32
  // Other modules of the process use the runtime's lead-byte tables, so
  // they follow the same code page.
  int r = _setmbcp(codepage);
  if (r == 0) kr_set_mbcp(codepage);
  return r;
#else
  if (codepage < 0) return -1;
  kr_set_mbcp(codepage);
  return 0;
#endif
}

int bxrIsStrNull(const char* text) { return (!text || !*text) ? 1 : 0; }

int bxrIsStrNullSpace(const char* text) {
  if (!text) return 1;
  for (; *text; ++text)
    if (*text != ' ') return 0;
  return 1;
}

int bxrIsNum(const char* text) {
  if (bxrIsStrNullSpace(text)) return 0;
  for (; *text; ++text) {
    char c = *text;
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'))
      return 0;
  }
  return 1;
}

int bxrIsTwoByteChar(unsigned char c) { return kr_is_lead_byte(c) ? 1 : 0; }

int bxrGetFractionWidth(const char* text) {
  if (!text) return 0;
  const char* dot = std::strchr(text, '.');
  return dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
}

int bxrgetstrlength(const char* text) {
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

double bxratof(const char* text) {
  if (!text) return 0.0;
  // Leading white space as the runtime's atof skips it.
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  return kr_parse_decimal(text, nullptr);
}

int bxratoi(const char* text) {
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

double bxr_atof(char* text) {
  double v = bxratof(text);
  std::free(text);
  return v;
}

int bxr_atoi(char* text) {
  int v = bxratoi(text);
  std::free(text);
  return v;
}

int bxr_str_cmp(const char* a, const char* b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int bxr_str_icmp(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++p, ++q) {
    int c = (*p >= 'A' && *p <= 'Z') ? *p + 32 : *p;
    int d = (*q >= 'A' && *q <= 'Z') ? *q + 32 : *q;
    if (c != d || c == 0) return c - d;
  }
}

int bxrchrcnt(const char* text, char c) {
  if (!text) return 0;
  int n = 0;
  for (int i = 0; text[i]; i += char_len(text + i))
    if (text[i] == c) ++n;
  return n;
}

char* bxr_strcpy(char* dest, const char* src) {
  if (!dest || !src) return nullptr;
  return std::strcpy(dest, src);
}

char* bxr_strcat(char* dest, const char* src) {
  if (!dest || !src) return nullptr;
  return std::strcat(dest, src);
}

int bxr_strncpy(char* dest, const char* src, int size) {
  if (!dest || !src || size <= 0) return 0;
  std::memset(dest, 0, static_cast<size_t>(size));
  int n = 0;
  while (src[n]) {
    int len = char_len(src + n);
    if (n + len > size - 1) break;
    n += len;
  }
  std::memcpy(dest, src, static_cast<size_t>(n));
  return n;
}

int bxrStrDelLSpace(char* buf, int size) {
  if (!buf || size < 1) return 0;
  int first = 0;
  while (first < size && buf[first] == ' ') ++first;
  if (first > 0 && first < size)
    std::memmove(buf, buf + first, static_cast<size_t>(size - first));
  buf[size - 1] = 0;
  return 1;
}

int bxrStrDelRSpace(char* buf, int size) {
  if (!buf || size < 1) return 0;
  buf[size - 1] = 0;
  // Only the text up to its terminator is looked at; bytes behind it in a
  // larger buffer are not part of it.
  int end = static_cast<int>(std::strlen(buf));
  int last = end - 1;
  while (last >= 0 && buf[last] == ' ') --last;
  if (last >= 0) buf[last + 1] = 0;
  return 1;
}

int bxrDelChar(char* text, char c) {
  if (!text || !*text) return 0;
  int out = 0;
  for (int i = 0; text[i];) {
    int len = char_len(text + i);
    if (!(len == 1 && text[i] == c)) {
      for (int k = 0; k < len; ++k) text[out++] = text[i + k];
    }
    i += len;
  }
  text[out] = 0;
  return out;
}

char* bxrreplacechar(char* text, char from, char to) {
  if (!text) return nullptr;
  int i = 0;
  while (text[i]) {
    int len = char_len(text + i);
    if (len == 1 && text[i] == from) text[i] = to;
    i += len;
  }
  return text + i;
}

int bxrSPrintf(char* text) {
  if (!text || !*text) return 0;
  int out = 0;
  for (int i = 0; text[i];) {
    if (is_dbcs_at(text + i)) {
      text[out++] = text[i++];
      text[out++] = text[i++];
      continue;
    }
    if (text[i] == '\\') {
      char next = text[i + 1];
      char repl = 0;
      if (next == '\\') repl = '\\';
      else if (next == 'n') repl = '\n';
      else if (next == 'r') repl = '\r';
      else if (next == 't') repl = '\t';
      if (repl) {
        text[out++] = repl;
        i += 2;
        continue;
      }
    }
    text[out++] = text[i++];
  }
  text[out] = 0;
  return out;
}

int bxrEcapeSpecialChar(const char* src, char c, char* out, int size, const char* escape) {
  if (!src || !*src || c == 0 || !out || size <= 0 || !escape || !*escape) return 0;
  std::memset(out, 0, static_cast<size_t>(size));
  size_t esc_len = std::strlen(escape);
  int n = 0;
  for (int i = 0; src[i];) {
    int len = char_len(src + i);
    const char* piece = src + i;
    size_t piece_len = static_cast<size_t>(len);
    if (len == 1 && src[i] == c && std::strncmp(src + i, escape, esc_len) != 0) {
      piece = escape;
      piece_len = esc_len;
    }
    // Only whole pieces: neither an escape nor a double-byte character is cut.
    if (static_cast<size_t>(n) + piece_len > static_cast<size_t>(size - 1)) break;
    std::memcpy(out + n, piece, piece_len);
    n += static_cast<int>(piece_len);
    i += len;
  }
  return 1;
}

int bxrEcapeSpecialChars(const char* src, char* out, int size) {
  if (!out || size <= 0) return 0;
  static const struct {
    char c;
    const char* escape;
  } passes[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}};
  std::string a(static_cast<size_t>(size), '\0');
  std::string b(static_cast<size_t>(size), '\0');
  bxr_strncpy(a.data(), src ? src : "", size);
  for (const auto& p : passes) {
    if (!bxrEcapeSpecialChar(a.c_str(), p.c, b.data(), size, p.escape)) std::memset(b.data(), 0, b.size());
    a.swap(b);
  }
  bxr_strncpy(out, a.c_str(), size);
  return 1;
}

int bxrSetUnitWidth(char* format, const char* unit) {
  if (!format) return 0;
  if (!unit) {
    std::strcpy(format, "%0.0f");
    return 0;
  }
  int d = bxrGetFractionWidth(unit);
  char tmp[32];
  if (d > 0)
    std::snprintf(tmp, sizeof tmp, "%s0.%df", "%", d);
  else
    std::snprintf(tmp, sizeof tmp, "%s0.0f", "%");
  std::strcpy(format, tmp);
  return 1;
}

}  // extern "C"
