// CSV output and input of the parts list: a title line, then one record per
// row ("n" then seven quoted texts). Records and the line breaks inside a
// text are written as CR LF; the reader turns CR LF back into LF. Portable.
#pragma once

#include <string>

#include "parts_list.h"

namespace krpartslist {

// Longest logical CSV line the reader keeps.
constexpr size_t kCsvLineLimit = 4095;

// The bytes of a CSV file for `list`; titles[c] is the title of column c
// (ListColumn order; empty for a column the list lacks).
std::string FormatPartsListCsv(const PartsList& list, const std::string titles[kColumnCount]);

// Parses CSV bytes into `rows` (field 1 the row key, fields 2 to 8 the texts
// CPARTSCODE, HINNMEI, MAKERPARTSCODE, COUNT, MAKERNAME, ZUBAN, BIKOU). A
// model code that begins with `text_line_label` (letter case ignored; a
// blank label matches nothing) marks a text line. The title line is skipped.
// The number of records read. `step` runs after every kRowBatch records.
int ParsePartsListCsv(const std::string& bytes, const char* text_line_label,
                      KRCommPartsRowMap* rows, const RowBatchStep& step = {});

}  // namespace krpartslist
