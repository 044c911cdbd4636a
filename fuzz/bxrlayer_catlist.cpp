// Catalog lists from the online parts service: the transfer buffer loaded
// into a list, then the title lookup and the maker walk over its parent
// positions (which may form cycles).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  int position = 0;
  std::memcpy(&position, data, 4);
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  BxrSetMemToCatInfoBuf(&list, reinterpret_cast<const char*>(data + 4), static_cast<int>(size - 4));
  char title[BXRCAT_TITLE_SIZE];
  if (bxrCatInfoList_GetMakerTitle(&list, position, title, sizeof title) > 179) std::abort();
  krlayer::CatIDByTitle(list, "ACME", 0);
  BxrCatInfoList_Free(&list);
  return 0;
}
