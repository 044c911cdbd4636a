// Parts-code files, the catalog database folder with its recent list, and
// the view, selection and window-position settings of the catalog browser.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "layer_edition.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "krlayer_settings/settings_store.h"

namespace {

constexpr int kPathSize = 256;      // folder and file names of this area
constexpr int kSectionSize = 4096;  // a parts-code section, read or written
int g_not_write_rect = 0;

int read_int(const char* section, const char* name) {
  unsigned char b[4] = {};
  if (bxrReadSettingofBinary(section, name, b, sizeof b) != 4) return 0;
  return static_cast<int>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

int write_int(const char* section, const char* name, int value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  return bxrWriteSettingofBinary(section, name, b, sizeof b);
}

std::string recent_name(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", "BXRDBPATH", n);
  return name;
}

std::string with_backslash(const std::string& folder) {
  return krlayer::EndsWithBackslash(folder) ? folder : folder + "\\";
}

bool same_folder(const std::string& a, const std::string& b) {
  return krlayer::UpperSingleBytes(a) == krlayer::UpperSingleBytes(b);
}

// A maker name names a file of the partcode folder: it may not reach out of
// the folder. Path marks outside double-byte characters, drive colons and
// names made only of dots are refused.
bool plain_file_name(const char* name) {
  bool only_dots = true;
  for (size_t i = 0; name[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (bxrIsTwoByteChar(c) && name[i + 1]) {
      ++i;
      only_dots = false;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || c < 0x20) return false;
    if (c != '.' && c != ' ') only_dots = false;
  }
  return !only_dots;
}

// A value of a parts-code entry may not break into a second line.
bool one_line(const char* text) { return std::strpbrk(text, "\r\n") == nullptr; }

}  // namespace

namespace krlayer {

std::string ReadRecentDataBasePath(int n) {
  char buf[kPathSize] = {};
  bxrReadSettingofStr("FILE", recent_name(n).c_str(), buf, sizeof buf);
  return buf;
}

std::vector<MenuItem> RecentMenuItems(const std::string& current,
                                      const std::vector<std::string>& entries) {
  std::vector<MenuItem> items;
  if (IsBlankText(current.c_str())) return items;
  char text[kPathSize + 16];
  std::snprintf(text, sizeof text, "&%d %s", 1, current.c_str());
  items.push_back({kRecentMenuFirst, text});
  const bool current_marked = EndsWithBackslash(current);
  int m = 2;
  for (int n = 1; n <= kRecentCount && n <= static_cast<int>(entries.size()); ++n) {
    const std::string& entry = entries[static_cast<size_t>(n - 1)];
    if (IsBlankText(entry.c_str())) continue;
    const std::string compared = current_marked ? with_backslash(entry) : entry;
    if (same_folder(compared, current)) continue;
    std::snprintf(text, sizeof text, "&%d %s", m++, entry.c_str());
    items.push_back({kRecentMenuFirst + n, text});
  }
  return items;
}

}  // namespace krlayer

extern "C" {

// --- parts-code files ---

int bxrGetPartsCodeFileName(const char* code, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (IsBlankText(code) || !plain_file_name(code)) return 0;
  char folder[krlayer::kNameSize];
  if (KRGetUserDataPathName(folder, sizeof folder) == 0) return 0;
  const std::string dir = std::string(folder) + "partcode";
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  if (!ctx.files || (!ctx.files->FolderExists(dir) && !ctx.files->MakeFolder(dir))) return 0;
  const std::string path = dir + "\\" + code + ".ini";
  if (path.size() >= static_cast<size_t>(kPathSize) || path.size() >= static_cast<size_t>(size))
    return 0;
  return krlayer::CopyOut(buf, size, path);
}

int bxrGetIniSectionKeyValue(const char* section, const char* key, char* buf, int size,
                             const char* file) {
  if (IsBlankText(section) || IsBlankText(key) || IsBlankText(file) || !buf || size <= 0) return 0;
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  if (!ctx.profile) return 0;
  std::vector<char> entries(kSectionSize + 2, '\0');
  const int n = ctx.profile->GetSection(section, entries.data(), kSectionSize, file);
  if (n <= 0) return 0;
  const std::string wanted = krlayer::UpperSingleBytes(key);
  // The first entry, in file order, whose whole key is the one asked for.
  for (const char* p = entries.data(); *p && p < entries.data() + n; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p, '=');
    if (!eq) continue;
    if (krlayer::UpperSingleBytes(std::string(p, eq)) != wanted) continue;
    return bxr_strncpy(buf, eq + 1, size);
  }
  return 0;
}

int bxrGetPartsCodeValue(const char* model, const char* code, const char* key, char* buf,
                         int size) {
  if (IsBlankText(model) || IsBlankText(code) || !buf || size < 1) return 0;
  char file[kPathSize];
  if (bxrGetPartsCodeFileName(code, file, sizeof file) == 0) return 0;
  return bxrGetIniSectionKeyValue(model, key, buf, size, file);
}

int KRWritePartsCodePartsID(const char* model, const char* partsid, const char* code,
                            const char* maker_id, const char* link) {
  if (IsBlankText(model) || IsBlankText(code) || IsBlankText(partsid)) return 0;
  const char* values[3] = {partsid, maker_id ? maker_id : "", link ? link : ""};
  const char* keys[3] = {"PID", "KRMKID", "MKLK"};
  std::string entries;
  for (int i = 0; i < 3; ++i) {
    if (!one_line(values[i])) return 0;
    entries += std::string(keys[i]) + "=" + values[i];
    entries.push_back('\0');
  }
  entries.push_back('\0');
  if (entries.size() > static_cast<size_t>(kSectionSize)) return 0;
  char file[kPathSize];
  if (bxrGetPartsCodeFileName(code, file, sizeof file) == 0) return 0;
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  if (!ctx.profile) return 0;
  return ctx.profile->WriteSection(model, entries.data(), file) ? 1 : 0;
}

int KRGetPartsIDFromPartsCode(const char* model, const char* code, char* buf, int size) {
  return bxrGetPartsCodeValue(model, code, "PID", buf, size);
}

int KRGetKRMakerIDFromPartsCode(const char* model, const char* code, char* buf, int size) {
  return bxrGetPartsCodeValue(model, code, "KRMKID", buf, size);
}

int KRGetKRMakerLinkFromPartsCode(const char* model, const char* code, char* buf, int size) {
  return bxrGetPartsCodeValue(model, code, "MKLK", buf, size);
}

// --- database folder ---

int bxrGetAppDataBaseFolder(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  char sub[260] = {};
  bxrGetDataBaseSubFolder(sub, sizeof sub);
  std::string folder = ctx.app_folder;
  if (!IsBlankText(sub)) {
    const std::string whole = ctx.app_folder + sub + "\\";
    if (whole.size() < static_cast<size_t>(size)) folder = whole;
  }
  if (folder.size() >= static_cast<size_t>(size)) return 0;
  return krlayer::CopyOut(buf, size, folder);
}

int bxrInitDataBasePath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const int read = bxrReadSettingofStr("FILE", "BXRDBPATH", buf, size);
  std::string folder = read > 0 ? std::string(buf) : std::string();
  if (IsBlankText(folder.c_str())) {
    char def[krlayer::kNameSize] = {};
    bxrGetDefaultDataBasePath(def);
    folder = def;
    if (IsBlankText(folder.c_str())) {
      char app[krlayer::kNameSize] = {};
      bxrGetAppDataBaseFolder(app, sizeof app);
      folder = app;
    }
  }
  folder = with_backslash(folder);
  const krlayer::SettingsContext ctx = krlayer::CurrentContext();
  if (ctx.files) {
    const std::string full = ctx.files->FullPath(folder);
    if (!full.empty() && full.size() < static_cast<size_t>(kPathSize)) folder = with_backslash(full);
  }
  krlayer::CopyOut(buf, size, folder);
  bxrSetDataBasePath(buf);
  bxrSetDataBaseCatfileName("kestrel.tdm");
  return read > 0 && !IsBlankText(buf) ? read : 0;
}

int bxrWriteDataBasePathSetting(const char* folder) {
  if (!folder) return 0;
  return bxrWriteSettingofStr("FILE", "BXRDBPATH", folder);
}

int bxrPushRecentDataBasePath(const char* folder) {
  if (IsBlankText(folder)) return 0;
  const std::string pushed = with_backslash(folder);
  std::vector<std::string> entries(krlayer::kRecentCount + 1);
  int k = krlayer::kRecentCount;
  for (int n = 1; n <= krlayer::kRecentCount; ++n) {
    entries[static_cast<size_t>(n)] = krlayer::ReadRecentDataBasePath(n);
    if (same_folder(with_backslash(entries[static_cast<size_t>(n)]), pushed)) k = n;
  }
  for (int n = k - 1; n >= 1; --n)
    bxrWriteSettingofStr("FILE", recent_name(n + 1).c_str(), entries[static_cast<size_t>(n)].c_str());
  return bxrWriteSettingofStr("FILE", recent_name(1).c_str(), folder);
}

int bxrMigrateDataBasePathSetting(void) {
  const int ini_value = bxrGetChangedIniIntSetting("FILE", "DBPATH_KRS");
  if (ini_value == 0) return 0;
  char current[kPathSize] = {};
  bxrInitDataBasePath(current, sizeof current);
  bxrPushRecentDataBasePath(current);
  char def[krlayer::kNameSize] = {};
  bxrGetDefaultDataBasePath(def);
  if (IsBlankText(def)) bxrGetAppDataBaseFolder(def, sizeof def);
  bxrWriteDataBasePathSetting(def);
  write_int("FILE", "DBPATH_KRS", ini_value);
  return 1;
}

int bxrReadDataBaseStatus(void) { return read_int("FILE", "DBSTATUS"); }
int bxrWriteDataBaseStatus(int status) { return write_int("FILE", "DBSTATUS", status); }

// --- selections and window positions ---

int bxrReadSelDrawView(void) {
  const int view = read_int("SELSET", "DRAWVIEW");
  return view >= 0 && view <= 7 ? view : 0;
}
int bxrWriteSelDrawView(int view) { return write_int("SELSET", "DRAWVIEW", view); }
int bxrReadSelView3DStatus(void) { return read_int("SELSET", "VIEW3DSS"); }
int bxrWriteSelView3DStatus(int state) { return write_int("SELSET", "VIEW3DSS", state); }
int bxrReadSelDataIndex(void) {
  const int index = read_int("SELSET", "DATAINDEX");
  return index < 0 ? 0 : index;
}
int bxrWriteSelDataIndex(int index) { return write_int("SELSET", "DATAINDEX", index); }

int bxrReadSelPartsIDCat(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  return bxrReadSettingofStr("SELSET", "PARTSID_CAT", buf, size);
}

int bxrWriteSelPartsIDCat(const char* partsid) {
  if (IsBlankText(partsid)) return 0;
  return bxrWriteSettingofStr("SELSET", "PARTSID_CAT", partsid);
}

int bxrReadWinPosStatus(void) { return read_int("WINPOS", "STATUS"); }

int bxrReadWinPosValue(const char* name, int* value) {
  if (!name || !value) return 0;
  unsigned char b[4] = {};
  const int n = bxrReadSettingofBinary("WINPOS", name, b, sizeof b);
  if (n != 4) return 0;
  *value = read_int("WINPOS", name);
  return n;
}

int KRIsNotWriteRectStatus(void) { return g_not_write_rect; }
int KRSetNotWriteRectStatus(int flag) {
  const int old = g_not_write_rect;
  g_not_write_rect = flag;
  return old;
}

}  // extern "C"
