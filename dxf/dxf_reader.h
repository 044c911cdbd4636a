// The DXF reader: the lines, polylines, points, circles, arcs and ellipses of
// a DXF file become the program lines of a drawing program of the core. The
// file is read as pairs of a group-code line and a value line; a record
// starts only at a pair of code 0, whose value names it, so no value is ever
// taken for a record name. Group codes are written right-aligned in three or
// four characters; LAYER records give the colours and line types of the
// entities on them. Sections are not tracked, so block definitions are read
// like model space. Entities drawn in a plane of their own (CIRCLE, ARC,
// LWPOLYLINE) are placed by their extrusion direction.
//
// What one file may hold is bounded, so that a malformed or hostile file
// costs no more than a small multiple of its size: past a bound the read
// fails with the reason, and the drawing stays as it was.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/data_records.h"
#include "bxrbase/program_records.h"
#include "kr_port.h"

namespace krdxf {

constexpr size_t kReadChunk = 65536;  // bytes asked of each read
constexpr int kLineSize = 4096;       // a line keeps at most 4095 characters
constexpr int kLayerNameSize = 256;   // names count with their first 255 bytes

// Program lines one file may give: every one makes one element when the
// program runs, so the core's budget of one run must hold them all.
constexpr int kMaxDxfCommands = 1 << 18;
static_assert(kMaxDxfCommands <= bxr::kDefaultRunLimits.maxElements &&
                  kMaxDxfCommands <= bxr::kDefaultRunLimits.maxSteps &&
                  kMaxDxfCommands <= kBxrMaxPrgCommands,
              "a file's program must run whole");
// LAYER records one file may hold.
constexpr int kMaxDxfLayers = 1 << 16;
// Memory the drawing of a file may take: this many bytes per byte of the
// file read so far, beyond a floor. What it takes is reckoned as the
// reader's commands and layer names, the core's texts of the commands (as
// long as their numbers can print), and the core's records of each command
// and its element.
constexpr uint64_t kHeldBytesPerFileByte = 16;
constexpr uint64_t kHeldBytesFloor = uint64_t{64} << 20;
constexpr uint64_t kCoreBytesPerCommand = 384;

// The first LF or CR in [p, end), or end: eight bytes at a time, each
// word tested for either byte at once.
inline const char* DxfFindLineEnd(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  constexpr uint64_t kLf = kOnes * '\n', kCr = kOnes * '\r';
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const uint64_t lf = word ^ kLf, cr = word ^ kCr;
      // The lowest byte flagged is the first byte equal to LF or CR.
      const uint64_t found = ((lf - kOnes) & ~lf & kHigh) | ((cr - kOnes) & ~cr & kHigh);
      if (found) return p + (std::countr_zero(found) >> 3);
    }
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return end;
}


// The group code a line holds: the line is the code formatted "%3d" or
// "%4d". kNoGroupCode for any other line.
constexpr int kNoGroupCode = INT32_MIN;
int DxfGroupCode(std::string_view line);
// 1 when the line is the code formatted "%3d" or "%4d", else 0.
int IsDxfGroupCode(const char* line, int code);

// The code of three characters a..c formatted "%3d" with no sign ("  0",
// " 62", "330": the form of nearly every code line), else -1.
inline int DxfThreeDigitCode(unsigned char a, unsigned char b, unsigned char c) {
  const unsigned ones = static_cast<unsigned>(c) - '0', tens = static_cast<unsigned>(b) - '0',
                 hundreds = static_cast<unsigned>(a) - '0';
  if (ones > 9) return -1;
  if (a == ' ') {
    if (b == ' ') return static_cast<int>(ones);
    // No leading zero: " 05" is no code.
    return tens - 1 < 9 ? static_cast<int>(tens * 10 + ones) : -1;
  }
  return hundreds - 1 < 9 && tens <= 9 ? static_cast<int>(hundreds * 100 + tens * 10 + ones) : -1;
}

// The integer eight digit values (0..9, one a byte, the first in the lowest
// byte of a little-endian word) make.
inline uint64_t DxfEightDigits(uint64_t d) {
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;    // pairs of digits
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;  // fours
  return (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;     // the eight
}

// Of eight bytes less '0' each (XOR), those that were no digit: the high
// bit of each such byte. A digit leaves 0..9; adding 0x76 to a byte's low
// seven bits sets the high bit of those above 9 without a carry into the
// next byte, and a byte's own high bit is added back.
inline uint64_t DxfNonDigits(uint64_t x) {
  return (((x & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | x) & 0x8080808080808080u;
}

#if !(defined(__i386__) && !defined(__SSE2_MATH__))
// The rest of DxfPlainRealLine, for the forms it does not take at once:
// [p, end) follows the sign, at most 64 characters from the line's start.
[[gnu::noinline]] inline const char* DxfPlainRealLineRest(const char* p, const char* end, bool negative,
                                                          double* value) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
  uint64_t m = 0;   // the digits taken so far, as an integer
  int scale = 0;    // fraction digits taken into m
  const char* const integer = p;
  bool more = true;  // digits may follow those taken
  if constexpr (std::endian::native == std::endian::little) {
    // The digits among the first eight at once.
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const uint64_t x = word ^ ('0' * kOnes);
      const uint64_t other = DxfNonDigits(x);
      const int digits = other ? std::countr_zero(other) >> 3 : 8;
      // Those shifted to the top of the word, behind leading zeros.
      if (digits > 0) m = DxfEightDigits(x << (8 * (8 - digits)));
      p += digits;
      more = digits == 8;
    }
  }
  if (more)
    for (; p < end && static_cast<unsigned char>(*p - '0') <= 9; ++p) m = m * 10 + (*p - '0');
  if (p - integer > 16) return nullptr;  // m would leave 64 bits
  bool any = p > integer;
  // The next `step` digits of the fraction (their integer `digits`: the
  // zeros not yet taken, then digits whose last is not 0; none for a step
  // of 0): m takes them all, unless m would pass 2^64 or a nonzero m be
  // shifted past 10^19. Zeros are taken with the digits after them, and
  // the digits of the file are as often zeros as not: the callers choose
  // the step without a branch.
  const auto take = [&](int step, uint64_t digits) {
    if (step > 19) {
      if (m != 0) return false;
    } else if (__builtin_mul_overflow(m, kKrPowersOfTen[step], &m)) {
      return false;
    }
    if (__builtin_add_overflow(m, digits, &m)) return false;
    scale += step;
    return true;
  };
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    int zeros = 0;  // zeros read and not yet taken into m
    if constexpr (std::endian::native == std::endian::little) {
      // Eight digits at a time, the first digit in the lowest byte.
      while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // Every byte '0'..'9': high nibble 3, and still 3 once 6 is added.
        if (((word & kHighNibbles) | (((word + 6 * kOnes) & kHighNibbles) >> 4)) != 0x33 * kOnes)
          break;
        p += 8;
        const uint64_t d = word - '0' * kOnes;
        // The zeros at the end of the eight are dropped by shifting the
        // digits up by as many bytes: they come back as leading zeros.
        // Eight zeros give no digits (a step of 0) and are added to those
        // not yet taken.
        const int trailing = std::countl_zero(d) >> 3;
        const int count = 8 - trailing;
        if (!take(count == 0 ? 0 : zeros + count, DxfEightDigits(d << 8 * (trailing & 7))))
          return nullptr;
        zeros = count == 0 ? zeros + 8 : trailing;
      }
    }
    for (; p < end && static_cast<unsigned char>(*p - '0') <= 9; ++p) {
      const unsigned d = static_cast<unsigned>(*p - '0');
      if (!take(d == 0 ? 0 : zeros + 1, d)) return nullptr;
      zeros = d == 0 ? zeros + 1 : 0;
    }
    any = any || p > fraction;
  }
  if (!any || p >= end || (*p != '\n' && *p != '\r')) return nullptr;
  if (m >= (uint64_t{1} << 53) || scale > 22) return nullptr;
  // Whole numbers are exact as they are, without the division.
  const double v = scale == 0 ? static_cast<double>(m) : static_cast<double>(m) / kKrExactPowersOfTen[scale];
  *value = negative ? -v : v;
  return p;
}
#endif

// The number a value line at p holds when it is a plain decimal: an
// optional sign, digits with at most one point, at least one digit, then
// the line's LF or CR, all within [p, end) and 64 characters. Only numbers
// whose digits (trailing zeros of the fraction set aside) make an integer
// below 2^53 over a power of ten up to 10^22 are taken: one division then
// gives the correctly rounded value, the one the full parser gives. Returns
// the line end with *value set, or null (nothing set) for any other line.
[[gnu::always_inline]] inline const char* DxfPlainRealLine(const char* p, const char* end, double* value) {
#if defined(__i386__) && !defined(__SSE2_MATH__)
  // x87 arithmetic rounds the quotient twice: only the full parser is exact.
  (void)p;
  (void)end;
  (void)value;
  return nullptr;
#else
  constexpr uint64_t kOnes = 0x0101010101010101u;
  if (end - p > 64) end = p + 64;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if constexpr (std::endian::native == std::endian::little) {
    // The forms the writer prints, taken whole: one to seven digits, the
    // point, then up to seven digits ("0.0") or sixteen ("%.16f") and the
    // line end. The digits are taken eight at a time; the zeros that end
    // the sixteen are dropped, and the value is the integer of the digits
    // left over their power of ten.
    if (end - p >= 25) {
      uint64_t word, high;
      std::memcpy(&word, p, sizeof word);
      const uint64_t x = word ^ ('0' * kOnes);
      const int digits = std::countr_zero(DxfNonDigits(x)) >> 3;
      const char* const fraction = p + digits + 1;
      std::memcpy(&high, fraction, sizeof high);
      const uint64_t y = high ^ ('0' * kOnes);
      // Digits of the fraction in its first word (8 when all are: the count
      // of trailing zero bits of 0 is 64).
      const int count = std::countr_zero(DxfNonDigits(y)) >> 3;
      if (digits > 0 && digits < 8 && p[digits] == '.') {
        const uint64_t whole = DxfEightDigits(x << (8 * (8 - digits)));
        if (count < 8 && (fraction[count] == '\n' || fraction[count] == '\r')) {
          // Below 10^14, so exact, as is 10^count. (Two shifts: none of
          // 64 bits at once.)
          const uint64_t m = whole * kKrPowersOfTen[count] + DxfEightDigits((y << 8) << (8 * (7 - count)));
          const double v = static_cast<double>(m) / kKrExactPowersOfTen[count];
          *value = negative ? -v : v;
          return fraction + count;
        }
        uint64_t low;
        std::memcpy(&low, fraction + 8, sizeof low);
        const uint64_t z = low ^ ('0' * kOnes);
        if (count == 8 && DxfNonDigits(z) == 0 && (fraction[16] == '\n' || fraction[16] == '\r')) {
          const uint64_t first = DxfEightDigits(y);
          double v;
          bool exact = true;
          if (z == 0) {
            // Below 10^15, so exact, as is 10^8.
            v = static_cast<double>(whole * 100000000u + first) / 1e8;
          } else {
            const int zeros = std::countl_zero(z) >> 3;
            uint64_t m;
            exact = !__builtin_mul_overflow(whole, kKrPowersOfTen[16 - zeros], &m) &&
                    !__builtin_add_overflow(
                        m, first * kKrPowersOfTen[8 - zeros] + DxfEightDigits(z << (8 * zeros)), &m) &&
                    m < (uint64_t{1} << 53);
            v = static_cast<double>(m) / kKrExactPowersOfTen[16 - zeros];
          }
          if (exact) {
            *value = negative ? -v : v;
            return fraction + 16;
          }
        }
      }
    }
  }
  return DxfPlainRealLineRest(p, end, negative, value);
#endif
}

// Lines end at LF, at CR LF or at a CR alone; empty lines are lines (an
// empty value is a value). A line longer than 4095 characters keeps its
// first 4095; the rest up to its end is dropped.
class DxfLineReader {
 public:
  explicit DxfLineReader(FILE* file);
  // 1 with the next line in line(), 0 at the end of the file, -1 when the
  // file could not be read.
  int Next() {
    // A line that ends within the chunk is taken here; anything else (the
    // chunk's end, a line spread over chunks, the end of the file) by
    // NextSlow.
    SkipLfAfterCr();
    if (!after_cr_ && pos_ < size_) {
      const char* start = chunk_.get() + pos_;
      const char* stop = DxfFindLineEnd(start, chunk_.get() + size_);
      if (stop < chunk_.get() + size_) {
        const size_t length = static_cast<size_t>(stop - start);
        line_ = std::string_view(start, length < kLineSize - 1 ? length : kLineSize - 1);
        EndLineAt(stop);
        return 1;
      }
    }
    return NextSlow();
  }
  // Passes over the next line, whose value is not wanted: as Next, without
  // the line (line() is then undefined).
  int Skip() {
    if (!after_cr_) {
      const char* stop = DxfFindLineEnd(chunk_.get() + pos_, chunk_.get() + size_);
      if (stop < chunk_.get() + size_) {
        EndLineAt(stop);
        return 1;
      }
    }
    return Next();
  }
  // Next, and the group code of the line read (kNoGroupCode for a line
  // that is none). A code of three characters, or of four whose first is a
  // blank and whose number is not negative, ended within the chunk is
  // taken at once, without a search for the line's end.
  int NextCode(int* code) {
    SkipLfAfterCr();
    if (!after_cr_ && size_ - pos_ >= 4) {
      const char* p = chunk_.get() + pos_;
      // "%4d" of a code from 0 to 999 is a blank and its "%3d".
      const bool three_wide = p[3] == '\n' || p[3] == '\r';
      const bool four_wide = !three_wide && p[0] == ' ' && size_ - pos_ >= 5 &&
                             (p[4] == '\n' || p[4] == '\r');
      const int width = three_wide ? 3 : four_wide ? 4 : 0;
      if (width > 0) {
        const char* digits = p + width - 3;
        const int three = DxfThreeDigitCode(static_cast<unsigned char>(digits[0]),
                                            static_cast<unsigned char>(digits[1]),
                                            static_cast<unsigned char>(digits[2]));
        if (three >= 0) {
          line_ = std::string_view(p, static_cast<size_t>(width));
          EndLineAt(p + width);
          *code = three;
          return 1;
        }
      }
    }
    const int r = Next();
    *code = r == 1 ? DxfGroupCode(line_) : kNoGroupCode;
    return r;
  }
  // The next line, when it is a plain decimal that ends within the chunk
  // (DxfPlainRealLine), taken with its number: true with *value set. False
  // for any other line, which Next then reads.
  bool NextPlainReal(double* value) {
    SkipLfAfterCr();
    if (after_cr_) return false;
    const char* start = chunk_.get() + pos_;
    const char* stop = DxfPlainRealLine(start, chunk_.get() + size_, value);
    if (!stop) return false;
    line_ = std::string_view(start, static_cast<size_t>(stop - start));
    EndLineAt(stop);
    return true;
  }
  std::string_view line() const { return line_; }
  // The unread bytes of the chunk, [cursor(), limit()), for a caller that
  // takes whole lines from them itself and then calls TakeTo; limit()
  // is followed by a NUL. Only while in_step(): after a CR that ended the
  // chunk, the next byte is not yet known to start a line.
  bool in_step() const { return !after_cr_; }
  const char* cursor() const { return chunk_.get() + pos_; }
  const char* limit() const { return chunk_.get() + size_; }
  // Takes the bytes up to next, within the chunk, where a line starts
  // after a whole line end (line() is then undefined).
  void TakeTo(const char* next) { pos_ = static_cast<size_t>(next - chunk_.get()); }
  // Bytes taken from the file so far.
  uint64_t consumed() const { return consumed_; }

 private:
  // The LF of a CR LF whose CR ended the chunk, when the next chunk is in.
  void SkipLfAfterCr() {
    if (after_cr_ && pos_ < size_) [[unlikely]] {
      after_cr_ = false;
      if (chunk_[pos_] == '\n') ++pos_;
    }
  }
  // Ends the line at stop, its LF or CR within the chunk, after_cr_ being
  // false. The LF of a CR LF is taken with the CR when the chunk holds it
  // (the byte past the chunk is a NUL, never an LF); after a CR that ends
  // the chunk, the next chunk tells.
  void EndLineAt(const char* stop) {
    const size_t at = static_cast<size_t>(stop - chunk_.get());
    // Lines end at CR LF or at LF nearly always: both bytes compared at once.
    if (std::memcmp(stop, "\r\n", 2) == 0) {
      pos_ = at + 2;
      return;
    }
    pos_ = at + 1;
    if (*stop == '\r' && pos_ == size_) after_cr_ = true;
  }
  int NextSlow();
  bool Fill();  // false at the end or on an error (error_ set)

  FILE* file_;
  std::unique_ptr<char[]> chunk_;  // kReadChunk bytes and a NUL past those read
  size_t size_ = 0;
  size_t pos_ = 0;
  uint64_t consumed_ = 0;
  bool error_ = false;
  bool after_cr_ = false;  // the last line ended at a CR: an LF next belongs to it
  std::string_view line_;
  char joined_[kLineSize] = {};  // a line that spans two chunks
};

// The program lines of a file, each kept as the numbers of its command
// (the core prints them into the command's texts when it takes them).
class DxfProgram {
 public:
  int size() const { return static_cast<int>(records_.size()); }
  int type(int i) const { return records_[static_cast<size_t>(i)].type; }
  // Every command, in order.
  const BxrPrgElementRecord* records() const { return records_.data(); }
  // Program line i as the core's setters read it ("%d" and "%f" fields).
  std::string line(int i) const;
  // Bytes the program takes here and, once printed, in the core's texts.
  uint64_t held() const { return held_; }
  void Append(const BxrPrgElementRecord& record) {
    records_.push_back(record);
    // Four integers of up to eleven characters, two "0" and the separators.
    uint64_t text = 4 * 11 + 2 + 12;
    const int operands = bxrPrgRecordOperands(record.type);
    for (int k = 0; k < operands; ++k) text += TextMost(record.operands[k]);
    if (bxrPrgRecordHasRotation(record.type)) text += TextMost(record.rotation);
    held_ += sizeof record + text;
  }
  // Sets room aside for this many commands, so that the commands are not
  // moved while the file is read (room never written is mostly never
  // touched either).
  void Reserve(int commands);

 private:
  // Most characters "%f" prints for v: a sign, the digits before the point
  // (one more than v has where rounding carries into a new digit), the
  // point and six decimals. Below 10^8, nine digits cover every number.
  static uint64_t TextMost(double v) { return v < 1e8 && v > -1e8 ? 17 : LongTextMost(v); }
  static uint64_t LongTextMost(double v);  // the same for the rest

  std::vector<BxrPrgElementRecord> records_;
  uint64_t held_ = 0;
};

// What one file may hold.
struct DxfLimits {
  int commands = kMaxDxfCommands;
  int layers = kMaxDxfLayers;
  uint64_t held_per_file_byte = kHeldBytesPerFileByte;
  uint64_t held_floor = kHeldBytesFloor;
};

// How a read ended.
enum class DxfRead {
  Read,             // to the end of the file or to its EOF record
  ReadError,        // the file could not be read
  TooManyElements,  // more than kMaxDxfCommands program lines
  TooManyLayers,    // more than kMaxDxfLayers LAYER records
  TooLarge,         // more held text than the file's size allows
};

// Reads the whole file into program lines (numbered from 0).
DxfRead ParseDxf(FILE* file, DxfProgram* program, const DxfLimits& limits = DxfLimits{});

// Replaces the context's current draw data by one whose program holds the
// file's commands, with their elements as running it makes them. 1 when
// read; 0 without context, path or current draw data, or when the file
// could not be opened or read, holds more than the bounds allow or could
// not be built whole: the drawing is then left as it was, and a file that
// was opened but not taken is reported to the user with the reason.
int ReadDxfIntoCurrentDrawing(const char* path, bxrcurrentdb* db);

}  // namespace krdxf
