// The CAD attribute settings record, its defaults, accessors and storage.
#include "acad_settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bxrbase/strings.h"
#include "plugin_settings.h"

namespace krzw {

namespace {

// Default colour for each index. KRAcadSetDefaultSettings copies these and marks every colour
// enabled.
constexpr int kDefaultColor[kColorCount] = {7, 166, 106, 136, 246, 216, 56, 9,
                                            8, 5,   3,   4,   1,   6,   2, 7};
// Per-line-kind defaults for weight, line type and their enabled flags.
constexpr int kDefaultWeight[kLineKindCount] = {13, 13, 13, 13, 13, 5};
constexpr int kDefaultWeightEnabled[kLineKindCount] = {1, 1, 1, 0, 1, 0};
constexpr const char* kDefaultLineType[kLineKindCount] = {"CONTINUOUS", "DASHED", "DASHED2",
                                                          "CENTER",     "DIVIDE", "CONTINUOUS"};
constexpr int kDefaultLineTypeEnabled[kLineKindCount] = {1, 1, 1, 0, 1, 1};

// Storage sections. Each holds values named by index, with an "S" prefix for enabled flags and
// "HT" for line-type placement.
constexpr const char* kColorSection = "KESTRELACAD\\ACADCOLOR";
constexpr const char* kWeightSection = "KESTRELACAD\\ACADLINEWEIGHT";
constexpr const char* kLineTypeSection = "KESTRELACAD\\ACADLINETYPE";
constexpr const char* kLayerSection = "KESTRELACAD\\ACADLAYER";

// The single record every accessor reads. KRAcadSetDefaultSettings and KRAcadLoadSettings fill it.
AcadSettings g_settings;

bool in_colors(int i) { return i >= 0 && i < kColorCount; }
bool in_kinds(int k) { return k >= 0 && k < kLineKindCount; }

// Builds the value name prefix+index; for example, ("S", 3) gives "S3" and ("", 12) gives "12".
std::string value_name(const char* prefix, int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%d", prefix, index);
  return name;
}

// A value missing from storage leaves the field as it was, so loading over defaults keeps the
// default for that entry.
void read_int(const char* section, const std::string& name, int* field) {
  int value = 0;
  if (krplug::ReadSettingInt(section, name.c_str(), &value)) *field = value;
}

void read_text(const char* section, const std::string& name, char* field) {
  // The field is copied only when more than zero bytes are read, so an empty or missing string
  // leaves it unchanged.
  char value[kNameBytes] = {};
  if (krplug::ReadSettingStr(section, name.c_str(), value, sizeof value) > 0)
    bxr_strncpy(field, value, kNameBytes);
}

int copy_name(const char* name, char* buf, int size) {
  // A null buffer or a size of zero or less returns 0 without copying.
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, name, size);
}

}  // namespace

AcadSettings& CurrentAcadSettings() { return g_settings; }

}  // namespace krzw

using krzw::g_settings;

void KRAcadSetDefaultSettings() {
  krzw::AcadSettings& s = g_settings;
  // Zeroes the whole record first, so every name buffer and unset field starts cleared.
  std::memset(&s, 0, sizeof s);
  for (int i = 0; i < krzw::kColorCount; ++i) {
    s.color[i] = krzw::kDefaultColor[i];
    s.color_enabled[i] = 1;
  }
  for (int k = 0; k < krzw::kLineKindCount; ++k) {
    s.line_weight[k] = krzw::kDefaultWeight[k];
    s.line_weight_enabled[k] = krzw::kDefaultWeightEnabled[k];
    bxr_strncpy(s.line_type[k], krzw::kDefaultLineType[k], krzw::kNameBytes);
    s.line_type_enabled[k] = krzw::kDefaultLineTypeEnabled[k];
    s.line_type_placed[k] = 1;
    bxr_strncpy(s.layer[k], krzw::kCurrentLayerName, krzw::kNameBytes);
    s.layer_enabled[k] = 1;
  }
}

// Loading overwrites only what storage holds, so calling KRAcadSetDefaultSettings first supplies
// defaults for absent values.
void KRAcadLoadSettings() {
  using krzw::value_name;
  krzw::AcadSettings& s = g_settings;
  // Colour index 0 is neither shown nor stored.
  for (int i = 1; i < krzw::kColorCount; ++i) {
    krzw::read_int(krzw::kColorSection, value_name("", i), &s.color[i]);
    krzw::read_int(krzw::kColorSection, value_name("S", i), &s.color_enabled[i]);
  }
  for (int k = 0; k < krzw::kLineKindCount; ++k) {
    krzw::read_int(krzw::kWeightSection, value_name("", k), &s.line_weight[k]);
    krzw::read_int(krzw::kWeightSection, value_name("S", k), &s.line_weight_enabled[k]);
  }
  for (int k = 0; k < krzw::kLineKindCount; ++k) {
    krzw::read_text(krzw::kLineTypeSection, value_name("", k), s.line_type[k]);
    krzw::read_int(krzw::kLineTypeSection, value_name("S", k), &s.line_type_enabled[k]);
    krzw::read_int(krzw::kLineTypeSection, value_name("HT", k), &s.line_type_placed[k]);
  }
  for (int k = 0; k < krzw::kLineKindCount; ++k) {
    krzw::read_text(krzw::kLayerSection, value_name("", k), s.layer[k]);
    krzw::read_int(krzw::kLayerSection, value_name("S", k), &s.layer_enabled[k]);
  }
}

void KRAcadSaveSettings() {
  using krzw::value_name;
  const krzw::AcadSettings& s = g_settings;
  // Writes under the same value names that KRAcadLoadSettings reads, so a saved record reads back;
  // index 0 is skipped here as well.
  for (int i = 1; i < krzw::kColorCount; ++i) {
    krplug::WriteSettingInt(krzw::kColorSection, value_name("", i).c_str(), s.color[i]);
    krplug::WriteSettingInt(krzw::kColorSection, value_name("S", i).c_str(), s.color_enabled[i]);
  }
  for (int k = 0; k < krzw::kLineKindCount; ++k) {
    krplug::WriteSettingInt(krzw::kWeightSection, value_name("", k).c_str(), s.line_weight[k]);
    krplug::WriteSettingInt(krzw::kWeightSection, value_name("S", k).c_str(),
                            s.line_weight_enabled[k]);
    krplug::WriteSettingStr(krzw::kLineTypeSection, value_name("", k).c_str(), s.line_type[k]);
    krplug::WriteSettingInt(krzw::kLineTypeSection, value_name("S", k).c_str(),
                            s.line_type_enabled[k]);
    krplug::WriteSettingInt(krzw::kLineTypeSection, value_name("HT", k).c_str(),
                            s.line_type_placed[k]);
    krplug::WriteSettingStr(krzw::kLayerSection, value_name("", k).c_str(), s.layer[k]);
    krplug::WriteSettingInt(krzw::kLayerSection, value_name("S", k).c_str(), s.layer_enabled[k]);
  }
}

// An out-of-range index never touches the arrays and returns a fixed fallback: colour 3, weight
// 13, enabled flags 1, "CONTINUOUS", or the current-layer name.
int KRAcadGetColor(int index) { return krzw::in_colors(index) ? g_settings.color[index] : 3; }
int KRAcadGetColorEnabled(int index) {
  return krzw::in_colors(index) ? g_settings.color_enabled[index] : 1;
}
int KRAcadGetLineWeight(int kind) { return krzw::in_kinds(kind) ? g_settings.line_weight[kind] : 13; }
int KRAcadGetLineWeightEnabled(int kind) {
  return krzw::in_kinds(kind) ? g_settings.line_weight_enabled[kind] : 1;
}
int KRAcadGetLineTypeName(int kind, char* buf, int size) {
  return krzw::copy_name(krzw::in_kinds(kind) ? g_settings.line_type[kind] : "CONTINUOUS", buf,
                         size);
}
int KRAcadGetLineTypeEnabled(int kind) {
  return krzw::in_kinds(kind) ? g_settings.line_type_enabled[kind] : 1;
}
int KRAcadGetLineTypePlacementEnabled(int kind) {
  return krzw::in_kinds(kind) ? g_settings.line_type_placed[kind] : 1;
}
int KRAcadGetLayerName(int kind, char* buf, int size) {
  return krzw::copy_name(krzw::in_kinds(kind) ? g_settings.layer[kind] : krzw::kCurrentLayerName,
                         buf, size);
}
int KRAcadGetLayerEnabled(int kind) {
  return krzw::in_kinds(kind) ? g_settings.layer_enabled[kind] : 1;
}
