// The drawing program interpreter: one run of a draw data's program appends
// its elements to the draw data's element store.
#pragma once

#include "programs/bxrprg.h"
#include "bxrbase/interp.h"

