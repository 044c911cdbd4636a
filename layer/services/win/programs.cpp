// Starting other programs of the system from the application folder.
#include <windows.h>

#include <string>
#include <vector>

#include "../core_api.h"
#include "../layer_resources.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "krlayer_settings/settings_store.h"
#include "krres_ids.h"

extern "C" {

int KRRunKRApp(HWND owner, const char* class_name, const char* program, int message_id,
               const char* arguments) {
  if (bxrIsStrNullSpace(class_name) || bxrIsStrNullSpace(program)) return 0;
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  std::string full;
  const bool named = krlayer::ProgramPath(ctx.app_folder, program, &full);
  const bool exists = named && GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!exists && FindWindowA(class_name, nullptr)) return 1;  // taken as already running
  if (exists) {
    // The program itself is started, never a shell: the arguments reach it as
    // the caller wrote them and cannot name another command.
    std::string line = krlayer::CommandLine(full, arguments ? arguments : "");
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessA(full.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &si, &pi)) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
      return 0;
    }
  }
  if (message_id)
    KRResBoxMessageByID(owner, message_id, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR, program);
  return -1;
}

}  // extern "C"
