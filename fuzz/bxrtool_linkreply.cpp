// The online service's reply of a catalog's links: any bytes give links
// whose texts lie inside the reply and hold no line feed, and the link text
// built from them stays within its size and reads back to what fits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parts_links.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const auto links = krtool::ParseOnlineLinks(reply);
  for (const krtool::CatalogLink& l : links) {
    if (l.url.size() > size || l.title.size() > size) std::abort();
    if (l.url.find('\n') != std::string::npos || l.title.find('\n') != std::string::npos)
      std::abort();
  }
  int sent = 0;
  const std::string text = krtool::BuildOnlineLinks(links, 4096, &sent);
  if (text.size() + 1 > 4096 || sent < 0 || static_cast<size_t>(sent) > links.size()) std::abort();
  // URLs that begin with "URL=" or end in CR read back differently; the
  // count of links read back is still the count sent.
  if (krtool::ParseOnlineLinks(text).size() != static_cast<size_t>(sent)) std::abort();
  return 0;
}
