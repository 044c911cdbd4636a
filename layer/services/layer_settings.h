// Exported functions of the settings store. Window and registry-root
// arguments are the platform's handles, passed as pointers.
#pragma once

#include "bxrlayer/settings.h"

