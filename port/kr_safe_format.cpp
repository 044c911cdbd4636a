// Safe expansion of printf formats that come from outside the program.
#include "kr_safe_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// One parsed conversion: the text from '%' to the conversion character.
struct Conversion {
  size_t length = 0;   // bytes of the conversion text
  char kind = 0;       // argument kind it needs, 0 when it is never expanded
  bool percent = false;
  size_t mods_at = 0;  // where the length modifiers start
  size_t mods_len = 0; // and how many bytes they take
  size_t width = 0;     // field width and precision as written, held at
  size_t precision = 0; // kMaxField when larger
};

// Widths and precisions above this are never passed on to snprintf: it would
// still produce every byte of such a field before the output cuts it.
constexpr size_t kMaxField = 1u << 20;

// Reads the digits at p[*i], moving *i past them; the value saturates.
size_t field_number(const char* p, size_t* i) {
  size_t v = 0;
  for (; p[*i] >= '0' && p[*i] <= '9'; ++*i) {
    v = v * 10 + static_cast<size_t>(p[*i] - '0');
    if (v > kMaxField) v = kMaxField;
  }
  return v;
}

// Parses the conversion that starts at p[0] == '%'.
Conversion parse_conversion(const char* p) {
  Conversion c;
  size_t i = 1;
  if (p[i] == '%') {
    c.length = 2;
    c.percent = true;
    return c;
  }
  bool bad = false;
  // Flags.
  while (p[i] && std::strchr("-+ #0'", p[i])) ++i;
  // Width.
  if (p[i] == '*') {
    bad = true;
    ++i;
  }
  c.width = field_number(p, &i);
  if (p[i] == '$') {  // positional arguments are never expanded
    bad = true;
    ++i;
  }
  // Precision.
  if (p[i] == '.') {
    ++i;
    if (p[i] == '*') {
      bad = true;
      ++i;
    }
    c.precision = field_number(p, &i);
  }
  // Length modifiers.
  c.mods_at = i;
  int longs = 0;
  bool wide64 = false;
  bool other_length = false;
  for (;;) {
    if (p[i] == 'l') {
      ++longs;
      ++i;
    } else if (p[i] == 'h') {
      ++i;
    } else if (p[i] == 'I' && p[i + 1] == '6' && p[i + 2] == '4') {
      wide64 = true;
      i += 3;
    } else if (p[i] == 'I' && p[i + 1] == '3' && p[i + 2] == '2') {
      i += 3;
    } else if (p[i] == 'L' || p[i] == 'j' || p[i] == 'z' || p[i] == 't' || p[i] == 'q') {
      other_length = true;
      ++i;
    } else {
      break;
    }
  }
  if (longs >= 2) wide64 = true;
  c.mods_len = i - c.mods_at;
  const char conv = p[i];
  if (conv == 0) {
    c.length = i;  // an unfinished conversion at the end of the text
    return c;
  }
  c.length = i + 1;
  if (bad || other_length) return c;
  switch (conv) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
      c.kind = wide64 ? 'D' : 'd';
      break;
    case 'c':
      c.kind = (wide64 || longs) ? 0 : 'd';
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      c.kind = wide64 ? 0 : 'f';
      break;
    case 's':
      c.kind = (wide64 || longs) ? 0 : 's';
      break;
    case 'p':
      c.kind = 'p';
      break;
    default:
      c.kind = 0;
      break;
  }
  return c;
}

// Takes the next argument of that kind from the list without using it.
void skip_argument(va_list& ap, char kind) {
  switch (kind) {
    case 'd': (void)va_arg(ap, int); break;
    case 'u': (void)va_arg(ap, unsigned int); break;
    case 'D': (void)va_arg(ap, long long); break;
    case 'f': (void)va_arg(ap, double); break;
    case 's': (void)va_arg(ap, const char*); break;
    case 'p': (void)va_arg(ap, void*); break;
    default: break;
  }
}

bool kinds_match(char wanted, char given) {
  if (wanted == 'd') return given == 'd' || given == 'u';
  return wanted == given;
}

// Appends n bytes to the output, as many as fit.
struct Out {
  char* buf;
  size_t size;
  size_t len = 0;
  void put(const char* s, size_t n) {
    if (len + 1 >= size) return;
    const size_t room = size - 1 - len;
    if (n > room) n = room;
    std::memcpy(buf + len, s, n);
    len += n;
  }
};

}  // namespace

int kr_safe_vformat(char* out, size_t size, const char* format, const char* kinds, va_list args) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  if (!format) return 0;
  if (!kinds) kinds = "";
  Out o{out, size};
  va_list ap;
  va_copy(ap, args);
  const char* p = format;
  while (*p && o.len + 1 < size) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      const size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
      o.put(p, n);
      p += n;
      continue;
    }
    const Conversion c = parse_conversion(p);
    if (c.percent) {
      o.put("%", 1);
      p += c.length;
      continue;
    }
    if (c.kind == 0 || *kinds == 0 || !kinds_match(c.kind, *kinds)) {
      o.put(p, c.length);
      p += c.length;
      continue;
    }
    // Expand this one conversion with its own argument. The length
    // modifiers of the text are replaced by the standard ones for the
    // argument's real width.
    char conversion[64];
    char piece[512];
    int n = -1;
    // A field wider than what is left of the output (or than the piece it
    // is formatted into) is refused: the conversion is printed as written
    // and its argument is passed over.
    const size_t room = size - 1 - o.len;
    const size_t widest = room < sizeof piece - 1 ? room : sizeof piece - 1;
    if (c.length + 2 >= sizeof conversion || c.width > widest || c.precision > widest) {
      o.put(p, c.length);
      p += c.length;
      skip_argument(ap, *kinds++);
      continue;
    }
    const size_t tail = c.length - c.mods_at - c.mods_len;
    size_t k = 0;
    std::memcpy(conversion, p, c.mods_at);
    k = c.mods_at;
    if (*kinds == 'D') {
      conversion[k++] = 'l';
      conversion[k++] = 'l';
    }
    std::memcpy(conversion + k, p + c.mods_at + c.mods_len, tail);
    k += tail;
    conversion[k] = 0;
    switch (*kinds) {
      case 'd': n = std::snprintf(piece, sizeof piece, conversion, va_arg(ap, int)); break;
      case 'u': n = std::snprintf(piece, sizeof piece, conversion, va_arg(ap, unsigned int)); break;
      case 'D': n = std::snprintf(piece, sizeof piece, conversion, va_arg(ap, long long)); break;
      case 'f': n = std::snprintf(piece, sizeof piece, conversion, va_arg(ap, double)); break;
      case 'p': n = std::snprintf(piece, sizeof piece, conversion, va_arg(ap, void*)); break;
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (!s) s = "(null)";
        if (std::strcmp(conversion, "%s") == 0) {
          o.put(s, std::strlen(s));  // plain text of any length
        } else {
          n = std::snprintf(piece, sizeof piece, conversion, s);
        }
        break;
      }
      default: break;
    }
    if (n > 0) o.put(piece, static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n) : sizeof piece - 1);
    ++kinds;
    p += c.length;
  }
  va_end(ap);
  out[o.len] = 0;
  return static_cast<int>(o.len);
}

int kr_safe_format(char* out, size_t size, const char* format, const char* kinds, ...) {
  va_list ap;
  va_start(ap, kinds);
  const int n = kr_safe_vformat(out, size, format, kinds, ap);
  va_end(ap);
  return n;
}

bool kr_format_kinds(const char* format, char* kinds, size_t size) {
  if (!kinds || size == 0) return false;
  kinds[0] = 0;
  if (!format) return true;
  size_t k = 0;
  bool clean = true;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    const Conversion c = parse_conversion(p);
    if (c.length == 0) break;
    if (!c.percent) {
      if (c.kind == 0) {
        clean = false;
      } else if (k + 1 < size) {
        kinds[k++] = c.kind;
      }
    }
    p += c.length;
  }
  kinds[k] = 0;
  return clean;
}
