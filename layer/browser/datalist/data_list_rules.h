// Rules of the parts data list, without the platform: which parts rows the
// list shows and which one becomes current, and where the list, the variable
// grid window and the splitter bar go.
#pragma once

#include <vector>

#include "main_geometry.h"

namespace krbrowser {

// The rows listed, in order, and the row that becomes current. Rows marked
// invisible are listed only in application type 1. The wanted row stays
// current when it is listed, else the first listed row; 0 without rows.
struct RowListing {
  std::vector<int> rows;
  int current = 0;
};
RowListing ListPartsRows(const std::vector<bool>& invisible, int app_type, int wanted);

// The data list dialog laid out in client area `c`: the splitter (the list's
// width) scaled from the last client right edge and kept 30 pixels inside
// the edges; the list takes the whole width when the grid has no rows.
struct DataListLayout {
  int splitter = 0;
  Place list, grid, bar;
};
// False (nothing laid out) for an empty client area.
bool LayoutDataList(const Edges& c, int splitter, int last_right, bool grid_rows, int bar_width,
                    DataListLayout* out);

// Minimum distance of the splitter from either edge.
constexpr int kDataListMargin = 30;

}  // namespace krbrowser
