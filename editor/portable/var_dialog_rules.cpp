// The variable dialog's store, entry test and entry button rules.
#include "var_dialog_rules.h"

#include "kr_port.h"

namespace kredit {
namespace {

// A mixed check leaves the stored value as it was; on stores 1 and off stores 0.
void store_check(Check c, int* field) {
  if (c != Check::Mixed) *field = c == Check::On ? 1 : 0;
}

}  // namespace

void StoreVarDialog(const VarDialogInput& in, VarRecord* r, std::string* name,
                    std::vector<std::string>* entries) {
  const bool have_entries = !in.entries.empty();
  // An empty name keeps the current one.
  if (!in.name.empty()) *name = in.name;
  r->prefix = in.prefix;
  r->suffix = in.suffix;
  r->title = in.title;
  r->calcFunc = in.calcFunc;
  r->attentionMsg = in.attentionMsg;
  r->referStatus = in.info.referStatus;
  r->referPartsID = in.info.referPartsID;
  r->referVarID = in.info.referVarID;
  r->referListMode = in.info.referListMode;
  // The refer status ends as 1 or 0 from the refer check, whatever `info` held.
  r->referStatus = in.refer ? 1 : 0;
  r->unitFormat = in.unitFormat;
  // Mode 2 stands for choices (entries, or a number variable with unit step on) and 1 for free
  // input; example: entries and free input on give 3. A mixed free-input check leaves the mode
  // untouched.
  if (in.freeInput != Check::Mixed) {
    const bool free_input = in.freeInput == Check::On;
    const bool choices = have_entries || (in.type == 0 && in.unitStep == Check::On);
    r->mode = (choices ? 2 : 0) | (free_input ? 1 : 0);
  }
  store_check(in.visible, &r->visible);
  entries->clear();
  // Types 1 and 2 keep their bounds and step as stored; any other type is stored as 0 with its
  // operators cleared.
  if (in.type == 1 || in.type == 2) {
    r->type = in.type;
  } else {
    r->type = 0;
    r->minExpr = in.minText;
    r->maxExpr = in.maxText;
    r->minOperator.clear();
    r->maxOperator.clear();
    store_check(in.unitStep, &r->unitStepMode);
    // In unit step mode the step text is stored and the entries stay cleared. A mixed unit step
    // check keeps the earlier mode, and that mode decides this branch.
    if (r->unitStepMode) {
      r->stepText = in.stepText;
      return;
    }
  }
  *entries = in.entries;
}

// Empty gives Ignore and spaces only give Beep. For a numeric entry, a text from which the parser
// consumes nothing gives SelectBeep.
EntryCheck CheckEntry(const std::string& text, bool numeric) {
  if (text.empty()) return EntryCheck::Ignore;
  if (text.find_first_not_of(' ') == std::string::npos) return EntryCheck::Beep;
  if (numeric) {
    const char* end = nullptr;
    kr_parse_decimal(text.c_str(), &end);
    if (end == text.c_str()) return EntryCheck::SelectBeep;
  }
  return EntryCheck::Accept;
}

// Example: 3 entries with the first selected enable add, clear, sort, delete, change and down, but
// not up. A single entry never enables sort, up or down.
EntryButtons EntryButtonState(bool edit_empty, int count, int selected) {
  EntryButtons b;
  const bool has_sel = selected >= 0 && selected < count;
  if (edit_empty) {
    b.clear = b.sort = count > 0;
    return b;
  }
  b.add = true;
  if (count == 0) return b;
  b.clear = true;
  if (count == 1) {
    b.del = b.change = has_sel;
    return b;
  }
  b.sort = true;
  if (!has_sel) return b;
  b.del = b.change = true;
  b.up = selected != 0;
  b.down = selected != count - 1;
  return b;
}

}  // namespace kredit
