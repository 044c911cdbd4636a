// The get-CAD-data window (exported for the CAD plug-ins and the DXF
// library).
#pragma once

#include <windows.h>
#include "bxrlayer/getcad.h"

