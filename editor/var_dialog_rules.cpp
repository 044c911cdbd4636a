// The variable dialog's store, entry test and entry button rules.
#include "var_dialog_rules.h"

#include "bxrbase/strings.h"
#include "kr_port.h"

namespace kredit {
namespace {

// Writes 1 for On and 0 for Off; Mixed leaves the field unchanged.
void store_check(Check c, int* field) {
  if (c != Check::Mixed) *field = c == Check::On ? 1 : 0;
}

// Copies the text into the core's allocation first and frees the old text only when that
// succeeded, so a failed copy keeps the previous value.
void set_text(char** field, const std::string& text) {
  char* fresh = bxrsetstr(nullptr, text.c_str());
  if (!fresh) return;
  bxr_free(*field);
  *field = fresh;
}

}  // namespace

// Copies every field but the ID and the question entries: the numbers directly, and each text
// through set_text.
void ApplyVarRecord(VarData* v, const VarRecord& r) {
  v->type = r.type;
  v->mode = r.mode;
  v->visible = r.visible;
  v->referStatus = r.referStatus;
  v->referPartsID = r.referPartsID;
  v->referVarID = r.referVarID;
  v->referListMode = r.referListMode;
  v->question.unitStepMode = r.unitStepMode;
  set_text(&v->unitFormat, r.unitFormat);
  set_text(&v->title, r.title);
  set_text(&v->prefix, r.prefix);
  set_text(&v->suffix, r.suffix);
  set_text(&v->calcFunc, r.calcFunc);
  set_text(&v->attentionMsg, r.attentionMsg);
  set_text(&v->question.stepText, r.stepText);
  set_text(&v->question.minExpr, r.minExpr);
  set_text(&v->question.maxExpr, r.maxExpr);
  set_text(&v->question.minOperator, r.minOperator);
  set_text(&v->question.maxOperator, r.maxOperator);
}

void StoreVarDialog(const VarDialogInput& in, VarRecord* r, std::string* name,
                    std::vector<std::string>* entries) {
  const bool have_entries = !in.entries.empty();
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
  // The reference check decides the stored status, 1 or 0, replacing the value just copied from
  // info.
  r->referStatus = in.refer ? 1 : 0;
  r->unitFormat = in.unitFormat;
  // Mode uses 2 for choices and 1 for free input, and is left alone when free input is
  // indeterminate. Example: a numeric type with unit steps on, no entries and free input off gives
  // 2|0 = 2; free input on alone gives 1.
  if (in.freeInput != Check::Mixed) {
    const bool free_input = in.freeInput == Check::On;
    const bool choices = have_entries || (in.type == 0 && in.unitStep == Check::On);
    r->mode = (choices ? 2 : 0) | (free_input ? 1 : 0);
  }
  store_check(in.visible, &r->visible);
  // Cleared first, so that the unit-step return below leaves no entries.
  entries->clear();
  // List types keep their limits, step and operators as they were.
  if (in.type == 1 || in.type == 2) {
    r->type = in.type;
  } else {
    r->type = 0;
    r->minExpr = in.minText;
    r->maxExpr = in.maxText;
    // The operator stays inside the limit text as typed, so ">0" lands in minExpr whole.
    r->minOperator.clear();
    r->maxOperator.clear();
    store_check(in.unitStep, &r->unitStepMode);
    // Tests the stored field, so when unit steps are indeterminate the record's earlier value
    // decides.
    if (r->unitStepMode) {
      r->stepText = in.stepText;
      return;
    }
  }
  *entries = in.entries;
}

// Empty text is ignored, and text made only of spaces beeps (tabs do not count as blanks). A
// numeric variable's text must start with something kr_parse_decimal reads: "10mm" passes, while
// "abc" leaves end at the start and gets SelectBeep.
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

// Example: (false, 3, 2) enables Add, Clear, Sort, Delete, Change and Up but not Down, since 2 is
// the last index. An empty edit enables only Clear and Sort, and only when entries exist. A
// selection outside 0..count-1 counts as none.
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
