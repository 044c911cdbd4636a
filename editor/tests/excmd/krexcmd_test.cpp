// An extension command library for the drawing program edit window's tests.
// It appends one line per call to the file named by KREXCMD_LOG, with the
// call's arguments, and answers event n with the number in KREXCMD_ANSWER_n
// (0 when unset); event 3 writes KREXCMD_COLOR into the colour when set.
// Its initialisation offers command 301 in the grid's command list.
#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "bxrgrid/bxrgrid.h"
#include "bxrbase/program_records.h"

namespace {

int env_int(const char* name, int fallback) {
  char buf[64] = {};
  if (!GetEnvironmentVariableA(name, buf, sizeof buf)) return fallback;
  return std::atoi(buf);
}

void log_line(const char* text) {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("KREXCMD_LOG", path, sizeof path)) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
  }
}

unsigned long long address(const void* p) { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" __declspec(dllexport) int KRExCmd_Init(HWND grid) {
  char line[128];
  std::snprintf(line, sizeof line, "init %llx", address(grid));
  log_line(line);
  bxrAddCommandData(grid, "301:TestCmd");
  return 7;
}

extern "C" __declspec(dllexport) int KRExCmd_Event(HWND grid, int code, unsigned int index,
                                                    INT_PTR value, void* pointer) {
  (void)grid;
  char what[64];
  switch (code) {
    case 1:
    case 2: {
      const auto* cmd = reinterpret_cast<const PrgCmd*>(value);
      std::snprintf(what, sizeof what, "cmd%d", cmd ? cmd->type : -1);
      break;
    }
    case 3: {
      int* colour = reinterpret_cast<int*>(value);
      std::snprintf(what, sizeof what, "colour%d", colour ? *colour : -99);
      if (colour) *colour = env_int("KREXCMD_COLOR", *colour);
      break;
    }
    default:
      std::snprintf(what, sizeof what, "%llx", static_cast<unsigned long long>(value));
      break;
  }
  char line[256];
  std::snprintf(line, sizeof line, "event %d %u %s %llx", code, index, what, address(pointer));
  log_line(line);
  char name[32];
  std::snprintf(name, sizeof name, "KREXCMD_ANSWER_%d", code);
  return env_int(name, 0);
}
