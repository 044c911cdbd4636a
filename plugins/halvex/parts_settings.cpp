// Loading and storing the settings of the Halvex parts command.
#include "parts_settings.h"

#include <cstdio>
#include <cstring>

#include "hvhost_ops.h"
#include "kr_port.h"
#include "plugin_settings.h"

namespace hvset {

namespace {

// Section of the placement settings, the welcome switch and the parts text settings below it.
constexpr const char* kCadSet = "CADSET";
constexpr const char* kPartsInfo = "CADSET\\PARTSINFO";
constexpr const char* kMorvikSet = "MORVIKSET";

// The base name followed by the index: key("COLOR", 3) is "COLOR3".
std::string key(const char* base, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%d", base, i);
  return buf;
}

void read_int(const char* section, const char* name, int* value) {
  int v = 0;
  // The value is left unchanged unless the read succeeds, so defaults survive absent keys.
  if (krplug::ReadSettingInt(section, name, &v)) *value = v;
}

// A 2-byte value, kept when absent.
void read_short(const char* section, const char* name, int* value) {
  uint8_t bytes[2] = {};
  // Only a value of exactly 2 bytes is taken, read as signed little-endian. Bytes FF FF give -1.
  if (krplug::ReadSettingBinary(section, name, bytes, sizeof bytes) == 2)
    *value = static_cast<int16_t>(kr_get_le16(bytes));
}

bool write_short(const char* section, const char* name, int value) {
  uint8_t bytes[2];
  // Only the low 16 bits are stored: 70000 is written as 4464.
  kr_put_le16(bytes, static_cast<uint16_t>(value));
  return krplug::WriteSettingBinary(section, name, bytes, sizeof bytes) != 0;
}

void read_text(const char* section, const char* name, std::string* value) {
  char buf[1024] = {};
  // Only a non-empty stored text replaces the value.
  if (krplug::ReadSettingStr(section, name, buf, sizeof buf) > 0) *value = buf;
}

// A text is written only when it is not empty.
bool write_text(const char* section, const char* name, const std::string& text) {
  // An empty text writes nothing and still counts as success, so a text stored earlier stays in
  // place.
  if (text.empty()) return true;
  return krplug::WriteSettingStr(section, name, text.c_str()) != 0;
}

// Set by SetIniAccess. When it is null, the platform's access is used.
const IniAccess* g_ini = nullptr;
const IniAccess* PlatformIni();

}  // namespace

// ---- Placement settings -------------------------------------------------------
PlacementSettings DefaultPlacementSettings() {
  static const int kColorDefaults[kColors] = {0, 1, 12, 9, 10, 11, 13, 8, 15, 1, 4, 5, 2, 3, 6, 7};
  static const int kLineTypeDefaults[kLineTypes] = {0, 2, 1, 5, 7, 0};
  PlacementSettings s{};
  for (int i = 0; i < kColors; ++i) {
    s.color[i] = kColorDefaults[i];
    s.current_color[i] = 1;
  }
  for (int i = 0; i < kLineTypes; ++i) {
    s.line_type[i] = kLineTypeDefaults[i];
    s.place_status[i] = 1;
    // Line type 3 is the only one whose current_line_type defaults to 0, and types 3 and 5 the
    // only ones whose current_line_width does.
    s.current_line_type[i] = i == 3 ? 0 : 1;
    s.line_width[i] = 0;
    s.current_line_width[i] = (i == 3 || i == 5) ? 0 : 1;
  }
  s.orig_dot_status = 0;
  s.refer_edit_status = 1;
  return s;
}

PlacementSettings LoadPlacementSettings() {
  PlacementSettings s = DefaultPlacementSettings();
  // Starts at 1, so colour 0 is never read or saved and always keeps its default.
  for (int i = 1; i < kColors; ++i) {
    read_int(kCadSet, key("COLOR", i).c_str(), &s.color[i]);
    read_int(kCadSet, key("CURRENT_COLOR", i).c_str(), &s.current_color[i]);
  }
  for (int i = 0; i < kLineTypes; ++i) {
    read_int(kCadSet, key("LINETYPE", i).c_str(), &s.line_type[i]);
    read_int(kCadSet, key("HAITISTATUS", i).c_str(), &s.place_status[i]);
    read_int(kCadSet, key("CURRENT_LINETYPE", i).c_str(), &s.current_line_type[i]);
    read_int(kCadSet, key("LINEWIDTH", i).c_str(), &s.line_width[i]);
    read_int(kCadSet, key("CURRENT_LINEWIDTH", i).c_str(), &s.current_line_width[i]);
  }
  read_int(kCadSet, "OrigDotStatus", &s.orig_dot_status);
  read_int(kCadSet, "ReferEditStatus", &s.refer_edit_status);
  return s;
}

bool SavePlacementSettings(const PlacementSettings& s) {
  // Every key is written even after a failure; ok is false if any write failed.
  bool ok = true;
  for (int i = 1; i < kColors; ++i) {
    ok &= krplug::WriteSettingInt(kCadSet, key("COLOR", i).c_str(), s.color[i]) != 0;
    ok &= krplug::WriteSettingInt(kCadSet, key("CURRENT_COLOR", i).c_str(), s.current_color[i]) != 0;
  }
  for (int i = 0; i < kLineTypes; ++i) {
    ok &= krplug::WriteSettingInt(kCadSet, key("LINETYPE", i).c_str(), s.line_type[i]) != 0;
    ok &= krplug::WriteSettingInt(kCadSet, key("HAITISTATUS", i).c_str(), s.place_status[i]) != 0;
    ok &= krplug::WriteSettingInt(kCadSet, key("CURRENT_LINETYPE", i).c_str(),
                                  s.current_line_type[i]) != 0;
    ok &= krplug::WriteSettingInt(kCadSet, key("LINEWIDTH", i).c_str(), s.line_width[i]) != 0;
    ok &= krplug::WriteSettingInt(kCadSet, key("CURRENT_LINEWIDTH", i).c_str(),
                                  s.current_line_width[i]) != 0;
  }
  ok &= krplug::WriteSettingInt(kCadSet, "OrigDotStatus", s.orig_dot_status) != 0;
  ok &= krplug::WriteSettingInt(kCadSet, "ReferEditStatus", s.refer_edit_status) != 0;
  return ok;
}

// ---- Text settings ------------------------------------------------------------
bool ReadLeadingNumber(const char* text, double* value) {
  // True only when kr_parse_decimal consumed at least one character. On false the value is not
  // touched.
  if (!text) return false;
  const char* end = text;
  const double v = kr_parse_decimal(text, &end);
  if (end == text) return false;
  *value = v;
  return true;
}

std::vector<std::string> ParseHistory(const char* stored) {
  std::vector<std::string> list;
  if (!stored) return list;
  const char* p = stored;
  // Splits at commas and keeps items whose leading number is non-negative, at most kHistoryMax of
  // them. "2.5,abc,-1,3," gives "2.5" and "3". The trailing comma ends the loop on the empty rest.
  while (*p && static_cast<int>(list.size()) < kHistoryMax) {
    const char* comma = std::strchr(p, ',');
    const std::string item = comma ? std::string(p, comma) : std::string(p);
    double v = 0;
    if (ReadLeadingNumber(item.c_str(), &v) && v >= 0) list.push_back(item);
    if (!comma) break;
    p = comma + 1;
  }
  return list;
}

std::string FormatHistory(const std::vector<std::string>& list) {
  std::string out;
  // Every item is followed by a comma, so "2.5" and "3" give "2.5,3,", which ParseHistory reads
  // back unchanged.
  for (size_t i = 0; i < list.size() && static_cast<int>(i) < kHistoryMax; ++i) out += list[i] + ",";
  return out;
}

void AddToHistory(std::vector<std::string>* list, const std::string& typed) {
  const char* text = typed.c_str();
  const char* end = text;
  const double v = kr_parse_decimal(text, &end);
  // Input that is not a number, or is negative, is ignored.
  if (end == text || v < 0) return;
  for (const std::string& item : *list) {
    double w = 0;
    // Duplicates are judged by value, not text: "2.50" is not added when "2.5" is listed.
    if (ReadLeadingNumber(item.c_str(), &w) && w == v) return;
  }
  // The number as typed, blanks before it skipped and the unread rest cut off.
  while (*text == ' ' || *text == '\t') ++text;
  // The new entry goes in front. Once the list exceeds kHistoryMax, the oldest entries at the end
  // are dropped.
  list->insert(list->begin(), std::string(text, end));
  if (static_cast<int>(list->size()) > kHistoryMax) list->resize(kHistoryMax);
}

PartsTextSettings DefaultTextSettings(int host_style, int host_plot_mode) {
  // Built in one initialiser: the strings are constructed from their texts
  // rather than assigned to, which GCC 12 warns about wrongly (-Wrestrict).
  PartsTextSettings s{.use_style = 0, .style = host_style, .use_color = 1, .color = 5,
                      .use_plot_mode = 1, .plot_mode = host_plot_mode, .use_block = 0,
                      .block = 0, .use_layer = 0, .layer = 0, .use_height = 1,
                      .height = "2.5", .use_char_ratio = 1, .char_ratio = "0.8",
                      .use_interval = 1, .interval = "0", .bold = 0, .italic = 0,
                      .alignment = 6, .group_status = 0, .height_list = {},
                      .ratio_list = {}, .interval_list = {}};
  return s;
}

PartsTextSettings LoadTextSettings(int host_style, int host_plot_mode) {
  PartsTextSettings s = DefaultTextSettings(host_style, host_plot_mode);
  read_int(kPartsInfo, "BSTYLE", &s.use_style);
  // The host style stays unless the stored flag asks for the stored style.
  if (s.use_style) read_short(kPartsInfo, "ISTYLE", &s.style);
  read_int(kPartsInfo, "BCOLOR", &s.use_color);
  read_short(kPartsInfo, "ICOLOR", &s.color);
  read_int(kPartsInfo, "BPLOTMODE", &s.use_plot_mode);
  if (s.use_plot_mode) {
    int mode = s.plot_mode;
    read_int(kPartsInfo, "IPLOTMODE", &mode);
    // A negative stored plot mode is ignored and the host's mode kept.
    if (mode >= 0) s.plot_mode = mode;
  }
  read_int(kPartsInfo, "BBLOCK", &s.use_block);
  read_short(kPartsInfo, "IBLOCK", &s.block);
  read_int(kPartsInfo, "BLAYER", &s.use_layer);
  read_short(kPartsInfo, "ILAYER", &s.layer);
  read_int(kPartsInfo, "BHEIGHT", &s.use_height);
  read_text(kPartsInfo, "HEIGHT", &s.height);
  read_int(kPartsInfo, "BCHARRATIO", &s.use_char_ratio);
  read_text(kPartsInfo, "CHARRATIO", &s.char_ratio);
  read_int(kPartsInfo, "BINTERVAL", &s.use_interval);
  read_text(kPartsInfo, "INTERVAL", &s.interval);
  read_int(kPartsInfo, "BFBOLD", &s.bold);
  read_int(kPartsInfo, "BFITALIC", &s.italic);
  int alignment = 0;
  read_int(kPartsInfo, "IORGTYPE", &alignment);
  // Only a positive stored alignment replaces the default 6.
  if (alignment > 0) s.alignment = alignment;
  read_int(kPartsInfo, "PartsStrGroupStatus", &s.group_status);
  std::string text;
  read_text(kPartsInfo, "HEIGHTLIST", &text);
  s.height_list = ParseHistory(text.c_str());
  // read_text keeps the old content when a key is absent, so without this reset the previous list
  // would be parsed again.
  text.clear();
  read_text(kPartsInfo, "CHARRATIOLIST", &text);
  s.ratio_list = ParseHistory(text.c_str());
  text.clear();
  read_text(kPartsInfo, "INTERVALLIST", &text);
  s.interval_list = ParseHistory(text.c_str());
  return s;
}

bool SaveTextSettings(const PartsTextSettings& s) {
  bool ok = true;
  ok &= krplug::WriteSettingInt(kPartsInfo, "BSTYLE", s.use_style) != 0;
  ok &= write_short(kPartsInfo, "ISTYLE", s.style);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BCOLOR", s.use_color) != 0;
  ok &= write_short(kPartsInfo, "ICOLOR", s.color);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BPLOTMODE", s.use_plot_mode) != 0;
  ok &= krplug::WriteSettingInt(kPartsInfo, "IPLOTMODE", s.plot_mode) != 0;
  ok &= krplug::WriteSettingInt(kPartsInfo, "BBLOCK", s.use_block) != 0;
  ok &= write_short(kPartsInfo, "IBLOCK", s.block);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BLAYER", s.use_layer) != 0;
  ok &= write_short(kPartsInfo, "ILAYER", s.layer);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BHEIGHT", s.use_height) != 0;
  ok &= write_text(kPartsInfo, "HEIGHT", s.height);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BCHARRATIO", s.use_char_ratio) != 0;
  ok &= write_text(kPartsInfo, "CHARRATIO", s.char_ratio);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BINTERVAL", s.use_interval) != 0;
  ok &= write_text(kPartsInfo, "INTERVAL", s.interval);
  ok &= krplug::WriteSettingInt(kPartsInfo, "BFBOLD", s.bold) != 0;
  ok &= krplug::WriteSettingInt(kPartsInfo, "BFITALIC", s.italic) != 0;
  ok &= krplug::WriteSettingInt(kPartsInfo, "IORGTYPE", s.alignment) != 0;
  ok &= krplug::WriteSettingInt(kPartsInfo, "PartsStrGroupStatus", s.group_status) != 0;
  // Empty lists format to empty texts, which write_text skips, so an older stored list stays.
  ok &= write_text(kPartsInfo, "HEIGHTLIST", FormatHistory(s.height_list));
  ok &= write_text(kPartsInfo, "CHARRATIOLIST", FormatHistory(s.ratio_list));
  ok &= write_text(kPartsInfo, "INTERVALLIST", FormatHistory(s.interval_list));
  return ok;
}

// ---- Layer and base-line settings ------------------------------------------------
LayerPlacementSettings LoadLayerSettings() {
  LayerPlacementSettings s = {kLayerCurrent, 0, kBaseNormal};
  int status = kLayerCurrent;
  read_int(kMorvikSet, "LAYERSTATUS", &status);
  // Any stored status above kLayerCurrent becomes kLayerSpecified, and anything else
  // kLayerCurrent.
  s.layer_status = status > kLayerCurrent ? kLayerSpecified : kLayerCurrent;
  int layer = 0;
  read_short(kMorvikSet, "LAYER", &layer);
  // The stored short is taken unsigned. -1 becomes 65535 and falls to 0, values from 1024 to 2047
  // lose 1024 (1040 gives 16), and smaller values are kept.
  layer = static_cast<uint16_t>(layer);
  if (layer >= 2048)
    layer = 0;
  else if (layer >= 1024)
    layer -= 1024;
  s.layer = layer;
  int base = kBaseNormal;
  read_int(kMorvikSet, "BASELINESTATUS", &base);
  // Only values above kBaseNormal select the rotating base line.
  s.baseline_status = base > kBaseNormal ? kBaseNormalRotate : kBaseNormal;
  return s;
}

bool SaveLayerSettings(const LayerPlacementSettings& s) {
  bool ok = krplug::WriteSettingInt(kMorvikSet, "LAYERSTATUS", s.layer_status) != 0;
  ok &= write_short(kMorvikSet, "LAYER", s.layer);
  ok &= krplug::WriteSettingInt(kMorvikSet, "BASELINESTATUS", s.baseline_status) != 0;
  return ok;
}

// Values from 1024 on carry 1024 on top of block * 16 + layer.
int LayerBlockOf(int layer) { return (layer >= 1024 ? layer - 1024 : layer) / 16; }
int LayerIndexOf(int layer) { return layer & 15; }

// ---- Start-up check switch ----------------------------------------------------------
void SetIniAccess(const IniAccess* access) { g_ini = access; }

namespace {
// The access set by SetIniAccess wins; otherwise the platform's access, which may be null.
const IniAccess* ini() { return g_ini ? g_ini : PlatformIni(); }

std::string profile(const char* key) {
  const char* v = hvhost::ProfileValue("SYSTEM", key);
  return v ? v : "";
}
}  // namespace

// The folders come from the host profile, and a missing value becomes an empty part.
std::string WebCheckFile() { return profile("HOMEDIR") + "\\" + profile("SYSDATADIR") + "\\WebCheck.ini"; }

int LoadCheckOnStartup() {
  const IniAccess* a = ini();
  char buf[64] = {};
  // 1 when there is no access, the read fails or the value is empty. Otherwise the value's leading
  // number: "0" gives 0.
  if (!a || !a->read || a->read("MORVIK", "CheckOnStartup", buf, sizeof buf, WebCheckFile().c_str()) <= 0 ||
      !buf[0])
    return 1;
  return static_cast<int>(kr_parse_decimal(buf, nullptr));
}

bool SaveCheckOnStartup(int value) {
  const IniAccess* a = ini();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  // False when there is no access or no write function.
  return a && a->write && a->write("MORVIK", "CheckOnStartup", buf, WebCheckFile().c_str()) != 0;
}

int LoadShowWelcome() {
  int v = 0;
  // 0 when the key is absent.
  read_int(kCadSet, "SHOWWELS", &v);
  return v;
}

bool SaveShowWelcome(int value) { return krplug::WriteSettingInt(kCadSet, "SHOWWELS", value) != 0; }

}  // namespace hvset

#ifdef _WIN32
#include <windows.h>
namespace hvset {
namespace {
int win_read(const char* section, const char* key, char* buf, int size, const char* file) {
  // The empty default makes a missing key return 0 characters, which LoadCheckOnStartup treats as
  // absent.
  return static_cast<int>(GetPrivateProfileStringA(section, key, "", buf, static_cast<DWORD>(size), file));
}
int win_write(const char* section, const char* key, const char* text, const char* file) {
  return WritePrivateProfileStringA(section, key, text, file) ? 1 : 0;
}
const IniAccess kWinIni = {win_read, win_write};
const IniAccess* PlatformIni() { return &kWinIni; }
}  // namespace
}  // namespace hvset
#else
namespace hvset {
namespace {
// Without a platform INI access, loading gives 1 and saving fails unless SetIniAccess supplies
// one.
const IniAccess* PlatformIni() { return nullptr; }
}  // namespace
}  // namespace hvset
#endif
