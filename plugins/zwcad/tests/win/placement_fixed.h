// What the placement goldens fix: the settings, options, line types and
// record keys the plug-in starts with, and the options of each placement.
#pragma once

#include <cstring>
#include <ctime>

#include "acad_settings.h"
#include "drawing_records.h"
#include "placement_options.h"
#include "plugin_settings.h"

namespace zwtest {

// Record keys from a fixed clock and a counter in place of the random part.
inline int& RecordKeyDraws() {
  static int draws = 0;
  return draws;
}
inline time_t FixedRecordClock() { return 1797253509; }
inline int CountingRecordRandom() { return ++RecordKeyDraws(); }

// Settings in `registry`, the default CAD attributes, the placement options
// read from them, the default line types, and record keys counted from 1.
inline void StartPlacementGolden(krlayer::Registry* registry) {
  krplug::SetSettingsRegistry(registry);
  KRAcadSetDefaultSettings();
  krzw::LoadPlacementOptions();
  LoadDefaultLineTypes();
  RecordKeyDraws() = 0;
  krzw::SetRecordKeySource(FixedRecordClock, CountingRecordRandom);
}

// The options of each placement: the plug-in's own defaults moved to
// (200, 100), turned by 90 degrees, grouped as "M6x20".
inline krzw::KRPlacementOptions FixedPlacementOptions() {
  krzw::KRPlacementOptions o = krzw::PlacementOptions();
  o.translate.x = 200;
  o.translate.y = 100;
  o.translate.angle = 90;
  o.group = 1;
  std::strcpy(o.group_text, "M6x20");
  return o;
}

}  // namespace zwtest
