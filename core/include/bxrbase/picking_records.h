// The cells of the picking grid (64 x 64 over the extents of the current
// element store) and the registration record. The cells belong to the
// caller, which zero-fills them once and passes them to every call; the
// index arrays inside them are allocated by the core and released with
// bxrShowBlock_free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/data_records.h"
#include "bxrbase/picking.h"

extern "C" {
constexpr int kShowBlockSide = 64;
constexpr int kShowBlockCells = kShowBlockSide * kShowBlockSide;

// One cell; the grid is an array of 4096 of them, row-major, row 0 at the
// bottom, column 0 at the left (index = row x 64 + column).
struct ShowBlock {
  double left, top, right, bottom;
  int32_t* eles;     // element indices, owned by the core
  int32_t count;
};

// Registration record, built by the caller: grid, 0 and -1, -1, -1.
struct ShowBlockReg {
  ShowBlock* grid;
  int32_t current;   // element being registered
  int32_t lastEle;   // last registration: element, row, column
  int32_t lastRow;
  int32_t lastCol;
};

}  // extern "C"

BXR_ASSERT_SIZE(ShowBlock, 48, 40);
BXR_ASSERT_LAYOUT(ShowBlock, top, 8, 8);
BXR_ASSERT_LAYOUT(ShowBlock, right, 16, 16);
BXR_ASSERT_LAYOUT(ShowBlock, bottom, 24, 24);
BXR_ASSERT_LAYOUT(ShowBlock, eles, 32, 32);
BXR_ASSERT_LAYOUT(ShowBlock, count, 40, 36);
BXR_ASSERT_SIZE(ShowBlockReg, 24, 20);
BXR_ASSERT_LAYOUT(ShowBlockReg, current, 8, 4);
BXR_ASSERT_LAYOUT(ShowBlockReg, lastEle, 12, 8);
BXR_ASSERT_LAYOUT(ShowBlockReg, lastCol, 20, 16);
