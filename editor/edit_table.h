// The size table of the data edit window as a value model: variables (a
// record and the list texts of their header cell), parts rows (a name and an
// attribute block) and the cells of every row (text, custom choices and, for
// a reference variable, the referenced parts ID). The window fills its grid
// from a table made from the current parts data and reads the grid back into
// a table to write it; the writers work on the table alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records.h"

namespace kredit {

struct TableVar {
  std::string name;                  // the header cell's text
  std::optional<VarRecord> record;   // absent for a column made in the window
  std::vector<std::string> entries;  // the header cell's list texts
  bool recordMade = false;           // set by the writer when it gave the column a record
  bool idAssigned = false;           // set by the writer when it gave the record an ID
};

struct TableCell {
  std::string text;
  std::vector<std::string> choices;  // the cell's list texts
  std::optional<int> referID;        // referenced parts ID (reference variables)
};

struct TableRow {
  std::string name;
  std::optional<RowAttr> attr;
  std::vector<TableCell> cells;      // one per variable
  bool attrMade = false;             // set by the writer when it gave the row a block
  bool idAssigned = false;           // set by the writer when it gave the block a parts ID
};

struct EditTable {
  std::string modelTemplate;
  std::vector<TableVar> vars;
  std::vector<TableRow> rows;

  // The table of one empty parts row and one empty variable.
  static EditTable Empty();
  // The cell of row r and variable v (both in range).
  TableCell& cell(size_t r, size_t v) { return rows[r].cells[v]; }
  const TableCell& cell(size_t r, size_t v) const { return rows[r].cells[v]; }
};

// The table of a parts data record: the empty table when the record is
// missing, not loaded, has no parts row or a negative variable count.
// Variables keep their question entries' raw texts as list texts, cells
// their custom choices' raw texts and, for a reference variable, the
// referenced parts ID.
EditTable LoadTable(const bxrdata* data);

// The smallest positive ID that no variable other than `except` uses;
// variables with ID -1 (and those without a record) block no number.
int FreeVarID(const EditTable& table, size_t except);

}  // namespace kredit
