// The settings store: registry values below the product key (current user
// first, then the machine, copied up), the main ini file of the application
// folder with its language redirect, other ini files and checksummed structs.
// The logic works over the platform interfaces of settings_backend.h.
#pragma once

#include <cstdint>
#include <string>

#include "krlayer_settings/settings_backend.h"

namespace krlayer {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
constexpr const char* kExplicitKeyPrefix = "\\HKEY_ROOTKEY\\";
constexpr int kKeyPathSize = 400;   // key paths hold at most 399 characters
constexpr int kKeywordSize = 256;   // the application keyword, 255 characters
constexpr int kNameSize = 1024;     // file names and paths

// Everything a settings call depends on, gathered by the caller.
struct SettingsContext {
  Registry* registry = nullptr;
  Profile* profile = nullptr;
  FileSystem* files = nullptr;
  std::string app_folder;         // the application folder, ending in a backslash
  int default_lang_id = 1041;     // the system default language identifier
  int app_code = 0;               // the process-wide application code
  std::string main_ini_override;  // name set by the host, blank for none
  // A keyword given by the caller instead of the one of the main ini file
  // (the CAD plug-ins take it from the layer when it is loaded).
  bool keyword_given = false;
  std::string keyword;
};

// The context of the current call: the platform's registry, profile files
// and folders (or the stand-ins a test installed), the application folder,
// the system language and the process-wide application code and ini name.
SettingsContext CurrentContext();
// Fills the platform's part of a context (registry, profile, files, folder,
// language); provided once per platform.
void PlatformContext(SettingsContext* ctx);
// Replaces the platform's backends and values for tests; null backends and an
// empty folder restore the platform's own. A language of 0 keeps the system's.
void SetTestPlatform(Registry* registry, Profile* profile, FileSystem* files,
                     const std::string& app_folder, int default_lang_id);

// "cn" for a Chinese primary language (low 10 bits 0x04), else "jp".
const char* LangKeyByLangId(int lang_id);

// The main ini file name without the language redirect.
std::string MainIniName(int app_code, const std::string& override_name);
// The file that main ini reads and writes go to: the redirect named under the
// language key of section LangInfo, else the main ini file; a full path.
std::string LangIniPath(const SettingsContext& ctx);
// The redirected name (without folder) given a main ini name.
std::string LangIniName(const SettingsContext& ctx, const std::string& main_name);

// The application keyword: SET/KEYNAME of the main ini file.
std::string AppKeyword(const SettingsContext& ctx);
// Key path of a section below a root; false when it would pass 399 characters.
bool SettingKeyPath(const char* section, const std::string& keyword, std::string* path);

// Registry reads and writes. `kind` is kRegString or kRegBinary.
// Read from one root; the buffer is changed only on success. Returns the
// string length or byte count, 0 when missing. *found tells a stored empty
// string apart from a missing value.
int ReadValue(const SettingsContext& ctx, RegRoot root, const char* section, const char* name,
              void* buf, int size, bool* found = nullptr);
// Current user first, then the machine; `copy_up` writes a machine value found
// this way into the current user's key (only the bytes read).
int ReadValueUserFirst(const SettingsContext& ctx, const char* section, const char* name, void* buf,
                       int size, bool copy_up, uint32_t kind);
int WriteValue(const SettingsContext& ctx, RegRoot root, const char* section, const char* name,
               const void* data, int size, uint32_t kind);
// Writes to the machine, then to the current user; the user result counts.
int WriteValueBoth(const SettingsContext& ctx, const char* section, const char* name,
                   const void* data, int size, uint32_t kind);
bool KeyExists(const SettingsContext& ctx, const char* section);
bool CanWriteMachine(const SettingsContext& ctx, const char* section);

// Ini strings of a full file name; a blank section stands for "default".
int IniRead(const SettingsContext& ctx, const char* section, const char* key, char* buf, int size,
            const std::string& file);
int IniWrite(const SettingsContext& ctx, const char* section, const char* key, const char* text,
             const std::string& file);
// The main ini file (redirect applied).
int MainIniRead(const SettingsContext& ctx, const char* section, const char* key, char* buf,
                int size);
int MainIniWrite(const SettingsContext& ctx, const char* section, const char* key,
                 const char* text);
std::string MainIniText(const SettingsContext& ctx, const char* section, const char* key,
                        int size = kNameSize);

// Checksummed structs in the platform's profile struct format: two upper-case
// hex digits per byte and two more for the 8-bit sum of the bytes.
std::string EncodeStruct(const void* data, uint32_t size);
// Decodes text into data; false when the length, a digit or the sum is wrong
// (data is then unchanged).
bool DecodeStruct(const char* text, void* data, uint32_t size);
int IniReadStruct(const SettingsContext& ctx, const char* section, const char* key, void* data,
                  uint32_t size, const std::string& file);
int IniWriteStruct(const SettingsContext& ctx, const char* section, const char* key,
                   const void* data, uint32_t size, const std::string& file);

// Copies a text into a caller buffer (cleared first, at most size - 1 bytes,
// no double-byte character split); the copied length.
int CopyOut(char* buf, int size, const std::string& text);
// The section name a blank or missing one stands for.
const char* SectionOrDefault(const char* section);
// A decimal key ("%d").
std::string IntKey(int number);
// The user data folder value of SET/userinfo resolved against the
// application folder (not normalised, not created).
std::string UserDataFolderValue(const SettingsContext& ctx);

}  // namespace krlayer
