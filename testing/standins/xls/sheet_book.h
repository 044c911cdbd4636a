// The stand-in spreadsheet's workbook contents beyond plain cells, shared by
// the stand-in program and the native tests' recording sheet: cells with
// formulas, frame lines, fills, alignment, merged cells, column widths, page
// setup and manual page breaks, the texts a cell shows (SUM, MAX and cell
// references, also to other sheets, evaluated) and a text dump of a whole
// workbook. Portable; texts are UTF-8.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace xlsbook {

// A rectangle of cells, 1-based; rows 0 and 0 mean whole columns.
struct Range {
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};

// "B7", "$B$7", "B7:C9", "D:D"; false for anything else.
bool ParseRange(const std::string& text, Range* range);
std::string ColumnName(int col);
std::string CellName(int col, int row);

struct SheetData {
  std::string name;
  std::map<std::pair<int, int>, std::string> cells;           // (row, col)
  std::map<std::tuple<int, int, int>, int> borders;            // (edge, row, col)
  std::map<std::pair<int, int>, int> fills;                    // (row, col)
  std::map<std::pair<int, int>, int> aligns;                   // (row, col)
  std::set<std::tuple<int, int, int, int>> merges;             // (row1, col1, row2, col2)
  std::map<int, std::pair<std::string, int>> columns;          // col: width text, alignment
  std::map<std::string, std::string> page;                     // page setup member: value
  std::set<int> breaks;                                        // rows with a break above

  // The edge (7 left, 8 top, 9 bottom, 10 right) of the range, as the
  // spreadsheet draws it: the outer cells on that side.
  void SetBorder(const Range& r, int edge, int weight);
  void SetFill(const Range& r, int colour);
  void SetAlign(const Range& r, int align);
};

struct BookData {
  std::string title;
  std::vector<SheetData> sheets;
};

// The text a cell shows: formulas evaluated, whole numbers without a
// fraction; "#REF!" for what cannot be evaluated.
std::string CellText(const BookData& book, size_t sheet, int col, int row);

// The workbook as text, one line per fact, sorted: formulas followed by the
// value they show.
std::string Dump(const BookData& book);

}  // namespace xlsbook
