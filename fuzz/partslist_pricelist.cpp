// The price information list comes from the online service: any bytes; the
// count names complete entries and one more entry is always there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const krpartslist::PriceInfoList l =
      krpartslist::ParsePriceInfoList("1", text.c_str(), static_cast<int>(text.size()));
  if (l.count < 0 || l.entries.size() != static_cast<size_t>(l.count) + 1) __builtin_trap();
  for (const auto& e : l.entries)
    if (e.code.size() > 1023 || e.price.size() > 1023 || e.unit_price.size() > 1023 ||
        e.delivery_date.size() > 1023)
      __builtin_trap();
  return 0;
}
