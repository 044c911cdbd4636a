// A CSV file is outside input: any bytes are parsed within their length into
// rows, and every text read fits the logical line limit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kr_port.h"
#include "list_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kr_set_mbcp(932);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  KRCommPartsRowMap* rows = krpartslist::RowMapNew();
  if (!rows) return 0;
  krpartslist::ParsePartsListCsv(bytes, "(text)", rows);
  for (int i = 0; i < krpartslist::RowMapCount(rows); ++i) {
    const int key = krpartslist::RowMapKeyAt(rows, i);
    for (int field = 0; field < krpartslist::kPartsFieldCount; ++field)
      if (std::strlen(krpartslist::RowMapGetText(rows, key, field)) > krpartslist::kCsvLineLimit)
        __builtin_trap();
  }
  krpartslist::RowMapDelete(rows);
  return 0;
}
