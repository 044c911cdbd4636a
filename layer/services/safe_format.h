// The safe formatter lives in the portability layer, so that the core can
// format texts from data files with it as well.
#pragma once

#include "kr_safe_format.h"
