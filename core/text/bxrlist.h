// List and array records of bxrbase; they are part of the library's front door.
#pragma once

#include "bxrbase/list_records.h"
