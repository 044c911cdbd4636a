// The parts text of the shared memory comes from another process: any bytes,
// parsed within their length (no terminator is given) into rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared_parts_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  KRCommPartsRowMap* map = krpartslist::RowMapNew();
  if (!map) return 0;
  const int rows = krpartslist::ParseSharedPartsText(map, text.data(), text.size());
  if (rows != krpartslist::RowMapCount(map)) __builtin_trap();
  krpartslist::RowMapDelete(map);
  return 0;
}
