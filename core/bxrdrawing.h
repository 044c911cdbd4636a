// Building the drawing of a parts row and view: draw data creation with its
// current values, reading and running the row's program for a view, the
// rebuild after a value change, and all views of a row side by side.
#pragma once

#include <cstdint>

#include "bxrdata.h"
#include "geometry/bxrgeom.h"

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

}  // extern "C"

// ---- Inside the library (the current-context facade uses these) ----------------

// Draw data IDs 1 to 8 are the work draw data of the all-views layout.
constexpr uint64_t kBxrFirstViewDrawID = 1;
constexpr uint64_t kBxrLastViewDrawID = 8;

// Rebuilds the current draw data's elements: frees and initialises its
// element store, then runs its program. 1, or 0 without current draw data
// or element store.
int bxrReSetCurrentEleData(bxrcurrentdb* db);

// Builds the drawing of a row for a view. Below 8: the program of the row
// and view is read from path (the data file when path is null or empty)
// into the current draw data (replacing the program it held, with the
// program messages that borrow its texts) and run into its emptied store;
// target and place are not used. 8 or more: every view the row offers is
// built into work draw data and laid out side by side, under the angle and
// mirror kind of place, into the draw data target, which ends current; a
// target of 1 to 8 is refused (it would be one of the work draw data). 1
// when a drawing was built, else 0.
int bxrBuildRowDrawing(bxrcurrentdb* db, const char* path, uint64_t target, int row, int view,
                       const bxrTranslate* place);
