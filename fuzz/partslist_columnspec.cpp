// Row ranges and column references come from the settings file, which
// the user may edit: both are parsed whatever they hold. The first byte picks
// the sheet row the reference is read at.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xls_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const auto& range : krpartslist::ParseRowRanges(text.c_str()))
    if (range.first > range.last) __builtin_trap();
  size_t names = 0;
  const std::string value = krpartslist::ReadColumnSpecValueWith(
      [&](const std::string& address) {
        ++names;
        return address;
      },
      text.c_str(), static_cast<int>(data[0]) - 8);
  if (names == 0 && !value.empty()) __builtin_trap();
  return 0;
}
