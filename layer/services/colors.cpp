// The process-wide table of the sixteen drawing colours, its defaults and its
// registry storage, and the line-type title numbers.
#include <cstdio>
#include <cstdint>

#include "layer_settings.h"
#include "layer_utils.h"

namespace {

// The sixteen-colour VGA palette, 0x00BBGGRR.
constexpr uint32_t kDefaultColors[krlayer::kColorCount] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// All black until the table is loaded.
uint32_t g_colors[krlayer::kColorCount] = {};

bool in_range(int n) { return n >= 0 && n < krlayer::kColorCount; }

}  // namespace

namespace krlayer {

int LineTypeShown(int line_type, int* string_id) {
  static const int kNames[] = {65, 64, 66, 67, 68};  // line types 1..5
  int shown = 0, id = 63;
  if (line_type >= 1 && line_type <= 5) {
    shown = line_type;
    id = kNames[line_type - 1];
  } else if (line_type == -1) {
    shown = -1;
    id = 233;
  }
  if (string_id) *string_id = id;
  return shown;
}

}  // namespace krlayer

extern "C" {

int bxrGetDefaultSysColor(int number) {
  return static_cast<int>(in_range(number) ? kDefaultColors[number] : krlayer::kOutOfRangeColor);
}

int BxrLoadSysColorTable(void) {
  for (int n = 0; n < krlayer::kColorCount; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%d", n);
    unsigned char stored[4] = {};
    if (bxrReadSettingofBinary("KRCOLOR", name, stored, sizeof stored) == 4)
      g_colors[n] = static_cast<uint32_t>(stored[0]) | static_cast<uint32_t>(stored[1]) << 8 |
                    static_cast<uint32_t>(stored[2]) << 16 | static_cast<uint32_t>(stored[3]) << 24;
    else
      g_colors[n] = kDefaultColors[n];
  }
  return 1;
}

int BxrGetSysColor(int number) {
  return static_cast<int>(in_range(number) ? g_colors[number] : krlayer::kOutOfRangeColor);
}

}  // extern "C"
