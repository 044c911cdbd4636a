// Platform services of the CAD output (see cad_platform.h).
#include "cad_platform.h"

#include <shellapi.h>

#include "bxrlayer/settings.h"

namespace krcad {

// The local clock to the second, copied field by field from SYSTEMTIME.
LocalTime LocalNow() {
  SYSTEMTIME st = {};
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

std::string TempFolder() {
  char folder[MAX_PATH + 1] = {};
  // GetTempPathA returns the size it needs when the buffer is too small, so n at or above the
  // buffer size means the path did not fit; both that case and 0 give an empty string.
  const DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return {};
  return FileInFolder(folder, "", sizeof folder + 1);
}

std::string AppFolder() {
  char folder[256] = {};
  // An empty string means the application path could not be obtained.
  if (!BxrGetCurrentAppPath(folder, sizeof folder)) return {};
  return FileInFolder(folder, "", sizeof folder + 1);
}

std::string AppFile(const char* name) {
  const std::string folder = AppFolder();
  // An unknown folder gives an empty result rather than the bare name.
  if (folder.empty()) return {};
  return FileInFolder(folder, name, MAX_PATH);
}

bool ShellOpenHidden(HWND owner, const std::string& program, const std::string& parameters,
                     const std::string& folder) {
  if (program.empty()) return false;
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  // With no UI, a failed start shows no system error box and is reported only through the return
  // value.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = "open";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExA(&info)) return false;
  // A value of 32 or less in hInstApp is a ShellExecute error code.
  return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

}  // namespace krcad
