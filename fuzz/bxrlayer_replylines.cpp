// Line replies of the online parts service: section lists, file attributes
// and maker information.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const auto names = krlayer::ParseSectionList(text, size);
  for (const auto& name : names)
    if (name.size() > 1023 || name.find('\0') != std::string::npos) std::abort();
  krlayer::LastIndexOf(names, "VIEW0");
  const krlayer::FileAttr attr = krlayer::ParseFileAttr(text, size);
  if (attr.attr.size() > 1023 || attr.size < 0) std::abort();
  krlayer::MakerInfo info;
  krlayer::ParseMakerInfo(text, size, &info);
  if (info.maker_name[sizeof info.maker_name - 1] != '\0' ||
      info.maker_id_list[sizeof info.maker_id_list - 1] != '\0')
    std::abort();
  return 0;
}
