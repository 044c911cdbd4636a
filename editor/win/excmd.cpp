// The optional extension command library of the drawing program edit
// window: named by key "0" of a main-ini section, loaded from the
// application folder when the window opens and freed when its loop ends.
// Without it (or without either entry point) every call answers 0.
#include <windows.h>

#include <string>

#include "bxrlayer/settings.h"
#include "bxrbase/strings.h"
#include "prg_edit.h"

namespace kredit {
namespace {

using InitProc = int(__cdecl*)(HWND grid);
using EventProc = int(__cdecl*)(HWND grid, int code, unsigned int index, INT_PTR value,
                                void* pointer);

struct ExCmdLib {
  HMODULE module = nullptr;
  InitProc init = nullptr;
  EventProc event = nullptr;
};
ExCmdLib g_lib;

}  // namespace

int ExCmdLibLoad(const char* section) {
  if (g_lib.module) return 1;
  if (!section || bxrIsStrNullSpace(section)) return 0;
  char name[256] = {};
  bxrGetPrivateInifileStringByIntKey(section, 0, name, sizeof name);
  if (bxrIsStrNullSpace(name)) return 0;
  // Only from the application folder: a bare name would be looked up on
  // the search path, where any library of that name could answer.
  char folder[256] = {};
  if (BxrGetCurrentAppPath(folder, sizeof folder) <= 0) folder[0] = 0;
  const std::string path = ExCmdLibPath(folder, name);
  if (path.empty()) return 0;
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return 0;
  auto init = reinterpret_cast<InitProc>(reinterpret_cast<void*>(GetProcAddress(module, "KRExCmd_Init")));
  auto event =
      reinterpret_cast<EventProc>(reinterpret_cast<void*>(GetProcAddress(module, "KRExCmd_Event")));
  if (!init || !event) {
    FreeLibrary(module);
    g_lib = ExCmdLib();
    return 0;
  }
  g_lib = {module, init, event};
  return 1;
}

void ExCmdLibFree() {
  if (g_lib.module) FreeLibrary(g_lib.module);
  g_lib = ExCmdLib();
}

int ExCmdInit(HWND grid) { return g_lib.module && g_lib.init ? g_lib.init(grid) : 0; }

int ExCmdEvent(HWND grid, int code, unsigned int index, INT_PTR value, void* pointer) {
  return g_lib.module && g_lib.event ? g_lib.event(grid, code, index, value, pointer) : 0;
}

}  // namespace kredit
