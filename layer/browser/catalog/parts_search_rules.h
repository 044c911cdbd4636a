// Rules of the parts search panel without the platform: the total and page
// size of a reply, the page combo's entries, the row range of the count
// text, the sort column and directions, and the settings kept in registry
// section SEARCHPARTS. Tested natively.
#pragma once

#include <string>
#include <vector>

#include "parts_search_reply.h"

namespace krbrowser {

inline constexpr int kDefaultSearchPageSize = 500;
// The page combo lists at most this many pages, whatever total a reply
// claims (5 000 000 hits at the service's page size of 500).
inline constexpr int kMaxSearchPages = 10000;

// The total of a reply: SUMCOUNT, or the number of rows when it is 0 or less.
int SearchReplyTotal(const PartsSearchReply& reply);
// Rows per page: 500 with a reply version, else the number of rows.
int SearchReplyPageSize(const PartsSearchReply& reply);
// Pages for a total: total / page size, one more for a remainder (a page
// size of 0 or less means 500), at most kMaxSearchPages.
int SearchPageCount(int total, int page_size);

// The first and last row numbers that the count text shows for a page
// (index from 0): page × page size, plus 1 when there are rows, and
// page × page size + rows.
struct SearchRowRange {
  int first = 0, last = 0;
  bool operator==(const SearchRowRange&) const = default;
};
SearchRowRange SearchRowsShown(int page_index, int page_size, int rows);

// The sort state: column 0 or 1 (others clamped) and each column's
// direction (1 ascending, anything else descending).
int ClampSortColumn(int column);
struct SearchSort {
  int column = 0;
  int directions[2] = {1, 2};
  // A click on a column header: that column (clamped) becomes the sort
  // column and its direction flips.
  void Click(int header);
  int Direction() const { return directions[column]; }
};

// Registry section SEARCHPARTS.
inline constexpr int kSearchHistorySize = 10;
struct PartsSearchSettings {
  std::string text;                  // SPC
  std::vector<std::string> history;  // SPC1 .. SPC10
  int mode = 0;                      // SMODE: 1, 2, anything else 0
  bool has_sort_id = false, has_sort_mode = false;
  int sort_id = 0;                   // SORTID
  int sort_mode = 0;                 // SORTMODE
};
// Reads the values; the history stops at the first missing or empty entry.
PartsSearchSettings LoadPartsSearchSettings();
// Writes SPC when the text is not empty, clears SPC1 .. SPC10 and writes the
// first ten history entries, then SMODE, SORTID and SORTMODE as "%d".
void SavePartsSearchSettings(const PartsSearchSettings& settings);

}  // namespace krbrowser
