// Portability layer of the portable libraries: everything they need from the
// platform (multibyte code page, files, little-endian fields, random stamps,
// number formatting and parsing) comes from here, so no Windows header is
// included anywhere else in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Multibyte code page --------------------------------------------------
// The lead-byte test of the current multibyte code page. 932 (Shift JIS):
// 0x81-0x9F and 0xE0-0xFC; 936 (GBK): 0x81-0xFE; any other code page has no
// lead bytes. On Windows the code page starts as the system's ANSI code page,
// elsewhere as 0 (single-byte) until it is set.
void kr_set_mbcp(int codepage);
int kr_get_mbcp();
bool kr_is_lead_byte(unsigned char c);
inline bool kr_is_lead_byte(char c) { return kr_is_lead_byte(static_cast<unsigned char>(c)); }

// ---- Files ----------------------------------------------------------------
// Opens a file by a path as the system stores it. On POSIX a '\' that is not
// the trail byte of a double-byte character becomes '/'.
FILE* kr_fopen(const char* path, const char* mode);
int kr_remove(const char* path);                       // 0 on success
// Renames `from` over `to`, replacing an existing `to` in one step.
int kr_replace_file(const char* from, const char* to);  // 0 on success
int kr_fseek64(FILE* f, int64_t offset, int whence);    // 0 on success
int64_t kr_ftell64(FILE* f);                             // -1 on failure
// Cuts an open file (or extends it with zeros) to the size; buffered output
// is flushed first. True on success.
bool kr_ftruncate64(FILE* f, int64_t size);
// Size in bytes and last modification time in seconds since 1970-01-01 UTC.
bool kr_file_stat(const char* path, int64_t* size, int64_t* mtime);
bool kr_file_exists(const char* path);
// Whether two open files are one file system object, however they were
// reached (hard links, "..", other spellings). False when either cannot tell.
bool kr_same_open_file(FILE* a, FILE* b);
// Whether two paths name one existing file, in the sense above.
bool kr_same_file(const char* a, const char* b);
// Cuts an open file (flushed first) to `size` bytes. 0 on success.
int kr_truncate(FILE* f, int64_t size);

// ---- Little-endian fields -------------------------------------------------
inline void kr_put_le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void kr_put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void kr_put_le64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint16_t kr_get_le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t kr_get_le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t kr_get_le32s(const uint8_t* p) { return static_cast<int32_t>(kr_get_le32(p)); }
inline uint64_t kr_get_le64(const uint8_t* p) {
  return static_cast<uint64_t>(kr_get_le32(p)) | (static_cast<uint64_t>(kr_get_le32(p + 4)) << 32);
}
void kr_put_lef64(uint8_t* p, double v);
double kr_get_lef64(const uint8_t* p);

// Field-by-field file I/O; each returns true when the whole field moved.
bool kr_read_le32(FILE* f, int32_t* v);
bool kr_write_le32(FILE* f, int32_t v);
bool kr_read_bytes(FILE* f, void* buf, size_t n);
bool kr_write_bytes(FILE* f, const void* buf, size_t n);

// ---- Random stamps --------------------------------------------------------
// A 15-bit linear congruential generator (0..32767), the same sequence on
// every platform for the same seed.
void kr_srand(uint32_t seed);
int kr_rand15();

// ---- Numbers --------------------------------------------------------------
// Powers of ten for the decimal readers: as integers, every one that fits 64
// bits (10^0 .. 10^19); as doubles, every one that is exact (10^0 .. 10^22).
inline constexpr uint64_t kKrPowersOfTen[20] = {
    1u,          10u,          100u,          1000u,          10000u,
    100000u,     1000000u,     10000000u,     100000000u,     1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};
inline constexpr double kKrExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Prints v as "%d" when it is integral and fits an int, else as "%.16f".
// Returns the length written (at most size - 1), like snprintf but never
// more than the buffer holds.
int kr_format_number(char* buf, size_t size, double v);
// Prints v as "%.16f".
int kr_format_fixed16(char* buf, size_t size, double v);
// Prints v as "%.<decimals>f" (decimals 0 to 340), as snprintf does: the text
// or, when it does not fit, its first size - 1 bytes, always with a zero byte
// (size above 0); returns the length of the whole text, -1 for decimals out
// of range (buf then holds the empty text).
int kr_format_fixed(char* buf, size_t size, double v, int decimals);
// Room kr_format_fixed6 needs: a sign, 309 digits before the point, the
// point, six decimals and the zero byte.
constexpr size_t kKrFixed6Room = 1 + 309 + 1 + 6 + 1;
// Prints v as "%f" does (six decimals, rounded from v's exact binary value
// with ties to even) at out, which has room for kKrFixed6Room bytes, with a
// zero byte after it; returns the end of the text (at the zero byte). read
// (when given) gets the value kr_parse_decimal reads from that text, found
// without reading it back where one division gives it.
char* kr_format_fixed6(char* out, double v, double* read);
// Parses a decimal number: optional blanks, sign, digits, fraction and
// exponent. No hexadecimal, infinity or NaN forms. *end (when given) points
// behind the number, or at s when there is none (then 0 is returned).
double kr_parse_decimal(const char* s, const char** end);
// The quick way of the decimal parsers: the digits at first, with at most
// one point (no blanks, no sign), read up to last or the first other
// character. When no exponent follows and they are an integer below 2^53
// over a power of ten up to 10^22 (most stored numbers, trailing zeros of
// the fraction set aside), one division gives the correctly rounded value:
// *value is set and true returned. Otherwise false, and the caller takes
// the full parser.
bool kr_parse_plain_decimal(const char* first, const char* last, double* value);
