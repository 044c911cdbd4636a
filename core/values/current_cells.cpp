// The value cells, program variables and program messages of a current data:
// storing a value text into a variable's cell (formatted by its unit), the
// lookups the evaluator, the interpreter and the browser use, and message
// texts formatted with the safe formatter.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "kr_port.h"
#include "kr_safe_format.h"
#include "programs/bxrexpr.h"

namespace {

constexpr int kValueSize = 1024;
// A unit text with more decimals than a double can show is not used as a
// print format.
constexpr int kMaxFractionDigits = 340;

using bxr::same_text;

// Prints a number with the format built from a unit or step text; false when
// the print is blank or the text gives no usable format.
bool print_with_unit(const char* unit, double value, char* out, int size) {
  const int decimals = bxrGetFractionWidth(unit);
  if (decimals > kMaxFractionDigits) return false;
  // "%0.<decimals>f", the format bxrSetUnitWidth builds from the unit.
  int n = kr_format_fixed(out, static_cast<size_t>(size), value, decimals);
  if (n < 0 || n >= size) return false;
  return !bxrIsStrNullSpace(out);
}

// Both texts absent, or both present and equal.
bool same_or_absent(const char* a, const char* b) {
  return (!a && !b) || same_text(a, b);
}

// The entry has exactly that number, flag and texts.
bool holds_entry(const QuestionEntry& e, int number, int noShow, const char* rawText,
                 const char* value, const char* modelTitle, const char* description) {
  return e.number == number && e.noShow == noShow && same_or_absent(e.rawText, rawText) &&
         same_or_absent(e.value, value) && same_or_absent(e.modelTitle, modelTitle) &&
         same_or_absent(e.description, description);
}

}  // namespace

namespace bxr {

const QuestionEntry* set_value(bxrcurrentdb* db, bxrcurrentdata* cur, int var, const char* text,
                               const QuestionEntry** match) {
  if (match) *match = nullptr;
  if (!text || !db || !cur || !bxrCheckDataVarList(&db->data, var) ||
      !bxrCheckCurrentData(cur, var))
    return nullptr;
  const VarData& v = db->data.vars[var];
  // 1. Numbers take the variable's unit format (or its step text).
  char formatted[kValueSize];
  const char* value = text;
  if (bxrIsNum(text)) {
    const char* unit = nullptr;
    if (!bxrIsStrNullSpace(v.unitFormat))
      unit = v.unitFormat;
    else if (v.question.unitStepMode)
      unit = v.question.stepText;
    if (unit && print_with_unit(unit, bxratof(text), formatted, sizeof formatted)) value = formatted;
  }
  // 2. The entry of the current parts row or of the question data with the
  // same value.
  const QuestionEntry* found = nullptr;
  const bxrdata& d = db->data;
  if (bxrCheckDataDataList(const_cast<bxrdata*>(&d), d.currentRow) && d.rows[d.currentRow].cells) {
    const OriginalData& cell = d.rows[d.currentRow].cells[var];
    if (same_text(cell.value.value, value)) found = &cell.value;
    for (int i = 0; !found && cell.custom && i < cell.customCount; ++i)
      if (same_text(cell.custom[i].value, value)) found = &cell.custom[i];
  }
  for (int i = 0; !found && v.question.entries && i < v.question.entryCount; ++i)
    if (same_text(v.question.entries[i].value, value)) found = &v.question.entries[i];
  // 3. The cell takes the match's number, flag and texts, or the bare value.
  // A cell that holds that entry already keeps it: the value choice stores
  // the same value several times over. Otherwise the text may be the cell's
  // own value, so the new entry is built first.
  QuestionEntry& e = cur->cells[var].entry;
  const bool held = found ? holds_entry(e, found->number, found->noShow, found->rawText, value,
                                        found->modelTitle, found->description)
                          : holds_entry(e, 0, 0, value, value, "", "");
  if (held) {
    if (match) *match = found;
    return e.value ? &e : nullptr;
  }
  QuestionEntry next = {};
  if (found) {
    bxrQuestionEntry_Copy(&next, found);
    bxr_free(next.value);
    next.value = bxrsetstr(nullptr, value);
  } else {
    next.value = bxrsetstr(nullptr, value);
    next.rawText = bxrsetstr(nullptr, value);
    next.modelTitle = bxrsetstr(nullptr, "");
    next.description = bxrsetstr(nullptr, "");
  }
  bxrQuestionEntry_Free(&e);
  e = next;
  if (match) *match = found;
  return e.value ? &e : nullptr;
}

}  // namespace bxr

const QuestionEntry* bxrSetCurrentValue(bxrcurrentdb* db, int var, const char* text) {
  return bxr::set_value(db, bxr::current_data(db), var, text, nullptr);
}

int bxrCurrentData_CellByName(const bxrcurrentdata* cur, const char* name) {
  if (!cur || !name || !cur->cells) return -1;
  for (int i = 0; i < cur->cellCount; ++i)
    if (same_text(cur->cells[i].name, name)) return i;
  return -1;
}

int bxrCurrentData_CellByID(const bxrcurrentdata* cur, int id) {
  if (!cur || !cur->cells) return -1;
  for (int i = 0; i < cur->cellCount; ++i)
    if (cur->cells[i].varID == id) return i;
  return -1;
}

const char* bxrCurrentData_PrgVarValue(const bxrcurrentdata* cur, int i) {
  if (!cur || !cur->prgVars || i < 0 || i >= cur->prgVarCount) return nullptr;
  return cur->prgVars[i].value;
}

int bxrCurrentData_EvalPrgVar(bxrcurrentdata* cur, int i) {
  if (!cur || !cur->prgVars || i < 0 || i >= cur->prgVarCount) return 0;
  ProgramVar& pv = cur->prgVars[i];
  const char* expr = pv.expr ? pv.expr : "";
  while (*expr == ' ') ++expr;
  char* value = nullptr;
  if (*expr == '$') {
    value = bxrsetstr(nullptr, expr + 1);
  } else {
    char printed[512];
    kr_format_number(printed, sizeof printed, bxrgetcalc_value(expr, cur));
    value = bxrsetstr(nullptr, printed);
  }
  bxr_free(pv.value);
  pv.value = value;
  return 1;
}

int bxrCurrentData_SetShow(bxrcurrentdata* cur, const char* name) {
  int i = bxrCurrentData_CellByName(cur, name);
  if (i < 0) return 0;
  cur->cells[i].show = 1;
  return 1;
}

int bxrCurrentData_ClearShow(bxrcurrentdata* cur) {
  if (!cur || !cur->cells) return 0;
  for (int i = 0; i < cur->cellCount; ++i) cur->cells[i].show = 0;
  return 1;
}

int bxrCurrentData_GetShow(const bxrcurrentdata* cur, const char* name) {
  int i = bxrCurrentData_CellByName(cur, name);
  return i < 0 ? 0 : cur->cells[i].show;
}

int bxrCurrentData_MsgColour(const bxrcurrentdata* cur, int i) {
  if (!cur || !cur->prgMsgs || i < 0 || i >= cur->prgMsgCount) return 0;
  return cur->prgMsgs[i].colour;
}

int bxrCurrentData_MsgBeep(const bxrcurrentdata* cur, int i) {
  if (!cur || !cur->prgMsgs || i < 0 || i >= cur->prgMsgCount) return 0;
  return cur->prgMsgs[i].beep;
}

int bxrCurrentData_MsgText(bxrcurrentdata* cur, int i, char* buffer, int size) {
  if (!cur || !buffer || size <= 0 || !cur->prgMsgs || i < 0 || i >= cur->prgMsgCount) return 0;
  ProgramMessage& m = cur->prgMsgs[i];
  // Each argument that names a variable or program variable with a value
  // stands for that value.
  char values[4][kValueSize];
  const char* args[4];
  for (int k = 0; k < 4; ++k) {
    const char* arg = m.args[k] ? m.args[k] : "";
    args[k] = bxrGetVarValue(cur, arg, values[k], kValueSize) > 0 ? values[k] : arg;
  }
  // The format comes from the data file: only its four text conversions are
  // expanded, anything else (%n, widths from arguments, a fifth conversion)
  // is printed as it stands.
  kr_safe_format(m.text, sizeof m.text, m.format ? m.format : "", "ssss", args[0], args[1],
                 args[2], args[3]);
  return bxr_strncpy(buffer, m.text, size);
}

int bxrCurrentData_CopyCellIdentities(bxrcurrentdb* db, uint64_t drawID) {
  bxrcurrentdata* from = bxr::current_data(db);
  if (!from || !from->cells) return 0;
  DrawData* target = bxrGetCurrentDrawDataByID(db, drawID);
  if (!target) return 0;
  bxrcurrentdata& to = target->current;
  int n = from->cellCount < to.cellCount ? from->cellCount : to.cellCount;
  for (int i = 0; to.cells && i < n; ++i) {
    to.cells[i].show = from->cells[i].show;
    to.cells[i].varID = from->cells[i].varID;
    to.cells[i].name = from->cells[i].name;
    to.cells[i].calcFunc = from->cells[i].calcFunc;
  }
  return 1;
}

extern "C" int bxrGetVarValue(bxrcurrentdata* cur, const char* name, char* buffer, int size) {
  if (!name || !buffer || size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  int c = bxrCurrentData_CellByName(cur, name);
  if (c >= 0) return bxr_strncpy(buffer, cur->cells[c].entry.value ? cur->cells[c].entry.value : "", size);
  for (int i = 0; cur && cur->prgVars && i < cur->prgVarCount; ++i)
    if (same_text(cur->prgVars[i].name, name))
      return bxr_strncpy(buffer, cur->prgVars[i].value ? cur->prgVars[i].value : "", size);
  return 0;
}
