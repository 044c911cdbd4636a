// Small pieces of the spreadsheet parts report: the downward label of a
// block, the growing SUM lists of the subtotal rows, the class positions and
// the names of workbooks and sheets made from catalog titles.
#pragma once

#include <string>
#include <vector>

namespace krtool {

// The characters of a label, one per row: the dashes "ー", "―", "－", "‐"
// and the half-width prolonged sound mark become "|"; a half-width voiced or
// semi-voiced sound mark stays with the character before it.
std::vector<std::string> DownwardLabel(const std::string& label);

// The references a subtotal row sums for one column. Each reference is an
// item "%c%d,"; after 28 items the list is closed and becomes the first item
// of a new one, so no SUM call gets more than 29 arguments. The text grows
// as far as the references go.
class SumList {
 public:
  void Add(char column, int row);
  bool empty() const { return items_ == 0; }
  // The formula "=SUM(...)", "" when nothing was added.
  std::string Formula() const;
  void Clear();

 private:
  std::string text_ = "SUM(";  // ends with a comma once an item is in
  int items_ = 0;
};

// The position of the n-th class (from 1): "1" to "9", then "A", "B", ...
char ClassPosition(int n);

// A file name part made from a catalog title: the characters a file name
// may not hold are dropped or become "-" (the application layer's rule), so
// "..\x" or "a:b" stays a plain name inside the output folder.
std::string SafeFileName(const std::string& title);

// A sheet name made from a catalog title: without the characters the
// spreadsheet refuses in sheet names (: \ / ? * [ ]), without apostrophes at
// either end, at most 31 characters (double-byte characters kept whole).
std::string SafeSheetName(const std::string& title);

}  // namespace krtool
