// Reading the parts text of the named shared memory KR_SHAREDATA_MAPMEM into a
// row map (Windows).
#pragma once

#include "bxrlayer/shared.h"

namespace krpartslist {

// Copies the text of the mapping the reader holds open into `buf` (`size`
// bytes, cleared first; the text ends at its first NUL, at the mapping's end
// or at size - 1 bytes) and parses it into `map`. The number of rows; 0
// without an open mapping or a view.
int ReadSharedPartsText(KRShareDataMapMem* reader, KRCommPartsRowMap* map, char* buf, int size);

// Opens KR_SHAREDATA_MAPMEM, reads its parts into `map` through a buffer of
// the mapping's size and closes it again. The number of rows; 0 without the
// mapping.
int ReadSharedPartsMemory(KRCommPartsRowMap* map);

// The part waiting in the shared record KR_CommPartsData, as the programs
// that take it read it (option data at most 3071 bytes).
struct CommPart {
  int maker_id = 0;
  char maker[kKRCommTextSize] = {};
  char hinnmei[kKRCommTextSize] = {};
  char model[kKRCommTextSize] = {};
  char parts_id[kKRCommTextSize] = {};
  char link[kKRCommTextSize] = {};
  char option[kKRCommOptionSize] = {};
};
void ReadCommPart(CommPart* part);

}  // namespace krpartslist
