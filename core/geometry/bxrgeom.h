// Geometry records and helpers; they are part of the library's front door.
#pragma once

#include "bxrbase/geometry_records.h"
