// In-house code formats, the next free code and the numbering of all rows.
#include "inhouse_code.h"

#include <cstring>

#include "parts_list.h"

namespace krpartslist {

InHouseCodePattern InHouseCodeToFormat(const char* format) {
  InHouseCodePattern pattern;
  if (!format || !*format) return pattern;
  pattern.empty = false;
  const char* run = std::strchr(format, '?');
  if (!run) {
    pattern.prefix = format;
    return pattern;
  }
  pattern.numbered = true;
  pattern.prefix.assign(format, run);
  const char* end = run;
  while (*end == '?') ++end;
  pattern.digits = static_cast<int>(end - run);
  pattern.suffix = end;
  return pattern;
}

std::string FormatInHouseCode(const InHouseCodePattern& pattern, int number) {
  if (pattern.empty) return {};
  if (!pattern.numbered) return pattern.prefix;
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < pattern.digits)
    digits.insert(0, static_cast<size_t>(pattern.digits) - digits.size(), '0');
  return pattern.prefix + digits + pattern.suffix;
}

std::string CurrentCodeFormat(PartsList* list) {
  if (!list) return {};
  const std::string& own = list->Head().code_format;
  if (!IsBlankText(own.c_str())) return own;
  return list->settings_code_format;
}

std::string NextFreeInHouseCode(PartsList* list) {
  const std::string format = CurrentCodeFormat(list);
  if (IsBlankText(format.c_str())) return {};
  const InHouseCodePattern pattern = InHouseCodeToFormat(format.c_str());
  // Without the code column, with no rows or without a running number, the code for 1 is returned
  // unchecked, so a format with no "?" always gives its prefix even when a row already uses it.
  if (!list->HasColumn(kColCPartsCode) || list->RowCount() == 0 || !pattern.numbered)
    return FormatInHouseCode(pattern, 1);
  // Distinct numbers give distinct codes, so one of the first rows+1 is free.
  for (int n = 1; n <= list->RowCount() + 1; ++n) {
    const std::string code = FormatInHouseCode(pattern, n);
    bool used = false;
    for (int row = 0; row < list->RowCount() && !used; ++row)
      used = code == list->Cell(row, kColCPartsCode);
    if (!used) return code;
  }
  return {};
}

void NumberAllRows(PartsList* list, const char* format) {
  if (!list) return;
  list->Head().code_format = format ? format : "";
  list->MarkModified();
  if (!list->HasColumn(kColCPartsCode)) return;
  const InHouseCodePattern pattern = InHouseCodeToFormat(format);
  for (int row = 0; row < list->RowCount(); ++row)
    list->SetCell(row, kColCPartsCode, FormatInHouseCode(pattern, row + 1).c_str());
}

}  // namespace krpartslist
