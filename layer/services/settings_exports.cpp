// Exported registry and ini functions of the settings store.
#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "layer_settings.h"
#include "krlayer_settings/settings_store.h"

using krlayer::CurrentContext;
using krlayer::kRegBinary;
using krlayer::kRegString;
using krlayer::RegRoot;

namespace krlayer {
extern char g_main_ini_override[kNameSize];
}

namespace {

RegRoot root_of(void* root) { return reinterpret_cast<RegRoot>(root); }

std::string app_file(const krlayer::SettingsContext& ctx, const char* file) {
  if (ctx.app_folder.empty() || !file) return {};
  const std::string path = ctx.app_folder + file;
  if (path.size() >= static_cast<size_t>(krlayer::kNameSize)) return {};
  return path;
}

// The common file of a name in %APPDATA%\kestrel, folders created; empty when
// it cannot be made.
std::string common_file(const krlayer::SettingsContext& ctx, const char* file) {
  if (!ctx.files || IsBlankText(file)) return {};
  const std::string appdata = ctx.files->AppDataFolder();
  if (appdata.empty()) return {};
  const std::string folder = appdata + "\\kestrel";
  if (!ctx.files->MakeFolder(appdata) || !ctx.files->MakeFolder(folder)) return {};
  const std::string path = folder + "\\" + file;
  if (path.size() >= 260) return {};
  return path;
}

}  // namespace

extern "C" {

int bxrReadSettingofStr(const char* section, const char* name, char* buf, int size) {
  return krlayer::ReadValueUserFirst(CurrentContext(), section, name, buf, size, true, kRegString);
}

int bxrReadSettingofBinary(const char* section, const char* name, void* buf, int size) {
  return krlayer::ReadValueUserFirst(CurrentContext(), section, name, buf, size, true, kRegBinary);
}

int bxrReadSetting(const char* section, const char* name, void* buf, int size) {
  return krlayer::ReadValueUserFirst(CurrentContext(), section, name, buf, size, false, kRegBinary);
}

int bxrReadSettingEx(void* root, const char* section, const char* name, void* buf, int size) {
  if (!name || !buf) return 0;
  return krlayer::ReadValue(CurrentContext(), root_of(root), section, name, buf, size);
}

int bxrWriteSettingofStr(const char* section, const char* name, const char* text) {
  if (!text) return 0;
  return krlayer::WriteValueBoth(CurrentContext(), section, name, text,
                                 static_cast<int>(std::strlen(text) + 1), kRegString);
}

int bxrWriteSettingofBinary(const char* section, const char* name, const void* data, int size) {
  if (size < 0) return 0;
  return krlayer::WriteValueBoth(CurrentContext(), section, name, data, size, kRegBinary);
}

int bxrWriteSettingEx(void* root, const char* section, const char* name, const void* data, int size,
                      int kind) {
  if (!section || !name || !data) return 0;
  if (kind == 1) {
    const char* text = static_cast<const char*>(data);
    return krlayer::WriteValue(CurrentContext(), root_of(root), section, name, text,
                               static_cast<int>(std::strlen(text) + 1), kRegString);
  }
  return krlayer::WriteValue(CurrentContext(), root_of(root), section, name, data, size, kRegBinary);
}

int KRRegkeyIsExist(const char* section) {
  return krlayer::KeyExists(CurrentContext(), section) ? 1 : 0;
}

int bxrCanWriteMachineSetting(const char* section) {
  return krlayer::CanWriteMachine(CurrentContext(), section) ? 1 : 0;
}

int bxrGetPrivateInifileString(const char* section, const char* key, char* buf, int size) {
  return krlayer::MainIniRead(CurrentContext(), section, key, buf, size);
}

int bxrWritePrivateInifileString(const char* section, const char* key, const char* text) {
  return krlayer::MainIniWrite(CurrentContext(), section, key, text);
}

int bxrGetPrivateInifileStringByIntKey(const char* section, int key, char* buf, int size) {
  return krlayer::MainIniRead(CurrentContext(), section, krlayer::IntKey(key).c_str(), buf, size);
}

int bxrWritePrivateInifileStringByIntKey(const char* section, int key, const char* text) {
  return krlayer::MainIniWrite(CurrentContext(), section, krlayer::IntKey(key).c_str(), text);
}

int bxrGetMainIniFileName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  return krlayer::CopyOut(buf, size, krlayer::MainIniName(ctx.app_code, ctx.main_ini_override));
}

int bxrGetLangIniFileName(char* buf, int size, const char* main_ini) {
  if (!buf || size <= 0) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string main_name =
      IsBlankText(main_ini) ? krlayer::MainIniName(ctx.app_code, ctx.main_ini_override) : main_ini;
  return krlayer::CopyOut(buf, size, krlayer::LangIniName(ctx, main_name));
}

int KRSetMainIniFileName(const char* name) {
  if (!name) return 0;
  return bxr_strncpy(krlayer::g_main_ini_override, name, krlayer::kNameSize);
}

int bxrGetPrivateInifileStringByFullFileName(const char* section, const char* key, char* buf,
                                             int size, const char* file) {
  if (!file) {
    if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  return krlayer::IniRead(CurrentContext(), section, key, buf, size, file);
}

int bxrWritePrivateInifileStringByFullFileName(const char* section, const char* key,
                                               const char* text, const char* file) {
  if (!file) return 0;
  return krlayer::IniWrite(CurrentContext(), section, key, text, file);
}

int bxrGetPrivateInifileStringByFileName(const char* section, const char* key, char* buf, int size,
                                         const char* file) {
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = app_file(ctx, file);
  if (path.empty()) {
    if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  return krlayer::IniRead(ctx, section, key, buf, size, path);
}

int bxrWritePrivateInifileStringByFileName(const char* section, const char* key, const char* text,
                                           const char* file) {
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = app_file(ctx, file);
  if (path.empty()) return 0;
  return krlayer::IniWrite(ctx, section, key, text, path);
}

int bxrGetPrivateInifileStringByIntKeyByFileName(const char* section, int key, char* buf, int size,
                                                 const char* file) {
  return bxrGetPrivateInifileStringByFileName(section, krlayer::IntKey(key).c_str(), buf, size,
                                              file);
}

int bxrWritePrivateInifileStringByIntKeyByFileName(const char* section, int key, const char* text,
                                                   const char* file) {
  return bxrWritePrivateInifileStringByFileName(section, krlayer::IntKey(key).c_str(), text, file);
}

int bxrGetPrivateInifileStructByFileName(const char* section, const char* key, void* data, int size,
                                         const char* file) {
  if (!data || size <= 0) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = app_file(ctx, file);
  if (path.empty()) return 0;
  return krlayer::IniReadStruct(ctx, section, key, data, static_cast<uint32_t>(size), path);
}

int bxrWritePrivateInifileStructByFileName(const char* section, const char* key, const void* data,
                                           int size, const char* file) {
  if (!data || size <= 0) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = app_file(ctx, file);
  if (path.empty()) return 0;
  return krlayer::IniWriteStruct(ctx, section, key, data, static_cast<uint32_t>(size), path);
}

int bxrGetPrivateInifileStructByIntKeyByFileName(const char* section, int key, void* data, int size,
                                                 const char* file) {
  return bxrGetPrivateInifileStructByFileName(section, krlayer::IntKey(key).c_str(), data, size,
                                              file);
}

int bxrWritePrivateInifileStructByIntKeyByFileName(const char* section, int key, const void* data,
                                                   int size, const char* file) {
  return bxrWritePrivateInifileStructByFileName(section, krlayer::IntKey(key).c_str(), data, size,
                                                file);
}

int bxrMakeCommonFileName(char* buf, int size, const char* file) {
  if (!buf || size <= 0) return 0;
  const std::string path = common_file(CurrentContext(), file);
  if (path.empty() || path.size() >= static_cast<size_t>(size)) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  return krlayer::CopyOut(buf, size, path);
}

int bxrGetStringFromCommonFile(void*, const char* section, const char* key, char* buf, int size,
                               const char* file) {
  if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = common_file(ctx, file);
  if (path.empty()) return 0;
  return krlayer::IniRead(ctx, section, key, buf, size, path);
}

int bxrWriteStringFromCommonFile(void*, const char* section, const char* key, const char* text,
                                 const char* file) {
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = common_file(ctx, file);
  if (path.empty()) return 0;
  return krlayer::IniWrite(ctx, section, key, text, path);
}

int KRCommDataIsExist(void*, const char* section, const char* file) {
  const krlayer::SettingsContext ctx = CurrentContext();
  const std::string path = common_file(ctx, file);
  if (path.empty() || !ctx.profile) return 0;
  char entries[1024] = {};
  return ctx.profile->GetSection(krlayer::SectionOrDefault(section), entries, sizeof entries, path);
}

int bxrGetChangedIniIntSetting(const char* section, const char* key) {
  if (!section || !key) return 0;
  char text[100] = {};
  bxrGetPrivateInifileString(section, key, text, sizeof text);
  const int ini_value = bxratoi(text);
  unsigned char stored[4] = {};
  bxrReadSettingofBinary(section, key, stored, sizeof stored);
  const int reg_value = static_cast<int>(static_cast<uint32_t>(stored[0]) |
                                         (static_cast<uint32_t>(stored[1]) << 8) |
                                         (static_cast<uint32_t>(stored[2]) << 16) |
                                         (static_cast<uint32_t>(stored[3]) << 24));
  return ini_value != reg_value ? ini_value : 0;
}

int BxrGetCurrentAppPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  if (ctx.app_folder.empty() || ctx.app_folder.size() >= static_cast<size_t>(size)) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  krlayer::CopyOut(buf, size, ctx.app_folder);
  return 1;
}

int bxrMakeAppPathFileName(char* buf, int size, const char* file) {
  if (!buf || size <= 0 || !file) return 0;
  const krlayer::SettingsContext ctx = CurrentContext();
  if (ctx.app_folder.empty()) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  return krlayer::CopyOut(buf, size, ctx.app_folder + file);
}

int KRGetUserDataPathName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const krlayer::SettingsContext ctx = CurrentContext();
  if (ctx.app_folder.empty() || !ctx.files) return 0;
  std::string folder = ctx.files->FullPath(krlayer::UserDataFolderValue(ctx));
  if (folder.empty()) return 0;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  if (!ctx.files->FolderExists(folder)) ctx.files->MakeFolder(folder.substr(0, folder.size() - 1));
  if (folder.size() >= static_cast<size_t>(size)) return 0;  // never a cut path
  return krlayer::CopyOut(buf, size, folder);
}

int KRGetSysInfoPathName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  char folder[krlayer::kNameSize];
  if (KRGetUserDataPathName(folder, sizeof folder) == 0) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  const std::string path = std::string(folder) + "sysinfo\\";
  if (path.size() >= static_cast<size_t>(size)) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return 0;
  }
  return krlayer::CopyOut(buf, size, path);
}

}  // extern "C"
