// Records of 3D solid commands; they are part of the library's front door.
#pragma once

#include "bxrbase/solid_records.h"
