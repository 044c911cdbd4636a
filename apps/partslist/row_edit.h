// What the add-row and edit-row dialogs do to the list once their fields are
// read: the required-field check, adding a part or a text line, overwriting
// a duplicate and applying an edit to a row.
#pragma once

#include <string>

#include "parts_list.h"

namespace krpartslist {

// The fields of the row dialogs as typed.
struct RowFields {
  std::string code;     // in-house code
  std::string hinnmei;  // product name
  std::string model;    // maker's model code
  std::string count;    // as typed; the cell gets two blanks before it
  std::string maker;
  std::string zuban;  // drawing number
  std::string bikou;  // remarks
  bool text_line = false;
};

// The titles of the missing required fields (maker, model, count of at least
// 1, in this order) joined by a blank; empty when nothing is missing.
// titles: the maker, model and count column titles.
std::string MissingRequiredFields(const RowFields& fields, const std::string& maker_title,
                                  const std::string& model_title, const std::string& count_title);

// A row whose maker and model equal the fields' (letter case ignored), other
// than the row skip; -1 for none.
int FindOtherRow(const PartsList* list, const RowFields& fields, int skip);

// Adds a text line or a part after the selected row (at the end without one)
// and selects it; text_label is the model cell of a text line. The index, or
// -1 when the row could not be made.
int AddRowFromFields(PartsList* list, const RowFields& fields, const char* text_label);
// The seven displayed cells of row (all but the index) take the fields; the
// record takes maker and model and is a part again, its parts ID, link and
// maker number stay.
void OverwriteRowFromFields(PartsList* list, int row, const RowFields& fields);
// The edit dialog's change of a row (checks done): a text line or a part.
// A changed maker clears the maker number, link and parts ID; a changed model
// clears the parts ID and link.
void ApplyFieldsToRow(PartsList* list, int row, const RowFields& fields, const char* text_label);

}  // namespace krpartslist
