// Run-time binding of the internet library, the common controls and the
// system functions the browser's start does not need. All are system
// libraries and are loaded from the system folder only.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <mutex>
#include <string>

#include "../layer_resources.h"
#include "../read_drawing.h"
#include "../system_calls.h"

namespace {

HMODULE load_system_library(const char* name) {
  char folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(folder, sizeof folder);
  // GetSystemDirectoryA returns the length without the terminating zero, or the size it needs when
  // the buffer is too small, so 0 or any value of MAX_PATH or more gives no folder and null is
  // returned.
  if (n == 0 || n >= sizeof folder) return nullptr;
  const std::string path = std::string(folder) + "\\" + name;
  // Loading by full path keeps the search order out of it, and the flag makes the library's own
  // dependencies resolve from the system folder as well.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

using InternetOpenFn = void*(WINAPI*)(const char*, DWORD, const char*, const char*, DWORD);
using SetStatusCallbackFn = void*(WINAPI*)(void*, void*);
using ReadFileFn = BOOL(WINAPI*)(void*, void*, DWORD, DWORD*);
using WriteFileFn = BOOL(WINAPI*)(void*, const void*, DWORD, DWORD*);
using CloseHandleFn = BOOL(WINAPI*)(void*);
using AttemptConnectFn = DWORD(WINAPI*)(DWORD);

// Holds the internet library for the bxrInternet functions; entries follow kInternetNames index by
// index, and loaded is set only after all ten names resolved.
struct Internet {
  HMODULE library = nullptr;
  bool loaded = false;
  FARPROC entries[10] = {};
} g_inet;

const char* const kInternetNames[10] = {
    "InternetOpenA",          "InternetSetStatusCallback", "InternetOpenUrlA",
    "InternetCanonicalizeUrlA", "InternetReadFile",        "InternetWriteFile",
    "InternetCloseHandle",    "InternetAttemptConnect",    "InternetGetConnectedState",
    "InternetCheckConnectionA"};

// Casts entry `index` to the caller's function type, or gives null until BxrWinInternet_Load has
// fully succeeded, so each wrapper below falls back to its failure value; the index must match
// kInternetNames, e.g. 0 is InternetOpenA and 6 InternetCloseHandle.
template <typename Fn>
Fn bound(int index) {
  return g_inet.loaded ? reinterpret_cast<Fn>(reinterpret_cast<void*>(g_inet.entries[index]))
                       : nullptr;
}

// g_comctl stays loaded between calls; g_comctl_initialised records a successful init so later
// calls return at once.
HMODULE g_comctl = nullptr;
bool g_comctl_initialised = false;

}  // namespace

namespace krlayer {

FARPROC SystemProc(const char* library, const char* name) {
  // The libraries bound this way, each loaded once and kept as an import
  // would be.
  static std::mutex mutex;
  // Up to eight libraries, matched by name with strcmp; the stored name is the caller's pointer,
  // not a copy, so it must stay valid for the life of the process, as string literals do.
  static struct {
    const char* name;
    HMODULE module;
  } loaded[8] = {};
  std::lock_guard<std::mutex> lock(mutex);
  for (auto& l : loaded) {
    if (l.name && std::strcmp(l.name, library) == 0)
      return l.module ? GetProcAddress(l.module, name) : nullptr;
    if (!l.name) {
      l.name = library;
      // A failed load is recorded with a null module, so later requests for this library return
      // null without trying again.
      l.module = load_system_library(library);
      return l.module ? GetProcAddress(l.module, name) : nullptr;
    }
  }
  // All eight slots hold other libraries, so the function is not resolved.
  return nullptr;
}

BOOL FileNameDialog(OPENFILENAMEA* ofn, bool save) {
  // Both dialog functions share one signature, so the one variable holds whichever was chosen.
  const auto run = save ? SystemFunction<decltype(&GetSaveFileNameA)>("comdlg32.dll",
                                                                      "GetSaveFileNameA")
                        : SystemFunction<decltype(&GetOpenFileNameA)>("comdlg32.dll",
                                                                      "GetOpenFileNameA");
  return run ? run(ofn) : FALSE;
}

}  // namespace krlayer

extern "C" {

void BxrWinInternet_UnLoad(void) {
  for (FARPROC& entry : g_inet.entries) entry = nullptr;
  if (g_inet.library) FreeLibrary(g_inet.library);
  g_inet.library = nullptr;
  g_inet.loaded = false;
}

int BxrWinInternet_Load(void) {
  // Starting with UnLoad frees the library of an earlier call, so Load can be repeated.
  BxrWinInternet_UnLoad();
  g_inet.library = load_system_library("wininet.dll");
  if (!g_inet.library) return 0;
  for (int i = 0; i < 10; ++i) {
    g_inet.entries[i] = GetProcAddress(g_inet.library, kInternetNames[i]);
    // A name that does not resolve leaves loaded false, so bound gives null for all ten entries;
    // the library itself stays held until the next Load or UnLoad.
    if (!g_inet.entries[i]) return 0;
  }
  g_inet.loaded = true;
  // Reading a part's data by catalog ID downloads it online from now on.
  krlayer::EnsureReadHost();
  return 1;
}

int BxrWinInternet_IsLoaded(void) { return g_inet.loaded ? 1 : 0; }

void* bxrInternetOpen(const char* agent, DWORD access, const char* proxy, const char* bypass,
                      DWORD flags) {
  auto fn = bound<InternetOpenFn>(0);
  return fn ? fn(agent, access, proxy, bypass, flags) : nullptr;
}

void* bxrInternetSetStatusCallback(void* internet, void* callback) {
  auto fn = bound<SetStatusCallbackFn>(1);
  return fn ? fn(internet, callback) : nullptr;
}

BOOL bxrInternetReadFile(void* file, void* buf, DWORD size, DWORD* read) {
  auto fn = bound<ReadFileFn>(4);
  return fn ? fn(file, buf, size, read) : FALSE;
}

BOOL bxrInternetWriteFile(void* file, const void* buf, DWORD size, DWORD* written) {
  auto fn = bound<WriteFileFn>(5);
  return fn ? fn(file, buf, size, written) : FALSE;
}

BOOL bxrInternetCloseHandle(void* internet) {
  auto fn = bound<CloseHandleFn>(6);
  return fn ? fn(internet) : FALSE;
}

DWORD bxrInternetAttemptConnect(DWORD reserved) {
  auto fn = bound<AttemptConnectFn>(7);
  return fn ? fn(reserved) : 0;
}

int bxrInitCommonControls(void) {
  bool& initialised = g_comctl_initialised;
  // Already initialised: return without touching the library again.
  if (g_comctl && initialised) return 1;
  if (!g_comctl) g_comctl = load_system_library("comctl32.dll");
  if (!g_comctl) return 0;
  using InitExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  using InitFn = void(WINAPI*)(void);
  auto init_ex = reinterpret_cast<InitExFn>(
      reinterpret_cast<void*>(GetProcAddress(g_comctl, "InitCommonControlsEx")));
  // InitCommonControlsEx is preferred; the older InitCommonControls is used only when that export
  // is missing.
  if (init_ex) {
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = 8;
    icc.dwICC = 0xFF;
    initialised = init_ex(&icc) != FALSE;
  } else {
    auto init = reinterpret_cast<InitFn>(
        reinterpret_cast<void*>(GetProcAddress(g_comctl, "InitCommonControls")));
    if (init) {
      init();
      initialised = true;
    }
  }
  // When neither export is found, 0 is returned and the library stays loaded, so the next call
  // repeats only the lookup.
  return initialised ? 1 : 0;
}

// Resets both, so the next bxrInitCommonControls loads and initialises from scratch.
void bxrFreeCommonControls(void) {
  if (g_comctl) FreeLibrary(g_comctl);
  g_comctl = nullptr;
  g_comctl_initialised = false;
}

}  // extern "C"
