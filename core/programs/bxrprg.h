// Records of drawing programs and element stores; they are part of the library's front door.
#pragma once

#include "bxrbase/program_records.h"
