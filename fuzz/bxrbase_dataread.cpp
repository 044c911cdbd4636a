// Fuzz target: the parts data reader over the plain text form of a data
// file (downloaded data files reach the reader as they come).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bxrdata_internal.h"

namespace {

std::string temp_path() {
  return "/tmp/bxrbase_dataread_" + std::to_string(getpid()) + ".txt";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = temp_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  // A file below 208 bytes is neither container nor plain text: pad it.
  for (size_t n = size; n < 208; ++n) std::fputc('\n', f);
  std::fclose(f);

  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  if (bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 5)) {
    bxrdata* d = &db.data;
    char start[1024], end[1024], buf[1024];
    for (int r = -1; r <= d->rowCount && r < 64; ++r) {
      bxrgetPartsName(d, r);
      bxrGetSectionNamePair(&db, "", r, 0, start, end);
      bxrGet3DSectionName(&db, nullptr, r, buf, "x");
      bxrCurrentDrawView(&db, 1, r, 0);
      for (int v = -1; v <= d->varCount && v < 64; ++v) {
        bxrGetOriginalDataValue(d, v, r);
        bxrGetCustomQuestionDataValue(&db, v, r, 0);
        bxrGetQuestionDataValue(d, v, 0);
      }
    }
    bxrMergeChildVariables(&db);
  }
  bxrcurrentdbfree(&db);
  return 0;
}
