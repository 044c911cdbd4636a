// Rules of the catalog edits without the platform: which paste-mode buttons
// a copy, a cut or an import offers on a target, what a chosen button means
// to the core and to the online service, when the catalog clipboard can be
// pasted and when it is cleared, the attribute of a new record, the hidden
// rule of a renamed title and the test for 3D drawing-program sections.
// Tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace krbrowser {

// Paste-mode box answers and disable bits (buttons 1099..1102).
enum : int {
  kPasteBefore = 1,
  kPasteAfter = 2,
  kPasteChild = 4,
  kPasteReplace = 8,
};

// What a paste or an import lands on.
enum class PasteTarget {
  kNone,             // no selected record
  kFolder,           // a record with children
  kDataWithFile,     // a data item whose data file exists
  kDataWithoutFile,  // a data item without its data file
};

// Kind of the catalog clipboard.
enum class ClipKind { kEmpty = 0, kCopy = 1, kCut = 2 };

// The buttons to disable for pasting a copy, pasting a cut and importing a
// data file onto a target.
int CopyPasteDisabledButtons(PasteTarget target);
int CutPasteDisabledButtons(PasteTarget target);
int ImportDisabledButtons(PasteTarget target);

// The core's placement (1 before, 2 after, 3 last child) of a box answer
// 1, 2 or 4; 0 for any other answer.
int PlacementOfAnswer(int answer);
// PasteMode of the online paste requests: a copy takes 1, 2, 4, 8 as
// 1, 2, 3, 4; a cut takes 1, 2, 4 as 1, 2, 3; 0 for anything else.
int OnlineCopyPasteMode(int answer);
int OnlineCutPasteMode(int answer);

// Whether a clipboard taken with `taken_online` can be pasted now: online
// only what was taken online; offline what was taken offline and a copy
// taken online.
bool ClipboardPasteable(ClipKind kind, bool taken_online, bool online_now);
// Whether clearing with `flag` (0 keeps a copy, 1 clears any) empties a
// clipboard of that kind.
bool ClipboardCleared(ClipKind kind, int flag);

// ATTR of a new record: live, displayed and maker below a top-level item;
// live and displayed elsewhere, new top-level items included.
uint32_t NewRecordAttr(bool parent_is_top_level);

// ATTR after renaming to `title`: in application type 1 a title beginning
// with '#' hides the item (bit 0x02 cleared) and any other shows it; other
// types keep the bit.
uint32_t RenamedAttr(uint32_t attr, const std::string& title, int app_type);

// A title as TITLE holds it: at most 179 bytes, cut before a double-byte
// character that would not fit whole (current code page's lead bytes).
std::string FitTitle(const std::string& title);

// Whether a section name is a 3D drawing program's: it begins with "V23",
// compared without regard to case.
bool Is3DProgramSection(const std::string& name);

// The file name an export proposes for a catalog ID: "%08d.dat".
std::string ExportFileName(int cat_id);

}  // namespace krbrowser
