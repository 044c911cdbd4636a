// Thin platform wrappers: time values, the platform version and yielding the
// processor.
#include <windows.h>

#include "../layer_utils.h"
#include "../layer_window_utils.h"

extern "C" {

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
