// The ordered map of parts rows that a shared-memory publisher object owns.
#pragma once

#include "bxrlayer/shared_rows.h"
#include "shared_parts.h"

namespace krlayer {
// Releases every row's texts and the map.
void DestroyRowMap(KRCommPartsRowMap* map);
}  // namespace krlayer
