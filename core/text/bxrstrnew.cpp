// Helpers that hand out new texts (released with bxr_free) and searches.
#include <cstdlib>
#include <cstring>

#include "bxrstr.h"

using bxr::char_len;
using bxr::new_text;

extern "C" {

// Releases texts handed out by the helpers below, which allocate them with malloc.
void bxr_free(void* block) { std::free(block); }

// A size of 0 is asked for as 1 byte, so a zero request still goes through realloc's ordinary path
// and not its zero-size case.
void* bxr_realloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }

char* bxrsetstr(void*, const char* text) { return new_text(text); }

// A null text counts as empty, so "ab" joined with null gives "ab". When the allocation fails, a
// new empty text is returned instead of null.
char* bxrgetstrplus(const char* a, const char* b, void*) {
  size_t la = a ? std::strlen(a) : 0;
  size_t lb = b ? std::strlen(b) : 0;
  char* t = static_cast<char*>(std::malloc(la + lb + 1));
  if (!t) return new_text("", 0);
  if (la) std::memcpy(t, a, la);
  if (lb) std::memcpy(t + la, b, lb);
  t[la + lb] = 0;
  return t;
}

// A null new text returns null and leaves old_text untouched; the caller keeps ownership of it.
char* bxrStrReset(char* old_text, const char* new_text_) {
  if (!new_text_) return nullptr;
  // Copy first: the new text may be the old one.
  char* t = new_text(new_text_);
  std::free(old_text);
  return t;
}

// Positions are 1-based and start <= 0 counts as 1. The result is the 1-based position of the byte
// match, or 0. Example: "abcab", "ab", start 2 searches from "bcab", hits at offset 3, and returns
// 4.
int bxrgetstrindex(int start, const char* text, const char* sub) {
  if (!text || !sub) return 0;
  if (start <= 0) start = 1;
  size_t len = std::strlen(text);
  if (static_cast<size_t>(start) > len) return 0;
  const char* hit = std::strstr(text + start - 1, sub);
  return hit ? static_cast<int>(hit - text) + 1 : 0;
}

// Takes count bytes from the 1-based start, clipped at the end: "abcdef", start 3, count 10 gives
// "cdef". Bad arguments give a new empty text.
char* bxrgetstrstr(const char* text, int start, int count, void*) {
  if (!text || count <= 0) return new_text("", 0);
  if (start <= 0) start = 1;
  size_t len = std::strlen(text);
  if (static_cast<size_t>(start) > len) return new_text("", 0);
  size_t from = static_cast<size_t>(start) - 1;
  size_t n = len - from;
  if (static_cast<size_t>(count) < n) n = static_cast<size_t>(count);
  return new_text(text + from, n);
}

// Returns field n (1-based) of text split at sep, and only a single-byte sep counts. Example:
// "a,b,c" with n 2 gives "b" and with n 4 gives a new "". fallback is returned only for a null
// text.
char* bxrgetcharindex(int n, const char* text, char sep, char* fallback) {
  if (!text) return fallback;
  if (n <= 0) n = 1;
  int field = 1;
  int i = 0;
  int begin = 0;
  while (text[i]) {
    int len = char_len(text + i);
    if (len == 1 && text[i] == sep) {
      if (field == n) return new_text(text + begin, static_cast<size_t>(i - begin));
      ++field;
      begin = i + 1;
    }
    i += len;
  }
  if (field == n) return new_text(text + begin, static_cast<size_t>(i - begin));
  return new_text("", 0);
}

char* bxrgetchar(int n, const char* text, char sep, char* fallback) {
  return bxrgetcharindex(n, text, sep, fallback);
}

// Returns a pointer into text, not a copy. An empty text gives null even for an empty sub.
char* bxrStrstr(const char* text, const char* sub) {
  if (!sub || !text || !*text) return nullptr;
  size_t sl = std::strlen(sub);
  // Matches start only where a character starts.
  for (const char* p = text; *p; p += char_len(p))
    if (std::strncmp(p, sub, sl) == 0) return const_cast<char*>(p);
  return nullptr;
}

}  // extern "C"
