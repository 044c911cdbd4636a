// Stand-in of the CAD output library krcad.dll for the tests of its run-time
// binding. It exports the six entry points that the real library has, writes
// one line per call into the file named by KR_FAKECAD_LOG ("name window" and,
// for the reset, the flag and CAD type ID), and returns a number of its own
// per entry point so that a test sees the result come back unchanged.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

void record(const char* name, HWND window, const char* more) {
  char path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("KR_FAKECAD_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  FILE* f = std::fopen(path, "ab");
  if (!f) return;
  std::fprintf(f, "%s %llu%s\n", name,
               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), more);
  std::fclose(f);
}

}  // namespace

extern "C" {

int bxrSetEleToCadDB(HWND owner) {
  record("bxrSetEleToCadDB", owner, "");
  return 101;
}

int KRCADOutSetting(HWND owner) {
  record("KRCADOutSetting", owner, "");
  return 102;
}

int KRCADSettingAddCADType(HWND combo) {
  record("KRCADSettingAddCADType", combo, "");
  return 7;
}

int KRCADSettingSetCADTypeID(HWND combo) {
  record("KRCADSettingSetCADTypeID", combo, "");
  return 1;
}

int KRCAD_ResetCADTypeStatus(HWND combo, int show, int cad_type_id) {
  char more[48];
  std::snprintf(more, sizeof more, " %d %d", show, cad_type_id);
  record("KRCAD_ResetCADTypeStatus", combo, more);
  return 5;
}

int bxrGetEleFromCadDB(HWND owner) {
  record("bxrGetEleFromCadDB", owner, "");
  return 108;
}

}  // extern "C"
