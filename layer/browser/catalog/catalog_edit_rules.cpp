// Rules of the catalog edits: paste-mode buttons and answers, clipboard
// rules, new and renamed record attributes, titles and 3D sections.
#include "catalog_edit_rules.h"

#include <cstdio>

#include "kr_port.h"

namespace krbrowser {

namespace {
// FitTitle's byte cap: a double-byte character that would cross it is dropped whole.
constexpr size_t kTitleBytes = 179;  // TITLE without its terminating zero
// The displayed bit that RenamedAttr sets or clears; both values NewRecordAttr returns include it.
constexpr uint32_t kDisplay = 0x02;
}  // namespace

// A copy with no selection leaves only "after" enabled; a folder cannot be replaced, a data item
// with its file takes no child, and one without its file offers every button.
int CopyPasteDisabledButtons(PasteTarget target) {
  switch (target) {
    case PasteTarget::kNone:
      return kPasteBefore | kPasteChild | kPasteReplace;
    case PasteTarget::kFolder:
      return kPasteReplace;
    case PasteTarget::kDataWithFile:
      return kPasteChild;
    case PasteTarget::kDataWithoutFile:
      return 0;
  }
  // A value outside the four targets disables nothing.
  return 0;
}

// Unlike a copy, a cut never offers "replace" on a record, and with no selection it offers nothing
// at all.
int CutPasteDisabledButtons(PasteTarget target) {
  switch (target) {
    case PasteTarget::kNone:  // a cut needs a selection; nothing to choose
      return kPasteBefore | kPasteAfter | kPasteChild | kPasteReplace;
    case PasteTarget::kFolder:
      return kPasteReplace;
    case PasteTarget::kDataWithFile:
      return kPasteChild | kPasteReplace;
    case PasteTarget::kDataWithoutFile:
      return kPasteReplace;
  }
  return 0;
}

// No target falls to the default, so every button stays enabled.
int ImportDisabledButtons(PasteTarget target) {
  switch (target) {
    case PasteTarget::kFolder:
      return kPasteReplace;
    case PasteTarget::kDataWithFile:
      return kPasteChild;
    default:
      return 0;
  }
}

// Maps a single answer bit to the core's placement, e.g. 4 (child) gives 3; the replace answer 8
// gives 0.
int PlacementOfAnswer(int answer) {
  switch (answer) {
    case kPasteBefore:
      return 1;
    case kPasteAfter:
      return 2;
    case kPasteChild:
      return 3;
    default:
      return 0;
  }
}

// Only a copy maps replace: 8 gives 4, while 1, 2 and 4 give 1, 2 and 3.
int OnlineCopyPasteMode(int answer) {
  return answer == kPasteReplace ? 4 : PlacementOfAnswer(answer);
}

// Replace (8) falls through to 0 here, since a cut never offers it.
int OnlineCutPasteMode(int answer) { return PlacementOfAnswer(answer); }

// E.g. a cut taken online and pasted offline gives false; a copy taken online and pasted offline
// gives true.
bool ClipboardPasteable(ClipKind kind, bool taken_online, bool online_now) {
  if (kind == ClipKind::kEmpty) return false;
  if (online_now) return taken_online;
  return !taken_online || kind == ClipKind::kCopy;
}

// A cut empties on any flag; a copy only with flag 1; an empty clipboard with flag 0 reports
// false.
bool ClipboardCleared(ClipKind kind, int flag) {
  return kind == ClipKind::kCut || flag == 1;
}

// 0x43 adds the maker bit 0x40 to the live and displayed bits 0x03.
uint32_t NewRecordAttr(bool parent_is_top_level) { return parent_is_top_level ? 0x43 : 0x03; }

uint32_t RenamedAttr(uint32_t attr, const std::string& title, int app_type) {
  // An empty title in type 1 sets the bit, so the item shows.
  if (app_type != 1) return attr;
  return !title.empty() && title[0] == '#' ? attr & ~kDisplay : attr | kDisplay;
}

std::string FitTitle(const std::string& title) {
  size_t end = 0;
  // An embedded zero byte ends the title as well.
  while (end < title.size() && title[end]) {
    // A lead byte in the last position counts as one byte, so it is kept.
    const size_t step = kr_is_lead_byte(title[end]) && end + 1 < title.size() ? 2 : 1;
    // E.g. with a lead byte at index 178 the step is 2, 180 > 179, so the title ends after 178
    // bytes.
    if (end + step > kTitleBytes) break;
    end += step;
  }
  return title.substr(0, end);
}

bool Is3DProgramSection(const std::string& name) {
  // Only the first letter is compared without case; the digits must match exactly.
  if (name.size() < 3) return false;
  return (name[0] == 'V' || name[0] == 'v') && name[1] == '2' && name[2] == '3';
}

std::string ExportFileName(int cat_id) {
  char name[32];
  // Zero-padded to eight digits: ID 42 gives "00000042.dat".
  std::snprintf(name, sizeof name, "%08d.dat", cat_id);
  return name;
}

}  // namespace krbrowser
