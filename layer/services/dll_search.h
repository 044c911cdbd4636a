// The library search of a program, narrowed at its start.
#pragma once

#include "bxrlayer/dll_search.h"
