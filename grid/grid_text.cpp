/*
 * Cuts, reads and formats cell texts. One helper walks lead-byte pairs, so that both GridClampText
 * and GridCopyOut cut without splitting a double-byte character; GridFormatDouble clamps its
 * result the same way.
 */
#include "grid_text.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "kr_port.h"

namespace {

// Length of the longest prefix of text[0, len) that is at most max bytes
// and ends on a character boundary.
size_t CutLength(const char* text, size_t len, size_t max) {
  if (len <= max) return len;
  size_t i = 0;
  while (i < max) {
    // A lead byte that is the text's last byte counts as one byte, so the walk never steps past
    // len.
    size_t step = (kr_is_lead_byte(text[i]) && i + 1 < len) ? 2 : 1;
    // Example: with max 3 and a pair starting at 2, i = 2 and step 2 gives 4 > 3, so the cut
    // length is 2.
    if (i + step > max) break;
    i += step;
  }
  return i;
}

}  // namespace

std::string GridClampText(const char* text) {
  if (!text) return std::string();
  size_t len = std::strlen(text);
  return std::string(text, CutLength(text, len, GRID_TEXT_MAX));
}

int GridLeadingNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    // Growth stops just past INT_MAX + 1, so long long cannot overflow. "-2147483648" still
    // reaches INT_MIN exactly, and larger values clamp below.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int GridCopyOut(char* buf, int size, const char* text) {
  if (!buf || size <= 0) return 0;
  // At most size - 1 bytes are copied, so the cleared buffer always ends in a zero byte.
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!text) return 0;
  size_t n = CutLength(text, std::strlen(text), static_cast<size_t>(size) - 1);
  std::memcpy(buf, text, n);
  return static_cast<int>(n);
}

std::string GridFormatInt(int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

std::string GridFormatDouble(double value) {
  // "%f" of the largest double needs 317 bytes.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", value);
  return GridClampText(buf);
}
