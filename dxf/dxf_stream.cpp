#include "dxf_stream.h"

#include <charconv>
#include <cmath>

#include "kr_port.h"

namespace krdxf {

DxfStream::~DxfStream() {
  if (file_) std::fclose(file_);
}

bool DxfStream::Open(const char* path, bool crlf) {
  file_ = kr_fopen(path, "wb");
  // The buffer here is the only one: whole buffers go straight to the file.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  line_end_ = crlf ? LineEnd{{'\r', '\n'}, 2} : LineEnd{{'\n', '\0'}, 1};
  failed_ = false;
  refused_number_ = false;
  if (!buffer_) buffer_.reset(new char[kCapacity]);
  pos_ = buffer_.get();
  limit_ = buffer_.get() + kCapacity;
  return file_ != nullptr;
}

bool DxfStream::Close() {
  if (!file_) return false;
  Flush();
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void DxfStream::Flush() {
  const size_t used = static_cast<size_t>(pos_ - buffer_.get());
  if (file_ && used > 0 && !failed_ && std::fwrite(buffer_.get(), 1, used, file_) != used)
    failed_ = true;
  pos_ = buffer_.get();
}

namespace {

#ifdef __SIZEOF_INT128__
// f * 10^16 rounded to the nearest integer, ties to even, exactly, for
// 0 <= f < 1 (so at most 10^16). f = m * 2^e with e <= -53, so f * 10^16 =
// m * 5^16 * 2^(e + 16), where m * 5^16 takes at most 91 bits.
uint64_t fraction_decimals(double f) {
  uint64_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t m = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int r = 1075 - 16 - (biased == 0 ? 1 : biased);  // at least 37
  if (r >= 92) return 0;  // less than half a unit
  const unsigned __int128 p = static_cast<unsigned __int128>(m) * 152587890625u;  // 5^16
  const unsigned __int128 one = static_cast<unsigned __int128>(1) << r;
  uint64_t q = static_cast<uint64_t>(p >> r);
  const unsigned __int128 rest = p & (one - 1), half = one >> 1;
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  return q;
}

// Eight decimal digits of x (below 10^8), leading zeros included.
void put_8_digits(char* p, uint32_t x) {
  const uint32_t high = x / 10000, low = x % 10000;
  std::memcpy(p, kDxfDigitPairs + 2 * (high / 100), 2);
  std::memcpy(p + 2, kDxfDigitPairs + 2 * (high % 100), 2);
  std::memcpy(p + 4, kDxfDigitPairs + 2 * (low / 100), 2);
  std::memcpy(p + 6, kDxfDigitPairs + 2 * (low % 100), 2);
}

// The digits of x without leading zeros: one or two pairs for the whole
// parts of four digits at most that drawings mostly hold.
char* put_whole(char* p, uint64_t x) {
  if (x >= 10000) return std::to_chars(p, p + 24, x).ptr;
  const uint32_t high = static_cast<uint32_t>(x) / 100, low = static_cast<uint32_t>(x) % 100;
  const uint32_t first = high != 0 ? high : low;
  if (first >= 10) {
    std::memcpy(p, kDxfDigitPairs + 2 * first, 2);
    p += 2;
  } else {
    *p++ = static_cast<char>('0' + first);
  }
  if (high == 0) return p;
  std::memcpy(p, kDxfDigitPairs + 2 * low, 2);
  return p + 2;
}
#endif

}  // namespace

size_t DxfStream::FormatReal(char* buf, double v) {
  if (!std::isfinite(v)) return 0;
  // "%.16f" rounds the exact binary value to 16 decimals, to nearest and
  // ties to even. Below 2^63 the whole part and the fraction are both exact
  // (the whole part in 64 bits), so only the fraction is rounded, by
  // integer arithmetic; no 128-bit division is needed. (A double's fraction
  // lies at least 2^-53 below 1, so it never rounds up to a whole unit; the
  // carry is kept as a guard all the same.) Beyond 2^63 (and where the
  // compiler has no 128-bit integers, as for x86) fixed notation of
  // to_chars does the same.
#ifdef __SIZEOF_INT128__
  const double magnitude = std::fabs(v);
  if (!(magnitude < 9223372036854775808.0))  // 2^63
#endif
  {
    const std::to_chars_result r =
        std::to_chars(buf, buf + kRealSize, v, std::chars_format::fixed, 16);
    return r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf) : 0;
  }
#ifdef __SIZEOF_INT128__
  constexpr uint64_t kScale = 10000000000000000u;  // 10^16
  const int64_t truncated = static_cast<int64_t>(magnitude);
  const double fraction = magnitude - static_cast<double>(truncated);
  uint64_t whole = static_cast<uint64_t>(truncated);
  // Drawings mostly hold whole numbers, or numbers of few decimals.
  uint64_t decimals = fraction == 0.0 ? 0 : fraction_decimals(fraction);
  if (decimals == kScale) {
    ++whole;
    decimals = 0;
  }
  char* p = buf;
  if (std::signbit(v)) *p++ = '-';
  p = put_whole(p, whole);
  *p++ = '.';
  for (const uint32_t half : {static_cast<uint32_t>(decimals / 100000000u),
                              static_cast<uint32_t>(decimals % 100000000u)}) {
    if (half == 0)
      std::memcpy(p, "00000000", 8);
    else
      put_8_digits(p, half);
    p += 8;
  }
  return static_cast<size_t>(p - buf);
#endif
}

}  // namespace krdxf
