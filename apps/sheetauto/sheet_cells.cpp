// Cell value texts, address splitting and the version's file-type filter.
#include "sheet_cells.h"

#include <cstdio>
#include <cstring>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"

namespace krpartslist {

std::string CellValueText(const CellValue& value, bool whole_numbers) {
  char text[64];
  switch (value.kind) {
    case CellValue::kInteger:
      std::snprintf(text, sizeof text, "%d", static_cast<int>(value.integer));
      return text;
    case CellValue::kFloating:
      if (whole_numbers) {
        // Truncated toward zero; values past the int range are held at its ends.
        const double v = value.floating;
        // n starts at 0, so a NaN fails the v == v test and prints "0"; for example 3.9 gives "3"
        // and -3.9 gives "-3".
        int n = 0;
        if (v >= 2147483647.0)
          n = 2147483647;
        else if (v <= -2147483648.0)
          n = -2147483647 - 1;
        else if (v == v)
          n = static_cast<int>(v);
        std::snprintf(text, sizeof text, "%d", n);
        return text;
      } else {
        // "%f" of a huge value is long: the buffer is sized for the largest double.
        char big[400];
        std::snprintf(big, sizeof big, "%f", value.floating);
        return big;
      }
    case CellValue::kText:
      return value.text;
    case CellValue::kOther:
      break;
  }
  return "";
}

// Everything up to the first '$' is dropped and the rest is split at the next '$'; for example
// "$B$3" leaves "B$3", which gives column "B" and row 3, while "B3" has no '$' and gives column
// "B3" and row 0.
bool SplitCellAddress(const std::string& text, std::string* column, int* row) {
  column->clear();
  *row = 0;
  if (text.empty()) return false;
  const size_t first = text.find('$');
  const std::string rest = first == std::string::npos ? text : text.substr(first + 1);
  const size_t second = rest.find('$');
  if (second == std::string::npos) {
    *column = rest;
    return true;
  }
  *column = rest.substr(0, second);
  *row = bxratoi(rest.c_str() + second + 1);
  return true;
}

bool SplitRangeAddress(const std::string& text, std::string* first_column,
                       std::string* second_column, int* first_row, int* second_row) {
  const size_t colon = text.find(':');
  const std::string a = colon == std::string::npos ? text : text.substr(0, colon);
  const std::string b = colon == std::string::npos ? text : text.substr(colon + 1);
  // Only the first half decides the result; the second half's result is dropped, but its column
  // and row are still written.
  const bool ok = SplitCellAddress(a, first_column, first_row);
  SplitCellAddress(b, second_column, second_row);
  return ok;
}

const char* FileTypeFilterForVersion(const char* version) {
  if (!version) return "xls,xlsx";
  // A version whose number reads as 12 or more gets the four-type list, and any lower number gets
  // "xls" alone.
  return bxratoi(version) >= 12 ? "xls,xlsx,xlsm,xlsb" : "xls";
}

}  // namespace krpartslist
