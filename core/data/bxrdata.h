// Records of the parts data core; they are part of the library's front door.
#pragma once

#include "bxrbase/data_records.h"
