// Rules of the parts data list.
#include "data_list_rules.h"

#include <cstdlib>

namespace krbrowser {

// Rows marked invisible are skipped unless app_type is 1; e.g. invisible {no, yes, no}, app_type 0
// and wanted 1 give rows {0, 2} and current 0.
RowListing ListPartsRows(const std::vector<bool>& invisible, int app_type, int wanted) {
  RowListing out;
  bool wanted_listed = false;
  for (size_t row = 0; row < invisible.size(); ++row) {
    if (invisible[row] && app_type != 1) continue;
    out.rows.push_back(static_cast<int>(row));
    wanted_listed = wanted_listed || static_cast<int>(row) == wanted;
  }
  if (wanted_listed)
    out.current = wanted;
  else
    out.current = out.rows.empty() ? 0 : out.rows.front();
  return out;
}

bool LayoutDataList(const Edges& c, int splitter, int last_right, bool grid_rows, int bar_width,
                    DataListLayout* out) {
  if (c.right == c.left || c.top == c.bottom) return false;
  // The splitter keeps its share of a changed width: right 800, last right 400 and splitter 150
  // give 300, with the product taken in 64 bits.
  if (last_right != 0)
    splitter = static_cast<int>(static_cast<long long>(c.right) * splitter / last_right);
  if (splitter < c.left + kDataListMargin)
    splitter = c.left + kDataListMargin;
  else if (splitter > std::abs(c.right - kDataListMargin))
    splitter = std::abs(c.right - kDataListMargin);
  // Without grid rows the list takes the full width.
  const int list_w = grid_rows ? splitter : c.right - c.left;
  out->splitter = splitter;
  out->list = {c.left, c.top, list_w, c.bottom};
  // The grid starts past the bar, which sits just right of the list.
  out->grid = {list_w + bar_width, 0, std::abs(c.right - list_w - bar_width),
               std::abs(c.bottom - c.top)};
  out->bar = {list_w, 0, bar_width, c.bottom};
  return true;
}

}  // namespace krbrowser
