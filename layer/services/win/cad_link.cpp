// Run-time binding of the CAD output library (see cad_link.h).
#include "cad_link.h"

#include <cstring>

#include "layer_settings.h"

namespace {

using WindowProc = int (*)(HWND);
using ResetProc = int (*)(HWND, int, int);

// The names looked up, in slot order. The library exports the first five and
// the eighth; the others are looked up but stay unbound.
constexpr const char* kNames[9] = {
    "bxrSetEleToCadDB",         "KRCADOutSetting", "KRCADSettingAddCADType",
    "KRCADSettingSetCADTypeID", "KRCAD_ResetCADTypeStatus", "bxrSetAttrDlg",
    "bxrRunHelp",               "bxrGetEleFromCadDB",       "bxrGetPartsAccessRight"};
enum Slot {
  kSetEleToCadDB,
  kOutSetting,
  kAddCADType,
  kSetCADTypeID,
  kResetCADTypeStatus,
  kSetAttrDlg,
  kRunHelp,
  kGetEleFromCadDB,
  kGetPartsAccessRight
};

HMODULE g_library = nullptr;
FARPROC g_slots[9] = {};

void clear_slots() {
  for (FARPROC& slot : g_slots) slot = nullptr;
}

// The entry point of a slot, loading the library when the slot is empty.
FARPROC bound(Slot slot) {
  if (!g_slots[slot]) KRCADLink_Load();
  return g_slots[slot];
}

int call_window(Slot slot, HWND window) {
  FARPROC proc = bound(slot);
  if (!proc) return 0;
  return reinterpret_cast<WindowProc>(reinterpret_cast<void*>(proc))(window);
}

}  // namespace

extern "C" {

int KRCADLink_Load(void) {
  if (g_library) return 1;
  clear_slots();
  char path[256 + 16] = {};
  if (!BxrGetCurrentAppPath(path, 256)) return 0;
  static const char kFile[] = "krcad.dll";
  if (std::strlen(path) + sizeof kFile > sizeof path) return 0;
  std::strcat(path, kFile);
  // The full path with the altered search path: the library's own imports
  // are looked for beside it, and no other folder is tried for the library.
  g_library = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!g_library) return 0;
  for (int i = 0; i < 9; ++i) g_slots[i] = GetProcAddress(g_library, kNames[i]);
  // The help call of the library is never used: the browser shows its own.
  g_slots[kRunHelp] = nullptr;
  return 1;
}

int KRCADLink_Free(void) {
  if (g_library) FreeLibrary(g_library);
  g_library = nullptr;
  clear_slots();
  return 0;
}

int KRCADLink_SetEleToCadDB(HWND owner) { return call_window(kSetEleToCadDB, owner); }
int KRCADLink_OutSetting(HWND owner) { return call_window(kOutSetting, owner); }
int KRCADLink_AddCADType(HWND combo) { return call_window(kAddCADType, combo); }
int KRCADLink_SetCADTypeID(HWND combo) { return call_window(kSetCADTypeID, combo); }
int KRCADLink_GetEleFromCadDB(HWND owner) { return call_window(kGetEleFromCadDB, owner); }

int KRCADLink_ResetCADTypeStatus(HWND combo, int show, int cad_type_id) {
  FARPROC proc = bound(kResetCADTypeStatus);
  if (!proc) return 0;
  return reinterpret_cast<ResetProc>(reinterpret_cast<void*>(proc))(combo, show, cad_type_id);
}

int KRCADLink_RunHelp(HWND window) { return call_window(kRunHelp, window); }

}  // extern "C"
