// The parts-data text that the data edit window stores as section BXRDATA:
// properties, variables, attention messages, question texts, parts row
// settings, parts data and the refer table, written from the table model.
// Every line ends with CR LF. Texts that the core's reader could not take
// back as written are refused, naming the variable or row that holds them.
#pragma once

#include <functional>
#include <string>

#include "edit_table.h"

namespace kredit {

// A line holds at most this many bytes (the readers' line buffer).
constexpr size_t kMaxLineBytes = 16383;

struct DataTextOptions {
  bool toolbar = true;              // without a toolbar the view list is "0"
  bool views[8] = {};               // pressed view buttons 0-7
  std::function<int()> newPartsID;  // the data's next parts ID
};

enum class TextFault {
  None,
  NoRows,        // nothing written
  VarText,       // a text of variable `index` (name `name`) cannot be read back
  RowText,       // a text of parts row `index` (name `name`)
  TemplateText,  // the model-name template
  LongLine,      // a line would pass kMaxLineBytes
};

struct TextProblem {
  TextFault fault = TextFault::None;
  size_t index = 0;
  std::string name;
};

// The digits of the pressed views in ascending order ("" when none).
std::string ViewListText(const bool views[8]);

// The mode written for a variable: with custom choices in any row's cell of
// the variable, 3 when the stored mode is 1 or 3 and 2 otherwise.
int VarModeForWrite(int mode, bool cells_have_choices);

// Gives every variable column a record (an empty one, ID -1) and every
// record with ID -1 the smallest free ID, and every parts row an attribute
// block with a parts ID (rows without a block or with ID 0 get a new one),
// marking what it changed in the table.
void PrepareIdentities(EditTable& table, const std::function<int()>& new_parts_id);

// Prepares the identities, then writes the whole text into `out`. Returns
// false with the reason when the table has no parts row or a text cannot be
// written; `out` is then incomplete.
bool WriteDataText(EditTable& table, const DataTextOptions& options, std::string* out,
                   TextProblem* problem);

}  // namespace kredit
