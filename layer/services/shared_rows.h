// The ordered map of parts rows that a shared-memory publisher object owns.
#pragma once

#include <map>

#include "shared_parts.h"

struct KRCommPartsRowMap {
  std::map<int, KRCommPartsRow> rows;
};

namespace krlayer {
// Releases every row's texts and the map.
void DestroyRowMap(KRCommPartsRowMap* map);
}  // namespace krlayer
