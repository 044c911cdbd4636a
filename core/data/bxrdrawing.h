// Building the drawing of a parts row and view: draw data creation with its
// current values, reading and running the row's program for a view, the
// rebuild after a value change, and all views of a row side by side.
#pragma once

#include <cstdint>

#include "bxrdata.h"
#include "geometry/bxrgeom.h"
#include "bxrbase/interp.h"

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
