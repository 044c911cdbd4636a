// Helpers of the plug-in's Windows tests: the libraries this build made, the
// resolver that looks up the exports of a loaded library, and a control found
// by its number and class.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

namespace zwtest {

// A file of the build's bin folder.
inline std::string BuiltFile(const std::string& name) {
  const char* dir = std::getenv("KR_BUILD_DIR");
  return std::string(dir ? dir : "..") + "/bin/" + name;
}

// A resolver for the binding: the export of a loaded module.
inline void* ExportOf(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

namespace detail {
struct ControlSearch {
  int id;
  const char* cls;
  HWND found;
};
inline BOOL CALLBACK MatchControl(HWND child, LPARAM data) {
  auto* s = reinterpret_cast<ControlSearch*>(data);
  char cls[64] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (GetDlgCtrlID(child) != s->id || lstrcmpiA(cls, s->cls) != 0) return TRUE;
  s->found = child;
  return FALSE;
}
}  // namespace detail

// The first child window of `parent` (at any depth) with the control number
// and the window class (pages share control numbers; the class tells them apart).
inline HWND FindControl(HWND parent, int id, const char* cls) {
  detail::ControlSearch search = {id, cls, nullptr};
  EnumChildWindows(parent, detail::MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace zwtest
