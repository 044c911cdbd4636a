// Paging, sorting and the stored settings of the parts search panel.
#include "parts_search_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "bxrbase/strings.h"
#include "catalog_dialog_rules.h"
#include "layer_settings.h"

namespace krbrowser {
namespace {

// Every stored value of the search panel lives in this one section: read_text, write_int and
// SavePartsSearchSettings all write or read under it.
constexpr const char* kSection = "SEARCHPARTS";

// Saturates a 64-bit value at the int limits instead of wrapping; for example, page 9 999 999 ×
// 500 = 4 999 999 500 becomes 2 147 483 647.
int clamp_int(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// A stored string; false when it is missing or empty.
bool read_text(const char* name, std::string* out) {
  char buf[kSearchTextSize] = {};
  // A result of 0 or less, or an empty first byte, counts as missing, so a stored empty string
  // reads as absent and leaves `out` as it was.
  if (bxrReadSettingofStr(kSection, name, buf, sizeof buf) <= 0 || buf[0] == '\0') return false;
  *out = buf;
  return true;
}

void write_int(const char* name, int value) {
  // An int in "%d" takes at most 11 characters and the terminator, so 16 bytes always hold it.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  bxrWriteSettingofStr(kSection, name, text);
}

// Keys SPC1 to SPC10 for n = 1 to 10; the plain SPC key holds the current text.
std::string history_name(int n) { return "SPC" + std::to_string(n); }

}  // namespace

int SearchReplyTotal(const PartsSearchReply& reply) {
  // The record form never sets sumcount, so it always falls back to the row count.
  return reply.sumcount > 0 ? reply.sumcount : static_cast<int>(reply.rows.size());
}

int SearchReplyPageSize(const PartsSearchReply& reply) {
  // A reply without a version (the record form) shows all of its rows as one page.
  return reply.verno != 0 ? kDefaultSearchPageSize : static_cast<int>(reply.rows.size());
}

int SearchPageCount(int total, int page_size) {
  // Replaced before the division below, so a page size of 0 cannot divide by zero.
  if (page_size <= 0) page_size = kDefaultSearchPageSize;
  if (total <= 0) return 0;
  // Example: total 1001 and page size 500 give 2 full pages plus 1 for the remainder, so 3.
  const int pages = total / page_size + (total % page_size != 0 ? 1 : 0);
  return std::min(pages, kMaxSearchPages);
}

SearchRowRange SearchRowsShown(int page_index, int page_size, int rows) {
  // The product is formed in 64 bits so it cannot overflow before clamp_int; page 2, size 500, 37
  // rows gives {1001, 1037}, and 0 rows gives {1000, 1000}.
  const int64_t start = static_cast<int64_t>(page_index) * page_size;
  return {clamp_int(start + (rows > 0 ? 1 : 0)), clamp_int(start + rows)};
}

// Keeps Click's index inside the two-element directions array.
int ClampSortColumn(int column) { return column < 0 ? 0 : column > 1 ? 1 : column; }

void SearchSort::Click(int header) {
  column = ClampSortColumn(header);
  // Only the clicked column's direction changes; the other column keeps its own.
  directions[column] = FlipSortDirection(directions[column]);
}

PartsSearchSettings LoadPartsSearchSettings() {
  PartsSearchSettings s;
  read_text("SPC", &s.text);
  for (int n = 1; n <= kSearchHistorySize; ++n) {
    std::string entry;
    // With SPC1 and SPC2 set but SPC3 missing, SPC4 and later are not read even when stored.
    if (!read_text(history_name(n).c_str(), &entry)) break;
    s.history.push_back(entry);
  }
  std::string value;
  if (read_text("SMODE", &value)) s.mode = bxratoi(value.c_str());
  // A missing SMODE leaves 0, and any stored value other than 1 or 2 also becomes 0.
  if (s.mode != 1 && s.mode != 2) s.mode = 0;
  // The flags tell a stored 0 from an absent value; the value stays 0 when absent.
  if ((s.has_sort_id = read_text("SORTID", &value))) s.sort_id = bxratoi(value.c_str());
  if ((s.has_sort_mode = read_text("SORTMODE", &value))) s.sort_mode = bxratoi(value.c_str());
  return s;
}

void SavePartsSearchSettings(const PartsSearchSettings& s) {
  // An empty text leaves the stored SPC untouched rather than clearing it.
  if (!s.text.empty()) bxrWriteSettingofStr(kSection, "SPC", s.text.c_str());
  for (int n = 1; n <= kSearchHistorySize; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    // Slots past the history's size get "", so Load stops there and older entries are dropped;
    // entries beyond ten are never written.
    bxrWriteSettingofStr(kSection, history_name(n).c_str(),
                         i < s.history.size() ? s.history[i].c_str() : "");
  }
  write_int("SMODE", s.mode);
  // Written even when has_sort_id is false, so the next Load reports it as present.
  write_int("SORTID", s.sort_id);
  write_int("SORTMODE", s.sort_mode);
}

}  // namespace krbrowser
