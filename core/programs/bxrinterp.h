// The drawing program interpreter: one run of a draw data's program appends
// its elements to the draw data's element store.
#pragma once

#include "programs/bxrprg.h"

extern "C" {

// Runs the whole program once against the draw data's current values and
// appends the elements to its store (the store is not cleared first).
// Returns the store; null when the draw data, its program or its store is
// missing.
EleData* bxrEleDataSet(DrawData* dd);

}  // extern "C"
