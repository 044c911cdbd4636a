// The maker titles of "krmif.ini" that the maker list run reads back to
// write a maker list file per ID: any bytes give settings whose lists hold a
// comma and whose IDs are the list's non-empty pieces, and the section
// written again from them reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maker_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto settings = krtool::ReadMakerSettings(text);
  std::string again = "[SETTING]\r\n";
  for (const krtool::MakerSetting& m : settings) {
    if (m.list.find(',') == std::string::npos) std::abort();
    if (m.title.find_first_of("=\n") != std::string::npos || m.list.find('\n') != std::string::npos)
      std::abort();
    if (m.ids.size() > m.list.size()) std::abort();
    again += m.title + "=" + m.list + "\r\n";
  }
  again += "[CLASSID]\r\n";
  const auto reread = krtool::ReadMakerSettings(again);
  if (reread.size() != settings.size()) std::abort();
  for (size_t i = 0; i < settings.size(); ++i)
    if (reread[i].title != settings[i].title || reread[i].list != settings[i].list ||
        reread[i].ids != settings[i].ids)
      std::abort();
  return 0;
}
