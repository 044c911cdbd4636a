// The fixed placement options of the placement goldens: the plug-in's own
// defaults moved to (200, 100), turned by 90 degrees, grouped as "M6x20".
#pragma once

#include <cstring>

#include "placement_options.h"

namespace zwtest {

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
