// A list file is outside input: any bytes are parsed within their length
// into head values, widths and rows, which then load into a list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kr_port.h"
#include "list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kr_set_mbcp(932);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  krpartslist::ListFileContent content;
  if (krpartslist::ParsePartsListFile(bytes, &content) != krpartslist::kListFileOk) return 0;
  for (const auto& [key, width] : content.widths)
    if (width <= 0 || key.size() > krpartslist::kListLineLimit) __builtin_trap();
  krpartslist::PartsList list;
  krpartslist::AddRowsFromTexts(&list, content.text, content.rows);
  if (list.RowCount() != static_cast<int>(content.rows.size())) __builtin_trap();
  return 0;
}
