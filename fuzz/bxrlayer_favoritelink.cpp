// Fuzz target: a favourite link file (.ulk) with any bytes: the values the
// favourites pane reads from it, and its parts ID held against the current
// part's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "explorer_rules.h"
#include "fuzz_profile.h"
#include "user_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  krfuzz::use_profile(data, size);
  const std::string link = "C:\\u\\fav\\A.ulk";
  for (const char* key : {"PARTSFOLDERNAME", "PARTSNAME"}) krbrowser::FavoriteLinkValue(link, key);
  const std::string id = krbrowser::FavoriteLinkValue(link, "PARTSID");
  krbrowser::FavoriteLinkIsOther(id, "CATID=4\tDTID=3\tM8x30\t");
  return 0;
}
