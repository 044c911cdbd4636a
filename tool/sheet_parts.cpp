/*
 * Splits code page 932 texts into whole characters, where a lead byte is 0x81–0x9f or 0xe0–0xfc,
 * and builds the small pieces of the report from them: one-character rows of a downward label,
 * capped SUM argument lists, class positions, and file and sheet names made from titles.
 * Characters feeds both DownwardLabel and SafeSheetName, so a double-byte character is never split
 * between two rows or cut at the 31-character limit.
 */
#include "sheet_parts.h"

#include <cstring>
#include <vector>

#include "bxrlayer/window_utils.h"
#include "bxrbase/strings.h"
#include "tool_text.h"

namespace krtool {

namespace {

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }

// The characters of a code page 932 text, double-byte ones whole.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lead byte at the very end has no trail byte, so it is kept as a one-byte character instead
    // of reading past the text.
    if (LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      out.push_back(text.substr(i, 2));
      ++i;
    } else {
      out.push_back(text.substr(i, 1));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> DownwardLabel(const std::string& label) {
  // ー ― － ‐ and the half-width prolonged sound mark.
  static const char* const kDashes[] = {"\x81[", "\x81\x5c", "\x81|", "\x81]", "\xb0"};
  std::vector<std::string> rows;
  for (const std::string& ch : Characters(label)) {
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    // The single bytes 0xde and 0xdf join the row above; at the start of a label there is no row
    // yet, so they get a row of their own.
    if (ch.size() == 1 && (c == 0xde || c == 0xdf) && !rows.empty()) {
      rows.back() += ch;
      continue;
    }
    bool dash = false;
    // The comparison is by whole string, so the one-byte "\xb0" only matches a one-byte character,
    // never a trail byte.
    for (const char* d : kDashes) dash = dash || ch == d;
    rows.push_back(dash ? "|" : ch);
  }
  return rows;
}

void SumList::Add(char column, int row) {
  // Example: after 28 items the text is "SUM(D1,…,D28,"; its last comma becomes ")", and that
  // whole call is the first item of a new "SUM(", so items_ restarts at 1.
  if (items_ == 28) {
    std::string closed = text_;
    closed.back() = ')';
    text_ = "SUM(" + closed + ",";
    items_ = 1;
  }
  text_ += Format("%c%d,", column, row);
  ++items_;
}

std::string SumList::Formula() const {
  if (items_ == 0) return "";
  std::string closed = text_;
  // Replacing the trailing comma closes the call, e.g. a single Add('D', 5) gives "=SUM(D5)".
  closed.back() = ')';
  return "=" + closed;
}

void SumList::Clear() {
  text_ = "SUM(";
  items_ = 0;
}

char ClassPosition(int n) {
  // Values below 1 count as 1; 10 gives 'A', 35 gives 'Z', and anything above 35 also gives 'Z'.
  if (n < 1) n = 1;
  if (n <= 9) return static_cast<char>('0' + n);
  return n - 10 < 26 ? static_cast<char>('A' + n - 10) : 'Z';
}

std::string SafeFileName(const std::string& title) {
  // The name is edited in place in a null-terminated copy; reading back from data() stops at the
  // first null.
  std::vector<char> buf(title.begin(), title.end());
  buf.push_back('\0');
  bxrCheckFileName(buf.data());
  return buf.data();
}

std::string SafeSheetName(const std::string& title) {
  std::vector<std::string> kept;
  for (const std::string& ch : Characters(title)) {
    if (ch.size() == 1 && std::strchr(":\\/?*[]", ch[0])) continue;
    kept.push_back(ch);
  }
  while (!kept.empty() && kept.front() == "'") kept.erase(kept.begin());
  if (kept.size() > 31) kept.resize(31);
  while (!kept.empty() && kept.back() == "'") kept.pop_back();
  std::string name;
  for (const std::string& ch : kept) name += ch;
  return name;
}

}  // namespace krtool
