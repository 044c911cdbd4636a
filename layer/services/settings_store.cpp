// Registry and ini logic of the settings store.
#include "krlayer_settings/settings_store.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core_api.h"

namespace krlayer {

namespace {

bool starts_with_nocase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char a = *text, b = *prefix;
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}


}  // namespace

const char* LangKeyByLangId(int lang_id) { return (lang_id & 0x3FF) == 0x04 ? "cn" : "jp"; }

std::string MainIniName(int app_code, const std::string& override_name) {
  if (!IsBlankText(override_name.c_str())) return override_name;
  const int code = app_code & 0xFFFF;
  if ((code & 0x1000) && !(code & 0x2000)) return "binfo3d.ini";
  return "bxrinfo.ini";
}

std::string LangIniName(const SettingsContext& ctx, const std::string& main_name) {
  if (!ctx.profile) return main_name;
  char value[kNameSize] = {};
  ctx.profile->GetString("LangInfo", LangKeyByLangId(ctx.default_lang_id), value, sizeof value,
                         ctx.app_folder + main_name);
  if (IsBlankText(value)) return main_name;
  return value;
}

std::string LangIniPath(const SettingsContext& ctx) {
  return ctx.app_folder + LangIniName(ctx, MainIniName(ctx.app_code, ctx.main_ini_override));
}

std::string AppKeyword(const SettingsContext& ctx) {
  if (ctx.keyword_given) return ctx.keyword;
  return MainIniText(ctx, "SET", "KEYNAME", kKeywordSize);
}

bool SettingKeyPath(const char* section, const std::string& keyword, std::string* path) {
  path->clear();
  if (!section) section = "";
  const size_t prefix = std::strlen(kExplicitKeyPrefix);
  std::string result;
  if (std::strlen(section) >= prefix && starts_with_nocase(section, kExplicitKeyPrefix)) {
    result = section + prefix;
  } else {
    result = kProductKey;
    if (!keyword.empty()) result += "\\" + keyword;
    if (*section) result += std::string("\\") + section;
  }
  // A longer path would not fit the key path buffer: the section is refused
  // rather than cut, so no other key is ever reached by accident.
  if (result.size() > static_cast<size_t>(kKeyPathSize - 1)) return false;
  *path = result;
  return true;
}

int ReadValue(const SettingsContext& ctx, RegRoot root, const char* section, const char* name,
              void* buf, int size, bool* found) {
  if (found) *found = false;
  if (!ctx.registry || !name || !buf || size <= 0) return 0;
  std::string path;
  if (!SettingKeyPath(section, AppKeyword(ctx), &path)) return 0;
  std::vector<unsigned char> data(static_cast<size_t>(size));
  uint32_t got = 0, kind = 0;
  if (ctx.registry->Read(root, path, name, data.data(), static_cast<uint32_t>(size), &got, &kind) !=
      RegRead::Ok)
    return 0;
  if (got > static_cast<uint32_t>(size)) return 0;
  if (kind == kRegString || kind == 2 /* expandable string */) {
    size_t len = 0;
    while (len < got && data[len]) ++len;
    if (len >= static_cast<size_t>(size)) return 0;  // no room for the terminator
    std::memcpy(buf, data.data(), len);
    static_cast<char*>(buf)[len] = 0;
    if (found) *found = true;
    return static_cast<int>(len);
  }
  std::memcpy(buf, data.data(), got);
  if (found) *found = true;
  return static_cast<int>(got);
}

int ReadValueUserFirst(const SettingsContext& ctx, const char* section, const char* name, void* buf,
                       int size, bool copy_up, uint32_t kind) {
  bool found = false;
  int n = ReadValue(ctx, kRootCurrentUser, section, name, buf, size, &found);
  // A value the user's key holds, even an empty string, is the user's choice
  // and is not replaced from the machine.
  if (n > 0 || found) return n;
  n = ReadValue(ctx, kRootLocalMachine, section, name, buf, size, &found);
  if (n > 0 && copy_up) {
    // Only what was read goes up: the text with its terminator, or the bytes
    // of the machine value, never the rest of the caller's buffer.
    if (kind == kRegString) {
      WriteValue(ctx, kRootCurrentUser, section, name, buf,
                 static_cast<int>(std::strlen(static_cast<const char*>(buf)) + 1), kRegString);
    } else {
      WriteValue(ctx, kRootCurrentUser, section, name, buf, n, kRegBinary);
    }
  }
  return n;
}

int WriteValue(const SettingsContext& ctx, RegRoot root, const char* section, const char* name,
               const void* data, int size, uint32_t kind) {
  if (!ctx.registry || !section || !name || !data || size < 0) return 0;
  std::string path;
  if (!SettingKeyPath(section, AppKeyword(ctx), &path)) return 0;
  return ctx.registry->Write(root, path, name, kind, data, static_cast<uint32_t>(size)) ? 1 : 0;
}

int WriteValueBoth(const SettingsContext& ctx, const char* section, const char* name,
                   const void* data, int size, uint32_t kind) {
  WriteValue(ctx, kRootLocalMachine, section, name, data, size, kind);
  return WriteValue(ctx, kRootCurrentUser, section, name, data, size, kind);
}

bool KeyExists(const SettingsContext& ctx, const char* section) {
  if (!ctx.registry) return false;
  std::string path;
  if (!SettingKeyPath(section, AppKeyword(ctx), &path)) return false;
  return ctx.registry->KeyExists(kRootCurrentUser, path) ||
         ctx.registry->KeyExists(kRootLocalMachine, path);
}

bool CanWriteMachine(const SettingsContext& ctx, const char* section) {
  if (!ctx.registry || !section) return false;
  std::string path;
  if (!SettingKeyPath(section, AppKeyword(ctx), &path)) return false;
  return ctx.registry->CreateKey(kRootLocalMachine, path);
}

int CopyOut(char* buf, int size, const std::string& text) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, text.c_str(), size);
}

const char* SectionOrDefault(const char* section) { return IsBlankText(section) ? "default" : section; }

std::string IntKey(int number) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", number);
  return key;
}

int IniRead(const SettingsContext& ctx, const char* section, const char* key, char* buf, int size,
            const std::string& file) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!ctx.profile || IsBlankText(key) || file.empty()) return 0;
  return ctx.profile->GetString(SectionOrDefault(section), key, buf, size, file);
}

int IniWrite(const SettingsContext& ctx, const char* section, const char* key, const char* text,
             const std::string& file) {
  if (!ctx.profile || IsBlankText(key) || !text || file.empty()) return 0;
  return ctx.profile->WriteString(SectionOrDefault(section), key, text, file) ? 1 : 0;
}

int MainIniRead(const SettingsContext& ctx, const char* section, const char* key, char* buf,
                int size) {
  return IniRead(ctx, section, key, buf, size, LangIniPath(ctx));
}

int MainIniWrite(const SettingsContext& ctx, const char* section, const char* key,
                 const char* text) {
  return IniWrite(ctx, section, key, text, LangIniPath(ctx));
}

std::string MainIniText(const SettingsContext& ctx, const char* section, const char* key,
                        int size) {
  std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 1));
  MainIniRead(ctx, section, key, buf.data(), static_cast<int>(buf.size()));
  return buf.data();
}

std::string EncodeStruct(const void* data, uint32_t size) {
  static const char digits[] = "0123456789ABCDEF";
  const auto* p = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(size * 2 + 2);
  unsigned sum = 0;
  for (uint32_t i = 0; i < size; ++i) {
    text += digits[p[i] >> 4];
    text += digits[p[i] & 15];
    sum += p[i];
  }
  text += digits[(sum >> 4) & 15];
  text += digits[sum & 15];
  return text;
}

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool DecodeStruct(const char* text, void* data, uint32_t size) {
  if (!text || !data) return false;
  const size_t len = std::strlen(text);
  if (len != static_cast<size_t>(size) * 2 + 2) return false;
  std::vector<unsigned char> bytes(size + 1);
  unsigned sum = 0;
  for (uint32_t i = 0; i <= size; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
    if (i < size) sum += bytes[i];
  }
  if ((sum & 0xFF) != bytes[size]) return false;
  std::memcpy(data, bytes.data(), size);
  return true;
}

namespace {
// Struct values longer than this are not read or written: a profile line of
// the platform holds at most 65535 characters.
constexpr uint32_t kMaxStructSize = 0x7FF0;
}  // namespace

int IniReadStruct(const SettingsContext& ctx, const char* section, const char* key, void* data,
                  uint32_t size, const std::string& file) {
  if (!ctx.profile || !data || size == 0 || size > kMaxStructSize || IsBlankText(key) || file.empty())
    return 0;
  // Two more characters than the value needs, so a longer text shows.
  std::vector<char> text(size * 2 + 4);
  ctx.profile->GetString(SectionOrDefault(section), key, text.data(),
                         static_cast<int>(text.size()), file);
  return DecodeStruct(text.data(), data, size) ? 1 : 0;
}

int IniWriteStruct(const SettingsContext& ctx, const char* section, const char* key,
                   const void* data, uint32_t size, const std::string& file) {
  if (!ctx.profile || !data || size == 0 || size > kMaxStructSize || IsBlankText(key) || file.empty())
    return 0;
  return ctx.profile->WriteString(SectionOrDefault(section), key, EncodeStruct(data, size).c_str(),
                                  file)
             ? 1
             : 0;
}

std::string UserDataFolderValue(const SettingsContext& ctx) {
  std::string value = MainIniText(ctx, "SET", "userinfo");
  if (IsBlankText(value.c_str())) value = "userinfo";
  const bool full = value.size() >= 3 &&
                    (value[1] == ':' || (value[0] == '\\' && value[1] == '\\'));
  return full ? value : ctx.app_folder + value;
}

}  // namespace krlayer
