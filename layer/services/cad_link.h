// Run-time binding of the CAD output library krcad.dll: it is loaded from the
// application folder only, on the first wrapper call that finds its entry
// point unbound, and called by name. While it cannot be loaded every wrapper
// call tries again and returns 0; nothing is shown.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include "bxrlayer/cadbind.h"

#endif
