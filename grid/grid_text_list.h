// GridTextList: an ordered list of texts with a cursor. Each text is stored
// as a copy of at most GRID_TEXT_MAX bytes. Used for a cell's own list texts
// and for the grid's line-type, command and option lists.
#pragma once

#include <string>
#include <vector>

class GridTextList {
 public:
  // Removes every entry; count 0, no cursor.
  void Clear();
  // Adds a copy at the end (null adds an empty text) and puts the cursor on it.
  void Append(const char* text);
  // Cursor on the first entry; false (and no cursor) when the list is empty.
  bool MoveFirst();
  // Cursor onto the next entry; false when there is none (the cursor is then
  // empty). False as well when the cursor is already empty.
  bool MoveNext();
  // The text under the cursor, or null when the cursor is empty.
  const char* Current() const;
  int Count() const { return static_cast<int>(texts_.size()); }
  // Entry i (0-based) without touching the cursor; null outside the list.
  const char* At(int i) const;
  // Cursor index, -1 when empty.
  int Cursor() const { return cursor_; }

 private:
  std::vector<std::string> texts_;
  int cursor_ = -1;
};
