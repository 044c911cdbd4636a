// The stand-in spreadsheet's data: workbooks, sheets, cells, merged areas and
// the active cell, loaded from a small fixture file, and the cell and range
// addresses it understands. Texts are UTF-16, as the automation interface
// carries them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sheet_book.h"

namespace xlsstandin {

// A rectangle of cells, 1-based; rows 0 and 0 mean whole columns.
struct Area {
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
  bool Contains(int col, int row) const {
    return col >= col1 && col <= col2 && (row1 == 0 || (row >= row1 && row <= row2));
  }
};

// Parses "B7", "$B$7", "B7:C9", "$B:$D", "AA12"; false for anything else.
bool ParseArea(const std::wstring& text, Area* area);
// "$B$7", "$B$7:$C$9", "$B:$D".
std::wstring FormatArea(const Area& area);
std::wstring ColumnName(int col);

struct CellValue {
  enum Kind { kEmpty, kText, kNumber, kDate, kCurrency, kError, kInteger, kBool };
  Kind kind = kEmpty;
  std::wstring text;
  double number = 0;
};

struct Sheet {
  std::wstring name;
  std::map<std::pair<int, int>, CellValue> cells;  // (col, row)
  std::vector<Area> merges;
  Area active{1, 1, 1, 1};
  // Frame lines, fills, alignment, column widths, page setup and page
  // breaks (cells and the name stay above).
  xlsbook::SheetData layout;
  // The merged area holding a cell, or the cell itself.
  Area MergeAreaOf(int col, int row) const;
};

struct Workbook {
  std::wstring title;
  std::wstring full_name;
  std::wstring name;
  std::vector<std::shared_ptr<Sheet>> sheets;
  int active_sheet = 0;
};

struct Model {
  std::wstring version = L"16.0";
  std::vector<std::shared_ptr<Workbook>> books;
  int active_book = -1;
  int added = 0;  // workbooks added so far, for their names
  std::shared_ptr<Workbook> ActiveBook() const;
  std::shared_ptr<Sheet> ActiveSheet() const;
  std::shared_ptr<Workbook> AddBook(const std::wstring& full_name);
};

// Fixture lines (UTF-8), "#" starts a comment:
//   version TEXT
//   book FULLNAME          a workbook (its name is the part after the last "\")
//   sheet NAME             a sheet of the last workbook
//   text ADDRESS TEXT      number ADDRESS VALUE      integer ADDRESS VALUE
//   date ADDRESS VALUE     currency ADDRESS VALUE    error ADDRESS    bool ADDRESS 0|1
//   merge AREA             active ADDRESS
// The last workbook and its first sheet are active. False when the file
// cannot be read or a line is not understood.
bool LoadFixture(const std::wstring& path, Model* model, std::string* error);

// The workbook with its cells as the shared workbook model has them (UTF-8).
xlsbook::BookData BookData(const Workbook& book);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& text);  // UTF-8

}  // namespace xlsstandin
