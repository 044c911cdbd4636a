// The shared parts memory's text, read within its bounds.
#include "shared_parts_memory.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "shared_parts_text.h"

namespace krpartslist {

int ReadSharedPartsText(KRShareDataMapMem* reader, KRCommPartsRowMap* map, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // The buffer is cleared first, so it holds an empty NUL-terminated text even when an early
  // return follows.
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!reader || !reader->hMapMem) return 0;
  const char* view = static_cast<const char*>(
      MapViewOfFile(static_cast<HANDLE>(reader->hMapMem), FILE_MAP_READ, 0, 0, 0));
  if (!view) return 0;
  // The mapping was made by another process: its size is what the view holds.
  MEMORY_BASIC_INFORMATION info = {};
  // VirtualQuery gives the size of the region from the view's start, which bounds the read; a
  // failed query gives 0 and nothing is copied.
  size_t cap = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
  // One byte is kept back so that buf always ends in a NUL. Example: with size 1024 and a region
  // of 4096, cap becomes 1023.
  if (cap > static_cast<size_t>(size - 1)) cap = static_cast<size_t>(size - 1);
  const void* nul = std::memchr(view, 0, cap);
  // The length runs up to the first NUL within cap, or covers all of cap when no NUL is found.
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - view) : cap;
  std::memcpy(buf, view, len);
  // The view is released before parsing, because the parser reads only the copy in buf.
  UnmapViewOfFile(view);
  return ParseSharedPartsText(map, buf, len);
}

int ReadSharedPartsMemory(KRCommPartsRowMap* map) {
  if (!map) return 0;
  KRShareDataMapMem reader = {nullptr, nullptr};
  if (!KRShareDataMapMem_Open(&reader)) return 0;
  // The vector is zero-filled and is as large as the mapping's declared size.
  std::vector<char> text(kKRShareDataMapMemSize);
  const int rows = ReadSharedPartsText(&reader, map, text.data(), static_cast<int>(text.size()));
  KRShareDataMapMem_Close(&reader);
  return rows;
}

void ReadCommPart(CommPart* part) {
  // part must not be null; each getter is given its field's array size.
  part->maker_id = KR_CommPartsData_GetMakerID();
  KR_CommPartsData_GetMakerName(part->maker, sizeof part->maker);
  KR_CommPartsData_GetHinnmei(part->hinnmei, sizeof part->hinnmei);
  KR_CommPartsData_GetPartsName(part->model, sizeof part->model);
  KR_CommPartsData_GetPartsID(part->parts_id, sizeof part->parts_id);
  KR_CommPartsData_GetMakerInfoLink(part->link, sizeof part->link);
  KR_CommPartsData_GetPartsOptionData(part->option, sizeof part->option);
}

}  // namespace krpartslist
