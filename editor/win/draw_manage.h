// The draw manage dialog's seam for tests: the open and save file choices.
#pragma once

namespace kredit {

// Fills `path` (of `size` bytes; preset with the proposal when saving) and
// answers nonzero when a file was chosen.
using DrawManageFilePicker = int (*)(bool save, char* path, int size);
DrawManageFilePicker SetDrawManageFilePickerForTest(DrawManageFilePicker picker);

}  // namespace kredit
