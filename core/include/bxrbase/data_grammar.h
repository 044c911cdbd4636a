// The grammar of the parts data text (section BXRDATA of a data file): the
// markers of its blocks and the parsing of its comma fields and integers.
// Header-only, so that the core's reader and the editor's rewrite of the
// same text read it alike without a further export.
#pragma once

#include <climits>
#include <string_view>

namespace bxrtext {

// The text proper lies between these two lines.
inline constexpr const char kDataStart[] = "[DATA]";
inline constexpr const char kDataEnd[] = "[DATA_END]";

enum class DataBlock { None, Property, Var, Custom, Option, PartsSet, PartsData, ReferTab, AttentionMsg };

struct DataBlockMarker {
  DataBlock block;
  const char* start;
  const char* end;
};

// A line holding a start marker opens its block when none is open; a line
// holding the block's end marker closes it. Start markers are tested in this
// order.
inline constexpr DataBlockMarker kDataBlockMarkers[] = {
    {DataBlock::Property, "[PROPERTY]", "[PROPERTY_END]"},
    {DataBlock::Var, "[VAR]", "[VAR_END]"},
    {DataBlock::Custom, "[CUSTOM]", "[CUSTOM_END]"},
    {DataBlock::Option, "[OPTION]", "[OPTION_END]"},
    {DataBlock::PartsSet, "[PARTS_SET]", "[PARTS_SET_END]"},
    {DataBlock::PartsData, "[PARTS_DATA]", "[PARTS_DATA_END]"},
    {DataBlock::ReferTab, "[REFERDATAID_TAB]", "[REFERDATAID_TAB_END]"},
    {DataBlock::AttentionMsg, "[ATTENTIONMSG]", "[ATTENTIONMSG_END]"},
};

inline const char* DataBlockEnd(DataBlock b) {
  for (const auto& m : kDataBlockMarkers)
    if (m.block == b) return m.end;
  return "";
}

// Decimal integer with optional blanks and sign, ending at the first other
// character; saturates at the int32 limits; 0 for null or no digits.
inline int parse_int(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = (*p++ == '-');
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 2147483648LL) v = 2147483648LL;  // saturate; no overflow on long inputs
  }
  if (neg) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

// Field n (1-based) of the text split at sep; empty beyond the last. A lead
// byte (is_lead, the test of the caller's code page) with a byte after it is
// one character, whose second byte never splits a field.
template <class IsLead>
std::string_view field_of(std::string_view text, char sep, int n, IsLead&& is_lead) {
  size_t start = 0;
  int k = 1;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i + 1 < text.size() && is_lead(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    if (i == text.size() || text[i] == sep) {
      if (k == n) return text.substr(start, i - start);
      ++k;
      start = i + 1;
    }
  }
  return {};
}

}  // namespace bxrtext
