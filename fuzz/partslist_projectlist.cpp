// The project list comes from the online service: any bytes; every row's
// texts stay within 1023 bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const krpartslist::ProjectListReader r =
      krpartslist::ParseProjectList(text.c_str(), static_cast<int>(text.size()));
  for (const auto& row : r.rows) {
    if (row.title.size() > 1023 || row.number.size() > 1023 || row.status_text.size() > 1023)
      __builtin_trap();
    if (krpartslist::ProjectChoiceValue(row).size() > 1026) __builtin_trap();
  }
  return 0;
}
