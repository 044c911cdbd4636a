// The maker code list "makercodelist.csv" that catalog authors put beside the
// maker lists: any bytes give tokens without separators, names no longer than
// a reader line, and the same list when read again from its own re-written
// form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maker_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto codes = krtool::ParseMakerCodeList(bytes);
  std::string again;
  bool short_names = true;
  for (const krtool::MakerCode& m : codes) {
    if (m.name.empty() || m.name.size() > 1023) std::abort();
    if (m.name.find_first_of(" ,\t\n") != std::string::npos) std::abort();
    short_names = short_names && m.name.size() < 1000;
    again += m.name + "," + std::to_string(m.code) + "\r\n";
  }
  // A long name and its code no longer share one reader line.
  if (!short_names) return 0;
  const auto reread = krtool::ParseMakerCodeList(again);
  if (reread.size() != codes.size()) std::abort();
  for (size_t i = 0; i < codes.size(); ++i)
    if (reread[i].name != codes[i].name) std::abort();
  return 0;
}
