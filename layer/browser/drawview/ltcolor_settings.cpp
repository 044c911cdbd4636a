// Line-type colours and maker-link switches: defaults, stored settings and
// the live record.
#include "ltcolor_settings.h"

#include <cstdio>

#include "core_api.h"
#include "kr_port.h"
#include "layer_edition.h"
#include "layer_settings.h"

namespace krbrowser {
namespace {

constexpr int kBuiltInColour[kLineTypeCount] = {10, 14, 14, 11, 11, 11};
constexpr const char* kSection = "KRSETTING";

// A colour outside the table would be drawn in the fallback colour and leave
// the dialog's combo box empty, so it counts as missing.
bool valid_colour(int value) { return value >= 0 && value <= kMaxCadColour; }

// Until the browser or a parts view loads it, no line type has a CAD colour:
// a DXF dialog of another host draws and writes the elements' own colours.
LtColorRecord g_live = {};

bool read_int(const char* name, int* value) {
  uint8_t b[4] = {};
  if (bxrReadSettingofBinary(kSection, name, b, sizeof b) != 4) return false;
  *value = kr_get_le32s(b);
  return true;
}

void write_int(const char* name, int value) {
  uint8_t b[4];
  kr_put_le32(b, static_cast<uint32_t>(value));
  bxrWriteSettingofBinary(kSection, name, b, sizeof b);
}

void colour_key(int line_type, char (&name)[16]) {
  std::snprintf(name, sizeof name, "%s%d", "KRCOLORID", line_type);
}

}  // namespace

LtColorRecord LtColorDefaults() {
  LtColorRecord r = {};
  for (int t = 0; t < kLineTypeCount; ++t) {
    char text[10] = {};
    bxrGetPrivateInifileStringByIntKey("LTCOLOR", t, text, sizeof text);
    const int value = bxratoi(text);
    r.colour[t] = value > 0 && valid_colour(value) ? value : kBuiltInColour[t];
  }
  return r;
}

LtColorRecord LtColorLive() { return g_live; }
void SetLtColorLive(const LtColorRecord& record) { g_live = record; }

void SaveLtColorRecord(const LtColorRecord& record) {
  for (int t = 0; t < kLineTypeCount; ++t) {
    char name[16];
    colour_key(t, name);
    write_int(name, record.colour[t]);
  }
  if (bxrIsFuncPartsURL()) write_int("MLSHOWMODE", record.show_mode);
  if (record.show_mode == 1) write_int("MLSHOWREALTIMES", record.real_times);
}

LtColorRecord LtColorFromDialog(const LtColorRecord& working, const int selection[kLineTypeCount],
                                bool show_mode_ticked, bool real_times_ticked) {
  LtColorRecord r = working;
  for (int t = 0; t < kLineTypeCount; ++t) {
    const int colour = selection[t] + 1;
    r.colour[t] = colour >= 0 && colour <= kMaxCadColour ? colour : 0;
  }
  r.show_mode = bxrIsFuncPartsURL() ? (show_mode_ticked ? 1 : 0) : 1;
  r.real_times = r.show_mode == 1 ? (real_times_ticked ? 1 : 0) : 1;
  return r;
}

}  // namespace krbrowser

extern "C" {

int bxrGetCADColorIDByLineType(int line_type) {
  if (line_type < 0 || line_type >= krbrowser::kLineTypeCount) return 0;
  return krbrowser::g_live.colour[line_type];
}

int bxrLoadLtColorSettings(void) {
  using namespace krbrowser;
  LtColorRecord r = LtColorDefaults();
  for (int t = 0; t < kLineTypeCount; ++t) {
    char name[16];
    colour_key(t, name);
    int value = 0;
    if (read_int(name, &value) && valid_colour(value)) r.colour[t] = value;
  }
  if (bxrIsFuncPartsURL()) {
    int value = 0;
    if (read_int("MLSHOWMODE", &value)) r.show_mode = value;
  } else {
    r.show_mode = 1;
  }
  if (r.show_mode == 1) {
    int value = 0;
    if (read_int("MLSHOWREALTIMES", &value)) r.real_times = value;
  } else {
    r.real_times = 1;
  }
  g_live = r;
  return 1;
}

int bxrGetMakerLinkShowMode(void) {
  return bxrIsFuncPartsURL() ? krbrowser::g_live.show_mode : 1;
}

int bxrGetMakerLinkRealTimes(void) {
  return krbrowser::g_live.show_mode == 1 ? krbrowser::g_live.real_times : 1;
}

}  // extern "C"
