// The picking grid of the draw view: 64 x 64 square cells laid over the
// extents of the current element store, each holding the indices of the
// elements that pass through it, so that a click is answered from one cell
// (or a small window of cells) instead of the whole drawing. Also the
// nearest-element search, snapping to characteristic points and
// intersections, and selection by rectangle.
//
// The 4096 cells belong to the caller (the draw view), which zero-fills them
// once and passes them to every call; the index arrays inside the cells are
// allocated by the core and released with bxrShowBlock_free. Every cell
// index the core computes or is given is bounded to 0 .. 4095.
#pragma once

#include "bxrbase/picking_records.h"

namespace bxr {

// Search window of a cell: rows r0..r1 by columns c0..c1 (each 0..63).
struct PickWindow {
  int r0, r1, c0, c1;
};
// False for a null grid or a negative cell index.
bool pick_window(const ShowBlock* grid, int cell, PickWindow* w);

}  // namespace bxr
