// Percent-encoding of request texts and decoding of handed-over parameters.
// Texts are multibyte strings of the current code page; a double-byte
// character is encoded byte by byte and never split.
#include <cstdio>
#include <cstring>

#include "core_api.h"
#include "layer_utils.h"

namespace {

bool plain_byte(unsigned char c) {
  return c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '*' || c == '-' || c == '.' || c == '_';
}

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char* put_escape(char* out, unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  out[0] = '%';
  out[1] = kDigits[c >> 4];
  out[2] = kDigits[c & 15];
  return out + 3;
}

}  // namespace

extern "C" {

int bxrUrlEncode(const char* text, char* out, int size) {
  if (!text || !*text || !out || size <= 0) return 0;
  const size_t len = std::strlen(text);
  // Every byte may take three characters; the whole must fit with room to
  // spare, as the callers' buffers are sized.
  if (static_cast<size_t>(size) <= 3 * len + 1) return 0;
  char* p = out;
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (bxrIsTwoByteChar(c)) {
      p = put_escape(p, c);
      if (i + 1 >= len) break;  // a lead byte at the end stands alone
      p = put_escape(p, static_cast<unsigned char>(text[++i]));
    } else if (c == ' ') {
      *p++ = '+';
    } else if (plain_byte(c)) {
      *p++ = static_cast<char>(c);
    } else {
      p = put_escape(p, c);
    }
  }
  *p = '\0';
  return static_cast<int>(p - out);
}

int bxrURLDecode(char* text, int length) {
  if (!text || length <= 0) return 0;
  // The text ends at the given length or at its terminator, whichever comes
  // first; nothing past either is read.
  const size_t len = strnlen(text, static_cast<size_t>(length));
  size_t out = 0;
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '+') {
      text[out++] = ' ';
    } else if (c == '%' && i + 2 < len &&
               hex_value(static_cast<unsigned char>(text[i + 1])) >= 0 &&
               hex_value(static_cast<unsigned char>(text[i + 2])) >= 0) {
      text[out++] = static_cast<char>(hex_value(static_cast<unsigned char>(text[i + 1])) * 16 +
                                      hex_value(static_cast<unsigned char>(text[i + 2])));
      i += 2;
    } else {
      // A "%" without two digits after it is kept as it stands.
      text[out++] = static_cast<char>(c);
    }
  }
  text[out] = '\0';
  return 1;
}

}  // extern "C"
