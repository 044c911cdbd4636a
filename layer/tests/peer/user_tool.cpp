// A library of a user menu command: RunTool writes the window handle it was
// called with into "tool_marker.txt" beside the library and returns 7.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" __declspec(dllexport) int __cdecl RunTool(HWND window) {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RunTool), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  char* slash = std::strrchr(path, '\\');
  if (!slash || static_cast<size_t>(slash - path) + 20 >= sizeof path) return -1;
  std::strcpy(slash + 1, "tool_marker.txt");
  FILE* f = std::fopen(path, "w");
  if (!f) return -1;
  std::fprintf(f, "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  std::fclose(f);
  return 7;
}
