// The helpers of the core that the catalog database builds on: bounded,
// multibyte-aware text and path helpers and the process-wide database path.
#pragma once

#include "bxrsettings.h"
#include "bxrstr.h"
