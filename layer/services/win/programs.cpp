// Starting other programs of the system, the link URL of the current part,
// time values, the platform version and yielding the processor.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../browser/browser_services.h"
#include "../core_api.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "../settings_store.h"
#include "krres_ids.h"

namespace {

constexpr size_t kLinkLimit = 4096;

int link_failed(HWND owner) {
  KRResBoxMessageByID(owner, KRRES_S_LINK_URL_FAILED, KRRES_S_LINK_URL_CAPTION, MB_ICONERROR);
  return 0;
}

}  // namespace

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

int KRGetKRLinkURL(HWND owner) {
  char base[1024] = {}, key[256] = {};
  bxrGetPrivateInifileString("ONLINESET", "LINKBASEURL", base, sizeof base);
  bxrGetPrivateInifileString("SET", "SMINKEY", key, sizeof key);
  if (bxrIsStrNullSpace(key)) {
    const int maker = bxrGetMakerID();
    if (maker != 0)
      std::snprintf(key, sizeof key, "%d", maker);
    else
      key[0] = '\0';
  }
  if (bxrIsStrNullSpace(base)) return link_failed(owner);
  char partsid[4096] = {};
  bxrFormatCurPartsID(0, '&', partsid, sizeof partsid);
  std::string url;
  if (!krlayer::MakeLinkUrl(base, key, partsid, bxrGetCurPartsFolderID(), kLinkLimit, &url))
    return link_failed(owner);
  if (!bxrSetClipboardData(owner, url.c_str())) return link_failed(owner);
  return 1;
}

long KRTimeGetLongData(const SYSTEMTIME* time, int day_flag) {
  if (!time) return 0;
  return krlayer::TimeLongData(time->wYear, time->wMonth, time->wDay, time->wHour, day_flag);
}

int KRGetOSMajorVersion(void) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
  return static_cast<int>(info.dwMajorVersion);
}

void bxrDoEvents(void) { Sleep(0); }
void bxrDoEventsByhWnd(HWND) { Sleep(0); }

}  // extern "C"
