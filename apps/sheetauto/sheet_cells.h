// Portable pieces of the spreadsheet automation: the text of a read cell
// value, the splitting of cell and range addresses as the spreadsheet writes
// them ("$B$3", "$B:$D"), and the file-type filter that follows from the
// spreadsheet's version.
#pragma once

#include <cstdint>
#include <string>

namespace krpartslist {

// A cell value as the automation interface returns it, reduced to what the
// conversion tells apart.
struct CellValue {
  enum Kind { kOther, kInteger, kFloating, kText };
  Kind kind = kOther;  // empty, date, currency, error and the rest
  int64_t integer = 0;
  double floating = 0;
  std::string text;  // multibyte, current code page
};

// The text of a cell value: integers with "%d", floating values truncated
// toward zero with "%d" when whole numbers are asked for, else with "%f";
// texts as they are; every other kind gives "".
std::string CellValueText(const CellValue& value, bool whole_numbers);

// Splits "$B$3" into column "B" and row 3; "$B" (a whole column) gives row 0.
// False for an empty text (column and row are then cleared).
bool SplitCellAddress(const std::string& text, std::string* column, int* row);
// Splits "$B$3:$D$7" at the first ":" (without one both halves are the whole
// text) and each half with SplitCellAddress.
bool SplitRangeAddress(const std::string& text, std::string* first_column,
                       std::string* second_column, int* first_row, int* second_row);

// The file-type list for the spreadsheet's version text: "xls,xlsx,xlsm,xlsb"
// from version 12 on, "xls" before it and for an empty version; null
// version (no wrapper could be made) gives "xls,xlsx".
const char* FileTypeFilterForVersion(const char* version);

}  // namespace krpartslist
