// The placement program's rules without its windows: the columns of its
// list, how a received part is added or merged, and how the list is written
// into a sheet row by row, merged item rows included.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "parts_list.h"
#include "xls_setting.h"

namespace krpartslist {

// One column of the placement list, in display order.
struct PlacementColumn {
  std::string key;
  std::string caption;
  int width = 100;
  int list_column = -1;  // the PartsList column that holds its cells
};

// The columns HINNMEI, MAKERPARTSCODE, COUNT, MAKERNAME, BIKOU with their
// captions from `caption` (by resource string id); a column whose caption is
// empty is left out, and `present` (kColumnCount flags) tells the PartsList
// which columns exist.
std::vector<PlacementColumn> PlacementColumns(const std::function<std::string(int id)>& caption,
                                              bool present[kColumnCount]);
// The first column whose key starts with `key` ignoring case; -1 for none.
int FindPlacementColumn(const std::vector<PlacementColumn>& columns, const char* key);

// Merge modes of AddPlacementRow.
enum PlacementMode { kPlaceNew = 0, kPlaceAddCount = 1, kPlaceReplaceCount = 2 };

// Adds a part, or merges it into the first row with the same maker and model:
// mode 1 adds the count, mode 2 replaces the count text as given. A new row
// goes below the selected row (at the end without one) and becomes selected;
// its count text is kept as given. The row index, or -1.
int AddPlacementRow(PartsList* list, int maker_id, const char* maker_name, const char* hinnmei,
                    const char* model, const char* parts_id, const char* bikou,
                    const char* maker_link, const char* count, int mode);

// Sets the output flags the placement program never writes: in-house code and
// drawing number, and the price output's price, unit price and delivery date,
// which live in the same workbook and must not be overwritten with nothing.
void LimitPlacementOutput(CXlsSetting* setting);

// The cells the placement writes and the merged areas it steps over.
class PlacementSheet {
 public:
  virtual ~PlacementSheet() = default;
  virtual void WriteCell(const std::string& address, const std::string& text) = 0;
  // The address of the merged area holding a cell ("$B$10:$B$11"), "" when
  // the range is unavailable.
  virtual std::string MergeAreaAddress(const std::string& address) = 0;
};

// The row step at row `row`: the largest height (at least 1) of the merged
// areas there of every column with a column reference.
int PlacementRowStep(const CXlsSetting& setting, PlacementSheet* sheet, int row);

// Writes every list row from `start_row` on: for each row and each column
// with a column reference and an output flag, the row's text of that key at the
// reference followed by the row number. Returns the number of cells written.
int PlaceRows(const PartsList& list, const CXlsSetting& setting, PlacementSheet* sheet,
              int start_row);

}  // namespace krpartslist
