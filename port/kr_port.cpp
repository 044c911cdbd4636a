#include "kr_port.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int g_mbcp = static_cast<int>(GetACP());
#else
int g_mbcp = 0;
#endif

uint32_t g_rand_state = 1;

}  // namespace

void kr_set_mbcp(int codepage) { g_mbcp = codepage; }

int kr_get_mbcp() { return g_mbcp; }

bool kr_is_lead_byte(unsigned char c) {
  switch (g_mbcp) {
    case 932:
      return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
      return c >= 0x81 && c <= 0xFE;
    default:
      return false;
  }
}

#ifndef _WIN32
namespace {
std::string posix_path(const char* path) {
  std::string p(path);
  for (size_t i = 0; i < p.size(); ++i) {
    if (kr_is_lead_byte(p[i]) && i + 1 < p.size()) {
      ++i;
    } else if (p[i] == '\\') {
      p[i] = '/';
    }
  }
  return p;
}
}  // namespace
#endif

FILE* kr_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
#ifdef _WIN32
  return std::fopen(path, mode);
#else
  return std::fopen(posix_path(path).c_str(), mode);
#endif
}

int kr_remove(const char* path) {
  if (!path) return -1;
#ifdef _WIN32
  return std::remove(path);
#else
  return std::remove(posix_path(path).c_str());
#endif
}

int kr_replace_file(const char* from, const char* to) {
  if (!from || !to) return -1;
#ifdef _WIN32
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) ? 0 : -1;
#else
  return std::rename(posix_path(from).c_str(), posix_path(to).c_str());
#endif
}

int kr_fseek64(FILE* f, int64_t offset, int whence) {
  if (!f) return -1;
#ifdef _WIN32
  return _fseeki64(f, offset, whence);
#else
  return fseeko(f, static_cast<off_t>(offset), whence);
#endif
}

int64_t kr_ftell64(FILE* f) {
  if (!f) return -1;
#ifdef _WIN32
  return _ftelli64(f);
#else
  return static_cast<int64_t>(ftello(f));
#endif
}

bool kr_ftruncate64(FILE* f, int64_t size) {
  if (!f || size < 0 || std::fflush(f) != 0) return false;
#ifdef _WIN32
  return _chsize_s(_fileno(f), size) == 0;
#else
  return ftruncate(fileno(f), static_cast<off_t>(size)) == 0;
#endif
}

bool kr_file_stat(const char* path, int64_t* size, int64_t* mtime) {
  if (!path) return false;
#ifdef _WIN32
  struct __stat64 st;
  if (_stat64(path, &st) != 0) return false;
#else
  struct stat st;
  if (stat(posix_path(path).c_str(), &st) != 0) return false;
#endif
  if (size) *size = static_cast<int64_t>(st.st_size);
  if (mtime) *mtime = static_cast<int64_t>(st.st_mtime);
  return true;
}

bool kr_file_exists(const char* path) { return kr_file_stat(path, nullptr, nullptr); }

namespace {

// The identity of an open file: its volume and its number on that volume.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
};

bool identity_of(FILE* f, FileIdentity* id) {
  if (!f) return false;
#ifdef _WIN32
  const intptr_t os = _get_osfhandle(_fileno(f));
  if (os == -1) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(os), &info)) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
#else
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return false;
  id->volume = static_cast<uint64_t>(st.st_dev);
  id->index = static_cast<uint64_t>(st.st_ino);
#endif
  return true;
}

}  // namespace

bool kr_same_open_file(FILE* a, FILE* b) {
  FileIdentity x, y;
  return identity_of(a, &x) && identity_of(b, &y) && x.volume == y.volume && x.index == y.index;
}

bool kr_same_file(const char* a, const char* b) {
  FILE* fa = kr_fopen(a, "rb");
  if (!fa) return false;
  FILE* fb = kr_fopen(b, "rb");
  const bool same = fb && kr_same_open_file(fa, fb);
  if (fb) std::fclose(fb);
  std::fclose(fa);
  return same;
}

int kr_truncate(FILE* f, int64_t size) {
  if (!f || size < 0 || std::fflush(f) != 0) return -1;
#ifdef _WIN32
  return _chsize_s(_fileno(f), size) == 0 ? 0 : -1;
#else
  return ftruncate(fileno(f), static_cast<off_t>(size));
#endif
}

void kr_put_lef64(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  kr_put_le64(p, bits);
}

double kr_get_lef64(const uint8_t* p) {
  uint64_t bits = kr_get_le64(p);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

bool kr_read_le32(FILE* f, int32_t* v) {
  uint8_t b[4];
  if (!kr_read_bytes(f, b, 4)) return false;
  *v = kr_get_le32s(b);
  return true;
}

bool kr_write_le32(FILE* f, int32_t v) {
  uint8_t b[4];
  kr_put_le32(b, static_cast<uint32_t>(v));
  return kr_write_bytes(f, b, 4);
}

bool kr_read_bytes(FILE* f, void* buf, size_t n) {
  if (!f || (!buf && n)) return false;
  return std::fread(buf, 1, n, f) == n;
}

bool kr_write_bytes(FILE* f, const void* buf, size_t n) {
  if (!f || (!buf && n)) return false;
  return std::fwrite(buf, 1, n, f) == n;
}

void kr_srand(uint32_t seed) { g_rand_state = seed; }

int kr_rand15() {
  g_rand_state = g_rand_state * 214013u + 2531011u;
  return static_cast<int>((g_rand_state >> 16) & 0x7FFF);
}

int kr_format_fixed(char* buf, size_t size, double v, int decimals) {
  if (buf && size > 0) buf[0] = '\0';
  if (decimals < 0 || decimals > 340) return -1;
  // The exact fixed notation of to_chars is the text printf gives; it saves
  // the format parsing of printf, which the value choice of every variable
  // pays several times. Infinities and NaN keep the runtime's own spelling.
  char text[1 + 309 + 1 + 340 + 8];
  int n = -1;
  if (std::isfinite(v)) {
    auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) n = static_cast<int>(r.ptr - text);
  }
  if (n < 0) return std::snprintf(buf, buf ? size : 0, "%.*f", decimals, v);
  if (buf && size > 0) {
    const size_t k = static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
    std::memcpy(buf, text, k);
    buf[k] = '\0';
  }
  return n;
}

int kr_format_fixed16(char* buf, size_t size, double v) {
  if (!buf || size == 0) return 0;
  int n = kr_format_fixed(buf, size, v, 16);
  if (n < 0) {
    buf[0] = '\0';
    return 0;
  }
  return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
}

int kr_format_number(char* buf, size_t size, double v) {
  if (!buf || size == 0) return 0;
  // Range first: converting a double outside the integer range is undefined.
  if (v >= -2147483648.0 && v <= 2147483647.0 &&
      v == static_cast<double>(static_cast<long long>(v))) {
    int n = std::snprintf(buf, size, "%d", static_cast<int>(v));
    if (n < 0) {
      buf[0] = '\0';
      return 0;
    }
    return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
  }
  return kr_format_fixed16(buf, size, v);
}

namespace {

// The digits at p, with at most one point, read in one pass up to last
// (null: up to the first other character, as a NUL ends a text) as an
// integer over a power of ten, trailing zeros of the fraction set aside.
// `exact` stays true while that integer holds no more than 19 significant
// digits and the power is at most 10^22.
struct DecimalDigits {
  const char* end;     // behind the last digit read
  uint64_t mantissa;
  int scale;           // the power of ten
  bool any;            // a digit was read
  bool exact;
};

template <bool kBounded>
DecimalDigits scan_decimal_digits(const char* p, const char* last) {
  const auto more = [&](const char* q) { return (!kBounded || q < last) && *q >= '0' && *q <= '9'; };
  DecimalDigits r{p, 0, 0, false, true};
  int digits = 0;  // significant digits in the mantissa
  for (; more(p); ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    r.any = true;
    if (digits == 0 && d == 0) continue;  // leading zeros
    if (digits == 19) {
      r.exact = false;
      continue;
    }
    ++digits;
    r.mantissa = r.mantissa * 10 + d;
  }
  if ((!kBounded || p < last) && *p == '.') {
    ++p;
    int64_t zeros = 0;  // zeros read and not yet taken into the mantissa
    while (more(p)) {
      if constexpr (kBounded) {
        // Runs of zeros ("%.16f" pads with them) eight at a time.
        if (last - p >= 8 && std::memcmp(p, "00000000", 8) == 0) {
          zeros += 8;
          p += 8;
          r.any = true;
          continue;
        }
      }
      const unsigned d = static_cast<unsigned>(*p++ - '0');
      r.any = true;
      if (d == 0) {
        ++zeros;
        continue;
      }
      const int64_t step = zeros + 1;
      zeros = 0;
      if (!r.exact) continue;
      if (r.scale + step > 22) {
        r.exact = false;
        continue;
      }
      r.scale += static_cast<int>(step);
      if (digits == 0) {  // the first significant digit
        digits = 1;
        r.mantissa = d;
        continue;
      }
      digits += static_cast<int>(step);
      if (digits > 19) {
        r.exact = false;
        continue;
      }
      r.mantissa = r.mantissa * kKrPowersOfTen[step] + d;
    }
  }
  r.end = p;
  return r;
}

// The correctly rounded value of what was scanned, when one division gives
// it: the mantissa below 2^53 and the power up to 10^22 are both exact
// doubles.
bool plain_value(const DecimalDigits& r, double* value) {
#if defined(__i386__) && !defined(__SSE2_MATH__)
  // x87 arithmetic rounds the quotient twice: only the full parser is exact.
  (void)r;
  (void)value;
  return false;
#else
  if (!r.any || !r.exact || r.mantissa >= (uint64_t{1} << 53)) return false;
  *value = static_cast<double>(r.mantissa) / kKrExactPowersOfTen[r.scale];
  return true;
#endif
}

}  // namespace

// The digits of the quick way of kr_format_fixed6, which needs 128-bit
// integers and SSE2 arithmetic.
#if defined(__SIZEOF_INT128__) && !(defined(__i386__) && !defined(__SSE2_MATH__))
namespace {
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// n (below 10^6) as six digits, leading zeros kept: three pairs.
char* six_digits(char* out, uint32_t n) {
  const uint32_t high = n / 10000, low = n % 10000;
  std::memcpy(out, kDigitPairs + 2 * high, 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low % 100), 2);
  return out + 6;
}

// n (up to 10^6) without leading zeros, one digit at least: the pairs are
// written from the last, a single digit first when the count is odd.
char* short_digits(char* out, uint32_t n) {
  const int count = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : n < 100000 ? 5
                    : n < 1000000 ? 6 : 7;
  char* p = out + count;
  while (n >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10)
    std::memcpy(p - 2, kDigitPairs + 2 * n, 2);
  else
    p[-1] = static_cast<char>('0' + n);
  return out + count;
}
}  // namespace
#endif

char* kr_format_fixed6(char* out, double v, double* read) {
#if defined(__SIZEOF_INT128__) && !(defined(__i386__) && !defined(__SSE2_MATH__))
  if (std::isfinite(v) && std::fabs(v) < 1e12) {
    // |v| = mantissa * 2^exponent exactly, taken from the bits of v; q is
    // |v| in millionths, rounded with ties to even.
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    const unsigned __int128 millionths = static_cast<unsigned __int128>(mantissa) * 1000000u;
    uint64_t q = 0;
    // Drawings mostly hold numbers of few binary places: with the zero bits
    // at the end of the mantissa dropped, its millions fit 64 bits and so
    // does the shift, and the same rounding takes a few instructions.
    const int zeros = std::countr_zero(mantissa | (uint64_t{1} << 63));
    const uint64_t odd_part = mantissa >> zeros;
    const int odd_exponent = exponent + zeros;
    if (odd_part < (uint64_t{1} << 44) && odd_exponent > -64) {
      const uint64_t scaled = odd_part * 1000000u;  // below 2^64
      // |v| is below 10^12: q below 10^18.
      if (odd_exponent >= 0) {
        q = scaled << odd_exponent;
      } else {
        // Rounded as below, with the bits under the shift taken apart so
        // that nothing passes 64 bits.
        const int shift = -odd_exponent;
        const uint64_t half = uint64_t{1} << (shift - 1);
        const uint64_t truncated = scaled >> shift;
        const uint64_t rest = scaled & ((half << 1) - 1);
        q = truncated + ((rest + (half - 1) + (truncated & 1)) >> shift);
      }
    } else if (exponent >= 0) {
      q = static_cast<uint64_t>(millionths << exponent);
    } else if (exponent > -128) {
      // Half less one added before the shift rounds half down; one more
      // when the quotient below is odd rounds its ties up, to the even one.
      const int shift = -exponent;
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      const uint64_t odd = static_cast<uint64_t>(millionths >> shift) & 1;
      q = static_cast<uint64_t>((millionths + (half - 1) + odd) >> shift);
    }
    const bool negative = std::signbit(v);
    char* const start = out;
    if (negative) *out++ = '-';
    // The whole part is at most 10^12 (|v| below 10^12 may round up to
    // it): its millions, when there are any, then six digits.
    const uint64_t whole = q / 1000000;
    if (whole < 1000000) {
      out = short_digits(out, static_cast<uint32_t>(whole));
    } else {
      out = short_digits(out, static_cast<uint32_t>(whole / 1000000));
      out = six_digits(out, static_cast<uint32_t>(whole % 1000000));
    }
    *out++ = '.';
    out = six_digits(out, static_cast<uint32_t>(q % 1000000));
    *out = '\0';
    if (read) {
      // The text is q over 10^6: below 2^53 both are exact doubles, and the
      // one division is the correctly rounded value the parser gives too.
      if (q < (uint64_t{1} << 53)) {
        const double m = static_cast<double>(q) / 1e6;
        *read = negative ? -m : m;
      } else {
        *read = kr_parse_decimal(start, nullptr);
      }
    }
    return out;
  }
#endif
  char* const start = out;
  const auto r = std::to_chars(out, out + kKrFixed6Room - 1, v, std::chars_format::fixed, 6);
  out = r.ec == std::errc() ? r.ptr : out;
  *out = '\0';
  if (read) *read = kr_parse_decimal(start, nullptr);
  return out;
}

bool kr_parse_plain_decimal(const char* first, const char* last, double* value) {
  const DecimalDigits r = scan_decimal_digits<true>(first, last);
  if (r.end < last && (*r.end == 'e' || *r.end == 'E')) return false;
  return plain_value(r, value);
}

double kr_parse_decimal(const char* s, const char** end) {
  if (end) *end = s;
  if (!s) return 0.0;
  const char* p = s;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = (*p == '-');
    ++p;
  }
  const char* start = p;
  const DecimalDigits digits = scan_decimal_digits<false>(p, nullptr);
  if (!digits.any) return 0.0;
  p = digits.end;
  bool exponent = false;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9') ++q;
      p = q;
      exponent = true;
    }
  }
  double v = 0.0;
  if (!exponent && plain_value(digits, &v)) {
    if (end) *end = p;
    return negative ? -v : v;
  }
  auto r = std::from_chars(start, p, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves v untouched on overflow; keep strtod's answer instead.
    std::string copy(start, p);
    v = std::strtod(copy.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    return 0.0;
  }
  if (end) *end = p;
  return negative ? -v : v;
}
