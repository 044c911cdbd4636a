// Reading the placement options at load and writing them at unload.
#include "placement_options.h"

#include <cstring>

#include "acad_settings.h"
#include "bxrbase/strings.h"
#include "drawing_records.h"
#include "plugin_settings.h"

namespace krzw {

namespace {

// This is the single options record, returned by reference from PlacementOptions. Its contents are
// only meaningful after LoadPlacementOptions.
KRPlacementOptions g_options;

// A 4-byte switch: the stored value when it is 0 or 1, else the fallback.
// A missing value reads as 0.
int32_t read_switch(const char* name, int32_t fallback) {
  int value = 0;
  krplug::ReadSettingInt(kInsertSection, name, &value);
  // Example: a stored 5 with fallback 1 reads as 1.
  return (value == 0 || value == 1) ? value : fallback;
}

}  // namespace

KRPlacementOptions& PlacementOptions() { return g_options; }

void LoadPlacementOptions() {
  KRPlacementOptions& o = g_options;
  // All fields are cleared first, including the names and ids that are not read from the settings.
  std::memset(&o, 0, sizeof o);
  o.group = read_switch("groupcmd", 1);
  o.cur_colors = read_switch("CURCOLORS", 0);
  o.line_types = read_switch("LINETYPES", 0);
  o.line_weights = read_switch("LINEWEIGHTS", 0);
  o.refer_parts = read_switch("REFERPARTS", 0);
  o.base_lines = read_switch("BASELINES", 0);
  o.layers = read_switch("LAYERS", 0);
  char name[256] = {};
  krplug::ReadSettingStr(kInsertSection, "LAYERNAME", name, sizeof name);
  // An empty stored layer name becomes "0".
  bxr_strncpy(o.layer_name, name[0] ? name : "0", sizeof o.layer_name);
  int mirror = 0;
  krplug::ReadSettingInt(kInsertSection, "mirror", &mirror);
  // The fixed angle is on unless 0 is stored.
  o.fixed_angle = read_switch("anglecmd", 1);
  double angle = 0;
  krplug::ReadSettingDouble(kInsertSection, "angle", &angle);
  o.color_index = 3;
  o.refer_part = 0;
  o.translate.x = o.translate.y = o.translate.reserved = 0;
  o.translate.scale = 1.0;
  // The stored angle is kept only in (0, 360]. For example, 360 is kept and -90 becomes 0.
  o.translate.angle = (angle > 0 && angle <= 360) ? angle : 0;
  o.translate.mirror = (mirror >= 0 && mirror <= 3) ? mirror : 0;
}

void SavePlacementOptions() {
  const KRPlacementOptions& o = g_options;
  krplug::WriteSettingInt(kInsertSection, "anglecmd", o.fixed_angle);
  // The angle is written only while it is fixed. Otherwise the last stored angle stays.
  if (o.fixed_angle) krplug::WriteSettingDouble(kInsertSection, "angle", o.translate.angle);
  krplug::WriteSettingInt(kInsertSection, "mirror", o.translate.mirror);
  krplug::WriteSettingInt(kInsertSection, "groupcmd", o.group);
  krplug::WriteSettingInt(kInsertSection, "CURCOLORS", o.cur_colors);
  krplug::WriteSettingInt(kInsertSection, "LINETYPES", o.line_types);
  krplug::WriteSettingInt(kInsertSection, "LINEWEIGHTS", o.line_weights);
  krplug::WriteSettingInt(kInsertSection, "REFERPARTS", o.refer_parts);
  krplug::WriteSettingInt(kInsertSection, "LAYERS", o.layers);
  krplug::WriteSettingStr(kInsertSection, "LAYERNAME", o.layer_name);
  krplug::WriteSettingInt(kInsertSection, "BASELINES", o.base_lines);
}

// Any box other than kMirrorXBox acts on bit 2. Example: kind 3 with Y cleared gives 1, and kind 0
// with X set gives 1.
int32_t MirrorAfterToggle(int32_t kind, int box, bool on) {
  const int32_t bit = box == kMirrorXBox ? 1 : 2;
  return on ? (kind | bit) : (kind & (3 & ~bit));
}

// On refusal, the stored name is left unchanged.
bool AcceptPlacementLayerName(const char* text) {
  const char* name = (text && *text) ? text : kCurrentLayerName;
  if (IsRefusedLayerName(name)) return false;
  bxr_strncpy(g_options.layer_name, name, sizeof g_options.layer_name);
  return true;
}

}  // namespace krzw
