// Catalog transfer buffers arrive from the online service and maker filter
// files from disk: parse any bytes as either. The first byte picks the code
// page and whether the rest is a transfer buffer or a .mif file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bxrbase/strings.h"
#include "fuzz_files.h"
#include "bxrbase/catalog_records.h"
#include "catalog/catdb_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int pages[] = {0, 932, 936};
  bxrbase_setmbcp(pages[data[0] % 3]);
  const bool mif = (data[0] & 0x80) != 0;
  ++data;
  --size;
  if (!mif) {
    BxrCatInfoList list;
    BxrCatInfoList_Init(&list);
    int n = BxrSetMemToCatInfoBuf(&list, reinterpret_cast<const char*>(data),
                                  static_cast<int>(size));
    if (n != list.count && n != 0) __builtin_trap();
    for (int i = 0; i < list.count; ++i) {
      if (list.info[i].TITLE[BXRCAT_TITLE_SIZE - 1] != 0) __builtin_trap();
    }
    BxrCatInfoList_Free(&list);
    return 0;
  }
  static const std::string path = krfuzz::scratch("filter.mif");
  if (!krfuzz::put(path, data, size)) return 0;
  BxrMakerFilter filter;
  bxrMakerFilterReadFile(path.c_str(), &filter);
  if (filter.makers.size() > 1023 || filter.classes.size() > 1023) __builtin_trap();
  for (int id : {0, 1, 5, 7, -1, 2147483647}) {
    bxrMakerAllowed(id, path.c_str());
    bxrMakerFilterClassTest(id, filter);
    bxrMakerFilterMakerTest(id, filter);
  }
  bxrFirstShownMaker(path.c_str());
  return 0;
}
