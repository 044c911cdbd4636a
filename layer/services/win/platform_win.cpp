// The platform's registry, profile files and folders for the settings store,
// and the application folder of the main module.
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "../core_api.h"
#include "../layer_settings.h"
#include "../layer_internal.h"
#include "../profile_cache.h"
#include "krlayer_settings/settings_store.h"

namespace {

// The main module's file name (KRSetKRMainModuleFileName), 1023 characters.
char g_main_module_name[1024] = "bxrlayer.dll";

class WinProfile : public krlayer::Profile {
 public:
  int GetString(const char* section, const char* key, char* buf, int size,
                const std::string& file) override {
    if (!buf || size <= 0) return 0;
    return static_cast<int>(
        GetPrivateProfileStringA(section, key, "", buf, static_cast<DWORD>(size), file.c_str()));
  }
  bool WriteString(const char* section, const char* key, const char* text,
                   const std::string& file) override {
    return WritePrivateProfileStringA(section, key, text, file.c_str()) != 0;
  }
  int GetSection(const char* section, char* buf, int size, const std::string& file) override {
    if (!buf || size <= 0) return 0;
    return static_cast<int>(
        GetPrivateProfileSectionA(section, buf, static_cast<DWORD>(size), file.c_str()));
  }
  bool WriteSection(const char* section, const char* entries, const std::string& file) override {
    return WritePrivateProfileSectionA(section, entries, file.c_str()) != 0;
  }
};

// The stamp of a profile file named by a full path. The platform looks for a
// file named without a folder in the Windows folder, so such a name is not
// stamped (and not kept).
bool profile_stamp(const std::string& file, krlayer::FileStamp* stamp) {
  const bool full = file.size() > 2 && ((file[1] == ':' && (file[2] == '\\' || file[2] == '/')) ||
                                         (file[0] == '\\' && file[1] == '\\'));
  if (!full) return false;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  *stamp = krlayer::FileStamp();
  stamp->taken_at = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  stamp->exists = true;
  stamp->size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp->write_time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
  return true;
}

// The bytes of a profile file, read at once so that its keys are answered
// from one read of the file.
bool profile_bytes(const std::string& file, std::string* bytes) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (64 << 20);
  if (ok) {
    bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    ok = bytes->empty() ||
         (ReadFile(h, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &got, nullptr) &&
          got == bytes->size());
  }
  CloseHandle(h);
  return ok;
}

class WinFiles : public krlayer::FileSystem {
 public:
  std::string FullPath(const std::string& path) override {
    char full[MAX_PATH * 4] = {};
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return {};
    return full;
  }
  bool FolderExists(const std::string& path) override {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool MakeFolder(const std::string& path) override {
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
  }
  std::string AppDataFolder() override {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
      return {};
    return folder;
  }
};

// The folder of the main module (else of the program) with a backslash.
std::string app_folder() { return krlayer::ModuleFolder(GetModuleHandleA(g_main_module_name)); }

}  // namespace

namespace krlayer {

void PlatformContext(SettingsContext* ctx) {
  static WinProfile platform_profile;
  // The settings read the same ini entries hundreds of times while the
  // browser starts: they are answered from one read of the file while it
  // keeps its stamp.
  static CachedProfile profile(&platform_profile, profile_stamp, profile_bytes);
  static WinFiles files;
  ctx->registry = PlatformRegistry();
  ctx->profile = &profile;
  ctx->files = &files;
  ctx->app_folder = app_folder();
  ctx->default_lang_id = GetSystemDefaultLangID();
}

}  // namespace krlayer

extern "C" {

int KRSetKRMainModuleFileName(const char* name) {
  if (bxrIsStrNullSpace(name)) return 1;
  bxr_strncpy(g_main_module_name, name, sizeof g_main_module_name);
  return 0;
}

void* KRGetMainModuleHandle(void) {
  HMODULE module = GetModuleHandleA(g_main_module_name);
  if (!module) module = GetModuleHandleA("bxrlayer.dll");
  return module;
}

}  // extern "C"
