// Stand-in of an outside program the product starts (the Dravon converter
// QVP2DV.EXE, the console helper krout.exe): it appends its command line as
// the system gave it to the log file named by KR_STANDIN_LOG (one line per
// start) and ends with the exit code KR_STANDIN_EXIT (0 without it). Run with
// the last argument "/A", as the converter's name registration, it stores
// KR_STANDIN_APL01 (when set) as the value "APL01" of the current user's key
// "Software\Pellam\Kestrel". When KR_STANDIN_EVENT names an event, it sets
// that event once it is done, so that a test knows a start it did not make
// itself has been recorded.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool registration_run() {
  int argc = __argc;
  return argc > 1 && std::strcmp(__argv[argc - 1], "/A") == 0;
}

void register_name(const char* name) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Pellam\\Kestrel", 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, "APL01", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                 static_cast<DWORD>(std::strlen(name) + 1));
  RegCloseKey(key);
}

}  // namespace

int main() {
  const char* log = std::getenv("KR_STANDIN_LOG");
  if (log && *log) {
    FILE* f = std::fopen(log, "ab");
    if (f) {
      std::fprintf(f, "%s\n", GetCommandLineA());
      std::fclose(f);
    }
  }
  const char* name = std::getenv("KR_STANDIN_APL01");
  if (name && *name && registration_run()) register_name(name);
  const char* event_name = std::getenv("KR_STANDIN_EVENT");
  if (event_name && *event_name) {
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, event_name);
    if (event) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  const char* code = std::getenv("KR_STANDIN_EXIT");
  return code && *code ? std::atoi(code) : 0;
}
