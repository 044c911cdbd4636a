// The rules of the variable dialog that need no window: how the dialog's
// controls are stored into a variable record on OK, which choice entries the
// entry edit may add, and which entry buttons are enabled.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace kredit {

// The reference fields of a variable while its dialog is open.
struct ReferVarInfo {
  int referStatus = 0;
  int referPartsID = 0;
  int referVarID = 0;
  int referListMode = 0;
};

// A check box: clear, set, or in its third (indeterminate) state.
enum class Check { Off, On, Mixed };

// What the variable dialog shows when OK is pressed.
struct VarDialogInput {
  std::string name, title, calcFunc, attentionMsg, unitFormat, prefix, suffix;
  Check freeInput = Check::Off, visible = Check::Off, unitStep = Check::Off;
  int type = 0;  // the type radio button set: 0 numeric, 1 choice list, 2 section choice
  std::string minText, maxText, stepText;
  bool refer = false;  // the reference check
  ReferVarInfo info;
  std::vector<std::string> entries;
};

// Stores the dialog into the record, the header cell's name and its list
// texts. The name changes only when the dialog's name is not empty; a check
// in its indeterminate state leaves its field as it was; with unit steps no
// entries are stored.
void StoreVarDialog(const VarDialogInput& in, VarRecord* record, std::string* name,
                    std::vector<std::string>* entries);

// Writes a record's fields into the grid's variable record (texts in the
// core's allocation; the ID and the question entries stay).
void ApplyVarRecord(VarData* var, const VarRecord& record);

// The test of the entry edit's text before Add or Change.
enum class EntryCheck {
  Accept,
  Ignore,      // empty: nothing happens
  Beep,        // blanks only
  SelectBeep,  // a numeric variable's entry that does not begin with a number
};
EntryCheck CheckEntry(const std::string& text, bool numeric);

// The enabled state of the entry buttons.
struct EntryButtons {
  bool up = false, down = false, del = false, add = false, change = false, clear = false,
       sort = false;
  bool operator==(const EntryButtons&) const = default;
};
// `selected` is the selected entry's index, -1 for none.
EntryButtons EntryButtonState(bool edit_empty, int count, int selected);

}  // namespace kredit
