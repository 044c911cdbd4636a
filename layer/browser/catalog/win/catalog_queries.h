// What the rest of the system asks of the catalog browser about its choice:
// the selected catalog, its maker, class and names, data file and page
// address, the parts-ID string of the chosen part, and the switches of the
// data base status and folder. Exported (exports/catalog_queries.def).
#pragma once

#include <windows.h>

#include <cstdint>

#include "bxrbase/catalog_records.h"
#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_dxf.h"
#include "bxrlayer/browser_queries.h"

