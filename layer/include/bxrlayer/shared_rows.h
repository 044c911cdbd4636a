// The ordered map of parts rows that a shared-memory publisher object owns.
#pragma once

#include <map>

#include "bxrlayer/shared.h"

struct KRCommPartsRowMap {
  std::map<int, KRCommPartsRow> rows;
};
