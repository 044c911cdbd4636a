// The plug-in module's DLL entry and its one export.
#include <windows.h>

#include "krzw2015/krzw2015.h"
#include "options_dialog.h"
#include "plugin_entry.h"

namespace {

// The registered message of the parts hand-over, obtained once.
const UINT g_kestrel_message = RegisterWindowMessageW(L"KESTREL_MESSAGE_TABLE");

}  // namespace

namespace krzw {
UINT KestrelMessage() { return g_kestrel_message; }
}  // namespace krzw

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    krzw::SetModuleInstance(instance);
    krzw::InstallOptionsDialog();
  }
  return TRUE;
}

extern "C" int zcrxEntryPoint(int msg, void* app) { return krzw::EntryPoint(msg, app); }
