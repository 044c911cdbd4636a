// Parts text lines of the shared memory: formatting one line and appending it
// to the text that the shared memory holds, and the parts row record.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared_parts.h"
#include "shared_rows_internal.h"

namespace krlayer {

bool FormatPartsLine(const char* const texts[8], char* line, size_t cap) {
  if (!line || cap == 0) return false;
  std::memset(line, 0, cap);
  for (int i = 0; i < 8; ++i)
    if (!texts[i]) return false;
  // Codes in the order 1, 2, 4, 3, 5, 6, 7, 8; the texts come as maker ID,
  // maker name, model name, item names, catalog link, parts ID, option data
  // and the code-8 text.
  const int n = std::snprintf(line, cap, "%d:%s;%d:%s;%d:%s;%d:%s;%d:%s;%d:%s;%d:%s;%d:%s\n", 1,
                              texts[0], 2, texts[1], 4, texts[3], 3, texts[2], 5, texts[5], 6,
                              texts[6], 7, texts[4], 8, texts[7]);
  if (n < 0 || static_cast<size_t>(n) >= cap) {
    std::memset(line, 0, cap);
    return false;
  }
  return true;
}

bool AppendPartsLine(char* mem, size_t cap, const char* line) {
  if (!mem || cap == 0 || !line) return false;
  const void* nul = std::memchr(mem, 0, cap);
  const size_t used = nul ? static_cast<size_t>(static_cast<const char*>(nul) - mem) : 0;
  const size_t len = std::strlen(line);
  if (len >= cap - used) return false;
  std::memcpy(mem + used, line, len);
  mem[used + len] = 0;
  return true;
}

void DestroyRowMap(KRCommPartsRowMap* map) {
  if (!map) return;
  for (auto& entry : map->rows) KRCommPartsRow_Destroy(&entry.second);
  delete map;
}

}  // namespace krlayer

extern "C" {

int KRCommPartsRow_Clear(KRCommPartsRow* row) {
  if (!row) return 0;
  for (char*& text : row->texts) {
    std::free(text);
    text = nullptr;
  }
  row->flag = 0;
  return 1;
}

int KRCommPartsRow_Destroy(KRCommPartsRow* row) { return KRCommPartsRow_Clear(row); }

}  // extern "C"
