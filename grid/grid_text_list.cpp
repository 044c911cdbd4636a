/*
 * Keeps clamped texts in a vector with one cursor index (-1 for none). Append, MoveFirst and
 * MoveNext set the cursor, and Current reads it; At reads by index and leaves the cursor alone.
 */
#include "grid_text_list.h"

#include "grid_text.h"

void GridTextList::Clear() {
  texts_.clear();
  cursor_ = -1;
}

void GridTextList::Append(const char* text) {
  texts_.push_back(GridClampText(text));
  cursor_ = Count() - 1;
}

bool GridTextList::MoveFirst() {
  cursor_ = texts_.empty() ? -1 : 0;
  return cursor_ == 0;
}

bool GridTextList::MoveNext() {
  if (cursor_ < 0) return false;
  if (cursor_ + 1 < Count()) {
    ++cursor_;
    return true;
  }
  cursor_ = -1;
  return false;
}

const char* GridTextList::Current() const {
  return cursor_ >= 0 && cursor_ < Count() ? texts_[cursor_].c_str() : nullptr;
}

const char* GridTextList::At(int i) const {
  return i >= 0 && i < Count() ? texts_[i].c_str() : nullptr;
}
