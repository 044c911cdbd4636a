// The dialogs of reference variables: the reference target (189), the
// referenced row (190) and the matching of existing rows (191), the target
// shown in the variable dialog and a chosen row set into the table.
#pragma once

#include <windows.h>

#include "var_dialog_rules.h"

namespace kredit {

// Dialog 189 on a copy of `info`, copied back on OK; 1 for OK, 0 for Cancel.
int ReferTargetDialog(HWND owner, int key, ReferVarInfo* info);
// Shows the chosen target's type, unit step and entries in dialog 115; 1
// when something was shown.
int VarDataLoadReferTarget(HWND dialog, const ReferVarInfo& info);
// Dialog 190: the chosen parts ID, 0 for OK without a row, -1 for Cancel.
int ReferRowPicker(HWND owner, int cat_id, int current_id);
// Dialog 191: join mode 1, 2 or 0 (also for Cancel).
int JoinModeDialog(HWND owner);
// Sets the referenced row into the body row's cells of every reference
// variable to that catalog; 1 when a cell was set.
int DataEditSetReferRow(HWND grid, int cat_id, int body_row, int parts_id);

}  // namespace kredit
