// The parts command's module: its instance, its one export StartExtrCmd,
// and what the command needs of the platform.
#include <windows.h>

#include <string>

#include "hv_dialogs.h"
#include "parts_command.h"

namespace {

HINSTANCE g_instance = nullptr;

std::string module_name() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(g_instance, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  const char* name = path;
  for (const char* p = path; *p; p = CharNextA(p))
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}

int load_string(int id, char* buf, int size) { return LoadStringA(g_instance, static_cast<UINT>(id), buf, size); }

int usage_agreement(void* host) { return hvdlg::UsageAgreement(g_instance, static_cast<HWND>(host), false); }

void warning_beep() { MessageBeep(MB_ICONWARNING); }

}  // namespace

namespace hvdlg {
HINSTANCE PartsInstance() { return g_instance; }
}  // namespace hvdlg

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

extern "C" int StartExtrCmd(HWND host_window, int value) {
  hvparts::CommandHooks hooks = {};
  hooks.module_instance = g_instance;
  hooks.module_name = module_name;
  hooks.load_string = load_string;
  hooks.usage_agreement = usage_agreement;
  hooks.warning_beep = warning_beep;
  hvparts::SetCommandHooks(hooks);
  return hvparts::StartExtrCmdEntry(host_window, value);
}
