// The language resource library: loading, strings, message boxes, and the
// user interface language with its code page.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "../core_api.h"
#include "../lang_rules.h"
#include "../layer_internal.h"
#include "../layer_resources.h"
#include "../safe_format.h"
#include "krlayer_settings/settings_store.h"
#include "krres_ids.h"
#include "bxrbase/catalog.h"

namespace {

HMODULE g_res_library = nullptr;
HINSTANCE g_res_module = nullptr;
bool g_online = false;
bool g_switching_online = false;
int g_layer_code_page = 0;

constexpr int kLoadedTextSize = 1024;     // a loaded string
constexpr int kMessageSize = 2048;  // a formatted message

std::string load_text(HMODULE library, int id) {
  if (!library) return {};
  char text[4100] = {};
  LoadStringA(library, static_cast<UINT>(id), text, sizeof text);
  return text;
}

// A string of the library cut to the size the callers' buffers have.
std::string resource_text(int id, int size = kLoadedTextSize) {
  char buf[kLoadedTextSize] = {};
  bxr_strncpy(buf, load_text(KRResGetLibrary(), id).c_str(), size < kLoadedTextSize ? size : kLoadedTextSize);
  return buf;
}

// Formats a resource string with the argument kinds its callers pass.
void format_resource(char* out, int size, int id, const std::string& format, va_list args) {
  kr_safe_vformat(out, static_cast<size_t>(size), format.c_str(), krres_string_kinds(id), args);
}

}  // namespace

namespace krlayer {

std::string ModuleFolder(HMODULE module) {
  char path[MAX_PATH * 4] = {};
  const DWORD n = GetModuleFileNameA(module, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  // The last backslash ends the folder; double-byte characters are skipped so
  // that a trail byte 0x5C is not taken for one.
  size_t cut = std::string::npos;
  for (size_t i = 0; path[i]; ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1]) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') cut = i;
  }
  return cut == std::string::npos ? std::string() : std::string(path, cut + 1);
}

HINSTANCE ResModuleHolder() { return g_res_module; }
HINSTANCE SetResModuleHolder(HINSTANCE module) {
  HINSTANCE old = g_res_module;
  g_res_module = module;
  return old;
}
void SetOnlineLangState(bool online, bool switching) {
  g_online = online;
  g_switching_online = switching;
}
HINSTANCE ResourceSource(HINSTANCE module, HMODULE* owned) {
  *owned = nullptr;
  // The cached copy stays loaded until the layer frees it, so windows made
  // from its templates keep a loaded module as their instance and no call
  // loads and unloads the library again.
  if (ModuleFolder(module) == ModuleFolder(g_res_module)) {
    HMODULE cached = KRResGetLibrary();
    return cached ? cached : module;
  }
  *owned = KRResLoadLibrary(module);
  return *owned ? *owned : module;
}
bool OnlineForLang() { return g_online || g_switching_online; }
int LayerCodePage() {
  if (!g_layer_code_page) g_layer_code_page = static_cast<int>(GetACP());
  return g_layer_code_page;
}

}  // namespace krlayer

extern "C" {

HMODULE bxrLoadLibraryFromModuleDir(const char* file, HMODULE module) {
  if (bxrIsStrNullSpace(file)) return nullptr;
  // Only the module's own folder: a library is never searched for by its bare
  // name, so no folder on the search path can supply it.
  const std::string folder = krlayer::ModuleFolder(module);
  if (folder.empty()) return nullptr;
  const std::string path = folder + file;
  if (path.size() >= MAX_PATH) return nullptr;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE KRResLoadLibrary(HMODULE module) {
  const std::string name =
      krlayer::ResLibName(krlayer::LangKeyByLangId(GetSystemDefaultLangID()));
  HMODULE lib = bxrLoadLibraryFromModuleDir(name.c_str(), module);
  if (!lib) lib = bxrLoadLibraryFromModuleDir("krresjp.dll", module);
  return lib;
}

HMODULE KRResGetLibrary(void) {
  if (!g_res_library) g_res_library = KRResLoadLibrary(krlayer::ResModuleHolder());
  return g_res_library;
}

BOOL KRResFreeLibrary(void) {
  BOOL result = FALSE;
  if (g_res_library) result = FreeLibrary(g_res_library);
  g_res_library = nullptr;
  return result;
}

int KRGetCurLangID(void) {
  const bool db = !krlayer::OnlineForLang() && bxrCatInfoIsExist() != 0;
  return krlayer::ChooseLangId(krlayer::OnlineForLang(), false, db,
                               db ? bxrGetCodePageByDataBaseLangID() : 0,
                               GetSystemDefaultLangID());
}

int KRGetCodePageByLangID(int lang_id) {
  return krlayer::CodePageByLangId(lang_id, krlayer::LayerCodePage());
}

int bxrGetCharSetByLangID(int lang_id) { return krlayer::CharSetByLangId(lang_id); }

int bxrGetCurCharSet(void) { return bxrGetCharSetByLangID(KRGetCurLangID()); }

int bxrSetCodePageByLangID(int lang_id) {
  const int previous = krlayer::LayerCodePage();
  const int cp = krlayer::CodePageByLangId(lang_id, previous);
  g_layer_code_page = cp;
  bxrbase_setmbcp(cp);
  return previous;
}

char* KRResLoadString(int id, char* buf, int size) {
  if (!buf || size <= 0) return nullptr;
  std::memset(buf, 0, static_cast<size_t>(size));
  bxr_strncpy(buf, load_text(KRResGetLibrary(), id).c_str(), size);
  return buf;
}

char* KRResStrcatByID(char* buf, int id) {
  if (!buf) return nullptr;
  // The caller's buffer has no size: texts of the layer are bounded by the
  // 1024-byte text buffer, so the appended text stops there.
  const size_t len = strnlen(buf, kLoadedTextSize - 1);
  if (len >= static_cast<size_t>(kLoadedTextSize - 1)) return buf;
  // Cut in a scratch buffer first: the caller's buffer is only written as far
  // as the appended text and its terminator reach.
  char piece[kLoadedTextSize];
  const int n = bxr_strncpy(piece, resource_text(id).c_str(), static_cast<int>(kLoadedTextSize - len));
  std::memcpy(buf + len, piece, static_cast<size_t>(n) + 1);
  return buf;
}

char* KRResSprintfByID(char* buf, int size, int id, ...) {
  if (!buf || size <= 0) return nullptr;
  std::memset(buf, 0, static_cast<size_t>(size));
  const std::string format = resource_text(id);
  if (format.empty()) return buf;
  va_list ap;
  va_start(ap, id);
  format_resource(buf, size, id, format, ap);
  va_end(ap);
  return buf;
}

int KRResBoxMessageByID(HWND owner, int text_id, int caption_id, UINT type, ...) {
  const std::string format = resource_text(text_id);
  const std::string caption = resource_text(caption_id);
  if (format.empty() || caption.empty()) return 0;
  char text[kMessageSize] = {};
  va_list ap;
  va_start(ap, type);
  format_resource(text, sizeof text, text_id, format, ap);
  va_end(ap);
  return MessageBoxA(owner, text, caption.c_str(), type);
}

int KRBoxMessageByCaptionResID(HWND owner, const char* text, int caption_id, UINT type) {
  if (bxrIsStrNullSpace(text)) return 0;
  return MessageBoxA(owner, text, resource_text(caption_id).c_str(), type);
}

int bxrMessageByParam(HWND owner, const char* format, const char* caption, UINT type, ...) {
  if (!format) return 0;
  char text[kMessageSize] = {};
  va_list ap;
  va_start(ap, type);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  return MessageBoxA(owner, text, caption ? caption : "", type);
}

int bxrErrMsgBox(HWND owner, const char* caption) {
  const DWORD code = GetLastError();
  const char* title = bxrIsStrNullSpace(caption) ? "Error" : caption;
  char text[kLoadedTextSize] = {};
  if (code == 0) {
    MessageBoxA(owner, "An internal error has occurred.", title, MB_ICONINFORMATION);
    return 1;
  }
  char system_text[kLoadedTextSize] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 code, 0, system_text, sizeof system_text, nullptr);
  if (n > 0)
    std::snprintf(text, sizeof text, "%d=%s", static_cast<int>(code), system_text);
  else
    std::snprintf(text, sizeof text, "windows errcode=%d", static_cast<int>(code));
  MessageBoxA(owner, text, title, MB_ICONINFORMATION);
  return 0;
}

BOOL bxrSetDlgItemTextByResID(HWND dialog, int control, int id) {
  return SetDlgItemTextA(dialog, control, resource_text(id).c_str());
}

}  // extern "C"
