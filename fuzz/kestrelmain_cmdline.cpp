// Fuzz target: the standalone program's command line (any bytes up to the
// first zero), as a browser's link or a desktop shortcut hands it over:
// every value stays within its 1023 bytes, and a shortcut's link name is a
// plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bxrbase/strings.h"
#include "command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bxrbase_setmbcp(data[0] & 1 ? 936 : 932);
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  const krmain::StartRequest r = krmain::ParseCommandLine(line.c_str());
  const size_t most = krmain::kTextSize - 1;
  if (r.partsid.size() > most || r.search.size() > most || r.maker_list.size() > most) std::abort();
  if (r.link_name.find_first_of("\\/:") != std::string::npos) std::abort();
  return 0;
}
