// The grid module: its handle, the window class of grid dialogs, the grid's
// own copy of the language resource library loader, the shared language
// fonts, the error box, and the recognition of grid windows.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "grid_internal.h"
#include "kr_handle_table.h"

namespace {

HMODULE g_module = nullptr;
bool g_class_registered = false;
const char kGridProp[] = "KrGridRecord";
// The grids of this process, by window: found on every message without a
// property read.
kr::HandleTable<GridWindow> g_grids;
UINT g_fault_message = 0;

// The language resource library, loaded by the first grid that needs it and
// kept while grids live: windows made from its templates refer to it as
// their instance.
std::mutex g_res_mutex;
HMODULE g_res_library = nullptr;
int g_res_holds = 0;
int g_res_loads = 0;

// One font per height and character set, shared by every grid, editor and
// tip that asks for it and deleted when the last of them gives it back.
struct SharedFont {
  LONG height;
  BYTE charset;
  HFONT font;
  int users;
};
std::mutex g_font_mutex;
std::vector<SharedFont> g_fonts;
int g_fonts_made = 0;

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

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    if (g_class_registered) {
      UnregisterClassA(GRID_WINDOW_CLASS, g_module);
      g_class_registered = false;
    }
    // The grid unloaded while grids still live and the process goes on: its
    // reference to the resource library (a library of resources only) goes
    // with it. At the end of the process the system unloads everything.
    if (!reserved && g_res_library) FreeLibrary(g_res_library);
    g_res_library = nullptr;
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

HMODULE GridHoldResLibrary() {
  std::lock_guard<std::mutex> lock(g_res_mutex);
  if (!g_res_library) {
    GridModule();
    const char* key = PRIMARYLANGID(GridSystemLangID()) == LANG_CHINESE ? "cn" : "jp";
    char name[32];
    std::snprintf(name, sizeof name, "krres%s.dll", key);
    HMODULE h = LoadFromModuleFolder(name);
    if (!h) h = LoadFromModuleFolder("krresjp.dll");
    if (!h) return nullptr;
    ++g_res_loads;
    g_res_library = h;
  }
  ++g_res_holds;
  return g_res_library;
}

void GridLetGoResLibrary() {
  std::lock_guard<std::mutex> lock(g_res_mutex);
  if (g_res_holds <= 0 || --g_res_holds > 0) return;
  FreeLibrary(g_res_library);
  g_res_library = nullptr;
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

HFONT GridAcquireFontByLangID(HWND window, WORD lang) {
  HFONT src = nullptr;
  if (window) src = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!src && window && GetParent(window))
    src = reinterpret_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
  return GridAcquireFontLike(src, lang);
}

HFONT GridAcquireFontLike(HFONT src, WORD lang) {
  if (!src) src = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTA lf = {};
  if (!src || GetObjectA(src, sizeof lf, &lf) == 0) return nullptr;
  const BYTE charset = PRIMARYLANGID(lang) == LANG_CHINESE ? GB2312_CHARSET : SHIFTJIS_CHARSET;
  std::lock_guard<std::mutex> lock(g_font_mutex);
  for (SharedFont& s : g_fonts) {
    if (s.height == lf.lfHeight && s.charset == charset) {
      ++s.users;
      return s.font;
    }
  }
  LOGFONTA f = {};
  f.lfHeight = lf.lfHeight;
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = charset;
  HFONT font = CreateFontIndirectA(&f);
  if (!font) return nullptr;
  ++g_fonts_made;
  g_fonts.push_back(SharedFont{lf.lfHeight, charset, font, 1});
  return font;
}

void GridReleaseFont(HFONT font) {
  if (!font) return;
  std::lock_guard<std::mutex> lock(g_font_mutex);
  for (auto it = g_fonts.begin(); it != g_fonts.end(); ++it) {
    if (it->font != font) continue;
    if (--it->users == 0) {
      DeleteObject(font);
      g_fonts.erase(it);
    }
    return;
  }
}

GridMakeCounts GridMakeCountsForTesting() {
  GridMakeCounts c;
  {
    std::lock_guard<std::mutex> lock(g_res_mutex);
    c.res_loads = g_res_loads;
  }
  std::lock_guard<std::mutex> lock(g_font_mutex);
  c.fonts_made = g_fonts_made;
  c.fonts_live = static_cast<int>(g_fonts.size());
  return c;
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
  g_grids.Set(hwnd, gw);
}

GridWindow* GridDetachRecord(HWND hwnd) {
  GridWindow* gw = GridFromWindow(hwnd);
  g_grids.Take(hwnd);
  RemovePropA(hwnd, kGridProp);
  SetWindowLongPtrA(hwnd, DWLP_USER, 0);
  return gw;
}

GridWindow* GridFromWindow(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  GridWindow* gw = g_grids.Get(hwnd);
  if (!gw) return nullptr;
  if (reinterpret_cast<GridWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER)) != gw) return nullptr;
  return gw->hwnd == hwnd ? gw : nullptr;
}

int GridChildSlot(int id) {
  static const int kIds[] = {GRID_ID_FOCUS, GRID_ID_EDIT, GRID_ID_DROPLIST, GRID_ID_COMBO};
  for (int slot = 0; slot < 4; ++slot)
    if (kIds[slot] == id) return slot;
  return -1;
}

HWND GridChild(GridWindow* gw, int id) {
  if (!gw || !gw->hwnd) return nullptr;
  const int slot = GridChildSlot(id);
  if (slot < 0) return GetDlgItem(gw->hwnd, id);
  HWND kept = gw->children[slot];
  if (kept && IsWindow(kept) && GetAncestor(kept, GA_PARENT) == gw->hwnd &&
      GetDlgCtrlID(kept) == id)
    return kept;
  if (!kept && gw->children_looked[slot]) return nullptr;
  gw->children_looked[slot] = true;
  return gw->children[slot] = GetDlgItem(gw->hwnd, id);
}

GridData* GridModelOf(HWND hwnd) {
  GridWindow* gw = GridFromWindow(hwnd);
  return gw ? gw->model.get() : nullptr;
}

// ---- Creation and destruction ------------------------------------------------------

BXRGRID_API HWND bxrCreateGrid(HWND parent, int lang_id) {
  try {
    if (!GridRegisterWindowClass()) return nullptr;
    HMODULE lib = GridHoldResLibrary();
    if (!lib) return nullptr;  // the grid module carries no template of its own
    HWND grid = CreateDialogParamA(lib, MAKEINTRESOURCEA(GRID_TEMPLATE_GRID), parent,
                                   GridDialogProc, static_cast<LPARAM>(lang_id & 0xFFFF));
    // The grid keeps the hold until it is destroyed.
    if (GridWindow* gw = GridFromWindow(grid)) {
      gw->holds_res_library = true;
    } else {
      GridLetGoResLibrary();
    }
    return grid;
  } catch (...) {
    return nullptr;
  }
}

BXRGRID_API BOOL bxrDeleteGrid(HWND grid) {
  if (!GridFromWindow(grid)) return FALSE;
  return DestroyWindow(grid);
}
