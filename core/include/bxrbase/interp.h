// The drawing program interpreter and the building of drawings.
#pragma once

#include <cstdint>

struct DrawData;
struct EleData;
struct bxrcurrentdb;

extern "C" {

// Removes the draw data of that ID, creates a new one with that ID as the
// context's current draw data, fills its current data for the row and
// stores row and view. 1 when the new draw data has its program record
// (no program is read), else 0 (the context is then without current draw
// data).
int bxrCreateNewDrawData(uint64_t id, bxrcurrentdb* db, int row, int view);
// Stores row and view in the current draw data and, when its program is
// loaded, rebuilds its elements: 1 when rebuilt; 0 without current draw
// data; 2 when there was nothing to rebuild (program not loaded or no
// element store).
int bxrcurrentdatasetex(void* ignored, bxrcurrentdb* db, int row, int view);

// Runs the whole program once against the draw data's current values and
// appends the elements to its store (the store is not cleared first).
// Returns the store; null when the draw data, its program or its store is
// missing.
EleData* bxrEleDataSet(DrawData* dd);

}  // extern "C"
