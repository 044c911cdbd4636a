// The variable, parts-row and referenced-row dialogs come with their own
// templates; until then a double click on those cells opens nothing.
#include "editor_dialogs.h"

namespace kredit {

int VarDataDialog(HWND, HWND, int, int) { return 0; }
int PartsRowDialog(HWND, HWND, int, int) { return 0; }
int DataEditChooseReferRow(HWND, HWND) { return 0; }

}  // namespace kredit
