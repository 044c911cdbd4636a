// The parts command's module: its instance, its one export StartExtrCmd,
// and what the command needs of the platform.
#include <windows.h>

#include <string>

#include "bxrmorvik2012/bxrmorvik2012.h"
#include "hv_dialogs.h"
#include "hvhost_ops.h"
#include "hvparts_res.h"
#include "capture.h"
#include "parts_command.h"
#include "placement_panel.h"

namespace {

HINSTANCE g_instance = nullptr;

// Returns only the file-name part of this module's path. It returns an empty string when
// GetModuleFileNameA fails or truncates; a result equal to the buffer size means the path did not
// fit.
std::string module_name() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(g_instance, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  const char* name = path;
  // CharNextA steps over double-byte characters, so a trail byte equal to a separator code is not
  // taken for one. Both slash kinds count as separators.
  for (const char* p = path; *p; p = CharNextA(p))
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}

int load_string(int id, char* buf, int size) { return LoadStringA(g_instance, static_cast<UINT>(id), buf, size); }

int usage_agreement(void* host) { return hvdlg::UsageAgreement(g_instance, static_cast<HWND>(host), false); }

void warning_beep() { MessageBeep(MB_ICONWARNING); }

void wait_cursor(bool on) { SetCursor(LoadCursor(nullptr, on ? IDC_WAIT : IDC_ARROW)); }

HWND host_window() { return static_cast<HWND>(hvhost::HostWindow()); }

// Maps a dialog resource id to its modal dialog, owned by the host window. Any other id gives 0,
// the same as a cancelled dialog.
int dialog(int id) {
  switch (id) {
    case IDD_HV_SETTINGS:
      return hvdlg::SettingsDialog(g_instance, host_window());
    case IDD_HV_LAYER:
      return hvdlg::LayerDialog(g_instance, host_window());
    case IDD_HV_BASELINE:
      return hvdlg::BaseLineDialog(g_instance, host_window());
    default:
      return 0;
  }
}

}  // namespace

namespace hvdlg {
// Gives the handle recorded by DllMain to the panel and dialog code.
HINSTANCE PartsInstance() { return g_instance; }
}  // namespace hvdlg

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

// Fills the command's hook table with this module's platform functions, installs the panel hooks,
// then passes the host window and value unchanged to the shared command entry.
extern "C" int StartExtrCmd(HWND host_window, int value) {
  // Zero-initialised, so any hook not set below stays null.
  hvparts::CommandHooks hooks = {};
  hooks.module_instance = g_instance;
  hooks.module_name = module_name;
  hooks.load_string = load_string;
  hooks.usage_agreement = usage_agreement;
  hooks.warning_beep = warning_beep;
  hooks.placement_loop = hvparts::RunPlacementPanel;
  hooks.repick_panel = hvparts::RunRepickPanel;
  hooks.capture = hvparts::CaptureStep;
  hooks.wait_cursor = wait_cursor;
  hooks.dialog = dialog;
  // Both hook sets are in place before the entry runs, so the command can create panels and call
  // platform functions from its first step.
  hvdlg::InstallPanelHooks();
  hvparts::SetCommandHooks(hooks);
  return hvparts::StartExtrCmdEntry(host_window, value);
}
