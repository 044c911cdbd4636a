// Catalog records; they are part of the library's front door.
#pragma once

#include "bxrbase/catalog_records.h"
