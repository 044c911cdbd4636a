// The grid module: its handle, the window class of grid dialogs, the grid's
// own copy of the language resource library loader, the language font, the
// error box, and the recognition of grid windows.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include "grid_internal.h"

namespace {

HMODULE g_module = nullptr;
bool g_class_registered = false;
const char kGridProp[] = "KrGridRecord";
UINT g_fault_message = 0;

// The folder of a module with a trailing backslash, or "" when unknown.
std::string ModuleFolder(HMODULE module) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::string s(path, n);
  size_t slash = s.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

// The library from the grid module's folder, else from the program's; never
// by its bare name, which would let the current folder or the search path
// supply it.
HMODULE LoadFromModuleFolder(const char* name) {
  for (HMODULE owner : {g_module, static_cast<HMODULE>(nullptr)}) {
    const std::string folder = ModuleFolder(owner);
    if (folder.empty()) continue;
    const std::string path = folder + name;
    if (HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return h;
  }
  return nullptr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && g_class_registered) {
    UnregisterClassA(GRID_WINDOW_CLASS, g_module);
    g_class_registered = false;
  }
  return TRUE;
}

HMODULE GridModule() {
  if (!g_module) {
    // Linked into a program rather than loaded as the DLL.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&GridModule), &g_module);
  }
  return g_module;
}

WORD GridSystemLangID() { return GetSystemDefaultLangID(); }

HMODULE GridLoadResLibrary() {
  GridModule();
  const char* key = PRIMARYLANGID(GridSystemLangID()) == LANG_CHINESE ? "cn" : "jp";
  char name[32];
  std::snprintf(name, sizeof name, "krres%s.dll", key);
  if (HMODULE h = LoadFromModuleFolder(name)) return h;
  return LoadFromModuleFolder("krresjp.dll");
}

bool GridRegisterWindowClass() {
  if (g_class_registered) return true;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  // Own device context: the painter holds it for the life of the model.
  wc.style = CS_OWNDC | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = GridModule();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = GRID_WINDOW_CLASS;
  if (RegisterClassExA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
    g_class_registered = true;
  }
  return g_class_registered;
}

HFONT GridCreateFontByLangID(HWND window, WORD lang) {
  HFONT src = nullptr;
  if (window) src = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!src && window && GetParent(window))
    src = reinterpret_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
  if (!src) src = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA lf = {};
  if (!src || GetObjectA(src, sizeof lf, &lf) == 0) return nullptr;
  LOGFONTA f = {};
  f.lfHeight = lf.lfHeight;
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = PRIMARYLANGID(lang) == LANG_CHINESE ? GB2312_CHARSET : SHIFTJIS_CHARSET;
  return CreateFontIndirectA(&f);
}

int GridErrMsgBox(HWND owner, const char* caption) {
  DWORD code = GetLastError();
  const char* cap = (caption && *caption) ? caption : "Error";
  char text[2048];
  int result = 1;
  if (code != 0) {
    char* sys = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<LPSTR>(&sys), 0, nullptr);
    if (n && sys) {
      std::snprintf(text, sizeof text, "%d=%s", static_cast<int>(code), sys);
    } else {
      std::snprintf(text, sizeof text, "windows errcode=%d", static_cast<int>(code));
    }
    if (sys) LocalFree(sys);
    result = 0;
  } else {
    std::snprintf(text, sizeof text, "An internal error has occurred.");
  }
  MessageBoxA(owner, text, cap, MB_OK | MB_ICONINFORMATION);
  return result;
}

void GridSetFaultMessageForTesting(UINT msg) { g_fault_message = msg; }

void GridFaultPoint(UINT msg) {
  if (g_fault_message != 0 && msg == g_fault_message) throw std::runtime_error("fault point");
}

// ---- Recognising grid windows ----------------------------------------------------

void GridAttachRecord(HWND hwnd, GridWindow* gw) {
  SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(gw));
  SetPropA(hwnd, kGridProp, reinterpret_cast<HANDLE>(gw));
}

GridWindow* GridDetachRecord(HWND hwnd) {
  GridWindow* gw = GridFromWindow(hwnd);
  RemovePropA(hwnd, kGridProp);
  SetWindowLongPtrA(hwnd, DWLP_USER, 0);
  return gw;
}

GridWindow* GridFromWindow(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  HANDLE prop = GetPropA(hwnd, kGridProp);
  if (!prop) return nullptr;
  if (reinterpret_cast<HANDLE>(GetWindowLongPtrA(hwnd, DWLP_USER)) != prop) return nullptr;
  GridWindow* gw = static_cast<GridWindow*>(prop);
  return gw->hwnd == hwnd ? gw : nullptr;
}

GridData* GridModelOf(HWND hwnd) {
  GridWindow* gw = GridFromWindow(hwnd);
  return gw ? gw->model.get() : nullptr;
}

// ---- Creation and destruction ------------------------------------------------------

BXRGRID_API HWND bxrCreateGrid(HWND parent, int lang_id) {
  try {
    if (!GridRegisterWindowClass()) return nullptr;
    HMODULE lib = GridLoadResLibrary();
    if (!lib) return nullptr;  // the grid module carries no template of its own
    HWND grid = CreateDialogParamA(lib, MAKEINTRESOURCEA(GRID_TEMPLATE_GRID), parent,
                                   GridDialogProc, static_cast<LPARAM>(lang_id & 0xFFFF));
    FreeLibrary(lib);
    return grid;
  } catch (...) {
    return nullptr;
  }
}

BXRGRID_API BOOL bxrDeleteGrid(HWND grid) {
  if (!GridFromWindow(grid)) return FALSE;
  return DestroyWindow(grid);
}
