// The reply files of the online parts search and catalog search, read
// without the platform: the parts search reply in its tagged form
// ("BXRSP001" and elements) or its record form (a column count and typed
// records), and the catalog search reply (titles with their catalog IDs).
// Both files end with the online success marker "bxrikrok"; every length
// read from them is bounded by what is left before the marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krbrowser {

inline constexpr char kSearchReplyMarker[] = "bxrikrok";  // last 8 bytes of a reply file
inline constexpr char kTaggedReplyLead[] = "BXRSP001";    // first 8 bytes of the tagged form
inline constexpr int kSearchTextSize = 1024;  // parts ID, URL and texts: 1023 bytes and the end
inline constexpr int kMaxRecordColumns = 101;  // columns a record-form reply may insert

// One column of the result list: its title and the count its width is taken
// from (width = the list's client width / divisor; 0 before any count).
struct SearchColumn {
  std::string title;
  int divisor = 0;
  bool operator==(const SearchColumn&) const = default;
};

// One row: its number (the row counter when it was made), parts-ID string
// and URL attribute (at most 1023 bytes each), and the texts of its cells
// from the first on (a cell never set is empty).
struct SearchRow {
  int number = 0;
  std::string parts_id;
  std::string url;
  std::vector<std::string> cells;
  bool operator==(const SearchRow&) const = default;
};

struct PartsSearchReply {
  bool tagged = false;
  int verno = 0;     // VERNO, 0 in the record form
  int sumcount = 0;  // SUMCOUNT, 0 in the record form
  std::vector<std::string> messages;  // non-blank SEARCHMSG texts in order
  std::vector<SearchColumn> columns;
  std::vector<SearchRow> rows;
};

// Reads a parts search reply file. False, with `out` empty, when the path is
// null or blank, the file cannot be opened or does not end with the marker.
bool ReadPartsSearchReply(const char* path, PartsSearchReply* out);

struct CatSearchEntry {
  std::string title;
  int32_t cat_id = 0;
  bool operator==(const CatSearchEntry&) const = default;
};

// Reads a catalog search reply file: a 32-bit value that is skipped, then
// records of a 32-bit length L, L title bytes and a 32-bit catalog ID (a
// record with L of 0 or less is only its length). False, with `out` empty,
// as for the parts search reply.
bool ReadCatSearchReply(const char* path, std::vector<CatSearchEntry>* out);

}  // namespace krbrowser
