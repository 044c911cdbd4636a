// The named shared memory of parts text lines (the publisher object; the
// CAD plug-ins compile it in too).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "shared_parts.h"
#include "shared_rows_internal.h"

namespace {

// The first mapping this process creates stays open until the process ends,
// so that readers in other processes find the last published text after the
// publisher object is gone.
HANDLE g_keep_alive = nullptr;

void keep_alive(HANDLE mapping) {
  if (g_keep_alive || !mapping) return;
  HANDLE copy = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), mapping, GetCurrentProcess(), &copy, 0, FALSE,
                      DUPLICATE_SAME_ACCESS))
    g_keep_alive = copy;
}

// A whole view of the mapping, and how many bytes of it belong to the text:
// the mapping may have been made by another process, with another size.
struct View {
  char* mem = nullptr;
  size_t cap = 0;
  explicit View(HANDLE mapping) {
    if (!mapping) return;
    mem = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!mem) return;
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(mem, &info, sizeof info) == 0) {
      UnmapViewOfFile(mem);
      mem = nullptr;
      return;
    }
    cap = std::min<size_t>(info.RegionSize, kKRShareDataMapMemSize);
  }
  ~View() {
    if (mem) UnmapViewOfFile(mem);
  }
  View(const View&) = delete;
  View& operator=(const View&) = delete;
};

void close_handle(KRShareDataMapMem* publisher) {
  if (publisher->hMapMem) CloseHandle(static_cast<HANDLE>(publisher->hMapMem));
  publisher->hMapMem = nullptr;
}

}  // namespace

extern "C" {

void* KRShareDataMapMem_Create(KRShareDataMapMem* publisher, int size) {
  if (!publisher) return nullptr;
  close_handle(publisher);
  if (size <= 0) return nullptr;
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT,
                                      0, static_cast<DWORD>(size), KR_SHAREDATA_MAPMEM);
  if (!mapping) return nullptr;
  View view(mapping);
  if (!view.mem) {
    CloseHandle(mapping);
    return nullptr;
  }
  view.mem[0] = 0;
  keep_alive(mapping);
  publisher->hMapMem = mapping;
  return mapping;
}

int KRShareDataMapMem_WriteParts(KRShareDataMapMem* publisher, const char* maker_id,
                                 const char* maker_name, const char* parts_name,
                                 const char* hinnmei, const char* link, const char* partsid,
                                 const char* option, const char* code8) {
  const char* const texts[8] = {maker_id, maker_name, parts_name, hinnmei,
                                link,     partsid,    option,     code8};
  for (const char* t : texts)
    if (!t) return 0;
  // Without a mapping nothing can be handed on: that is a failure.
  if (!publisher || !publisher->hMapMem) return 0;
  static char line[kKRPartsLineSize];
  if (!krlayer::FormatPartsLine(texts, line, sizeof line)) return 0;
  View view(static_cast<HANDLE>(publisher->hMapMem));
  if (!view.mem) return 0;
  return krlayer::AppendPartsLine(view.mem, view.cap, line) ? 1 : 0;
}

void* KRShareDataMapMem_Open(KRShareDataMapMem* publisher) {
  if (!publisher) return nullptr;
  close_handle(publisher);
  publisher->hMapMem = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, KR_SHAREDATA_MAPMEM);
  return publisher->hMapMem;
}

int KRShareDataMapMem_Close(KRShareDataMapMem* publisher) {
  if (!publisher) return 0;
  close_handle(publisher);
  return 1;
}

int KRShareDataMapMem_Destroy(KRShareDataMapMem* publisher) {
  if (!publisher) return 0;
  krlayer::DestroyRowMap(publisher->pRowMap);
  publisher->pRowMap = nullptr;
  close_handle(publisher);
  return 1;
}

}  // extern "C"
