// Fuzz target: what the spreadsheet hands back to the placement program, cell
// values (any integer, any double, any text) and cell and range addresses,
// and its version text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sheet_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  krpartslist::CellValue value;
  value.kind = static_cast<krpartslist::CellValue::Kind>(data[0] % 4);
  std::memcpy(&value.integer, data + 1, sizeof value.integer);
  std::memcpy(&value.floating, data + 1, sizeof value.floating);
  const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
  value.text = text;
  krpartslist::CellValueText(value, (data[0] & 4) != 0);
  std::string a, b;
  int r1 = 0, r2 = 0;
  krpartslist::SplitCellAddress(text, &a, &r1);
  krpartslist::SplitRangeAddress(text, &a, &b, &r1, &r2);
  krpartslist::FileTypeFilterForVersion(text.c_str());
  return 0;
}
