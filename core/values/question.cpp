// Question data of the variables: storing an answer (and passing it on into
// a referenced child part), the limits and their operators (read through
// refer links), and the lookups that turn a current value into its entry,
// model title or description.
#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "programs/bxrexpr.h"

namespace {

using bxr::same_text;

bool row_ok(bxrcurrentdb* db, int row) {
  return bxrCheckDataDataList(&db->data, row) && db->data.rows[row].cells;
}

// The variable a limit is read from: the variable itself, or the child
// variable it mirrors, as long as the link resolves. needDraw: every context
// on the way must have a current draw data.
bool limit_owner(bxrcurrentdb*& db, int& var, bool needDraw) {
  // Follows refer links while the variable mirrors a child, at most kMaxReferDepth times, updating
  // db and var in place. An unresolved link stops at the current variable and still succeeds. Only
  // an invalid variable, or missing draw data when needDraw is set, fails.
  for (int depth = 0;; ++depth) {
    if (!db || !bxrCheckDataVarList(&db->data, var)) return false;
    if (needDraw && !BxrpDrawDataCheck(db)) return false;
    const VarData& v = db->data.vars[var];
    if (v.referStatus != 1 || depth >= bxr::kMaxReferDepth) return true;
    bxrcurrentdb* child = nullptr;
    int w = -1;
    if (!bxrResolveReferLink(db, var, -1, &child, &w, nullptr) || w < 0) return true;
    db = child;
    var = w;
  }
}

int get_limit(bxrcurrentdb* db, int var, double* out, bool max) {
  if (!out || !limit_owner(db, var, true)) return 0;
  QuestionData& q = db->data.vars[var].question;
  // The limit is evaluated against the owner's current data, and the result is cached on the
  // owner's question.
  double value = bxrgetcalc_value(max ? q.maxExpr : q.minExpr, &db->currentDraw->current);
  (max ? q.cachedMax : q.cachedMin) = value;
  *out = value;
  return 1;
}

// An operator text that makes its limit exclusive: ">" (or "<") not followed
// by "=".
bool exclusive(const char* op, char mark) {
  // Example: ">" is exclusive, while ">=" and "<" are not exclusive for the minimum.
  return !bxrIsStrNullSpace(op) && op[0] == mark && op[1] != '=';
}

int set_qdata(bxrcurrentdb* db, bxrcurrentdata* cur, int var, int row, const char* answer,
              int depth) {
  if (!db || !answer || !bxrCheckDataVarList(&db->data, var) || !row_ok(db, row)) return 0;
  // Copied because bxrStrReset may replace the buffer that answer points to.
  const std::string text(answer);  // the answer may be the variable's own text
  VarData& v = db->data.vars[var];
  QuestionEntry& a = v.question.current;
  a.value = bxrStrReset(a.value, text.c_str());
  const QuestionEntry* match = nullptr;
  // The row's default value is matched first and the answer second. The entry number comes from
  // each call's match, with the answer's call last.
  bxr::set_value(db, cur, var, db->data.rows[row].cells[var].value.value, &match);
  if (match) a.number = match->number;
  // A null stored answer clears the number and returns 0 without touching children.
  if (!a.value) {
    a.number = 0;
    return 0;
  }
  bxr::set_value(db, cur, var, a.value, &match);
  if (match) a.number = match->number;
  if (v.referStatus != 1 || depth >= bxr::kMaxReferDepth) return 1;

  bxrcurrentdb* child = nullptr;
  int w = -1;
  int s = -1;
  // The child row s is selected before the answer is stored on the child variable w, one refer
  // level deeper.
  if (bxrResolveReferLink(db, var, row, &child, &w, &s) && s >= 0) {
    bxrCurrentPartsRow(&child->data, 0, s);
    if (w >= 0) set_qdata(child, bxr::current_data(child), w, s, text.c_str(), depth + 1);
  }
  if (v.referVarID != -1) return 1;
  // A list of the child's rows: every variable on the same child now uses the
  // child row the answer names, and the child's values are refilled.
  const int number = a.number;
  // Every variable referring to the same child parts takes the chosen entry number as its
  // referDataID, and the child's current data is rebuilt from row s.
  const int key = v.referPartsID;
  for (int u = 0; u < db->data.varCount; ++u) {
    VarData& other = db->data.vars[u];
    if (other.referStatus != 1 || other.referPartsID != key) continue;
    db->data.rows[row].cells[u].referDataID = number;
    if (child && child->currentDraw && s >= 0) {
      bxrcurrentdata_free(&child->currentDraw->current);
      bxrSetCurrentData(child, &child->currentDraw->current, s);
    }
  }
  return 1;
}

int set_no_reset(bxrcurrentdb* db, int var, int value, int depth) {
  if (!db || !bxrCheckDataVarList(&db->data, var)) return 0;
  VarData& v = db->data.vars[var];
  v.question.noResetStatus = value;
  bxrcurrentdb* child = nullptr;
  int w = -1;
  // Propagates the same status down the refer chain, resolving each link with row 0.
  if (v.referStatus == 1 && depth < bxr::kMaxReferDepth &&
      bxrResolveReferLink(db, var, 0, &child, &w, nullptr) && w >= 0)
    set_no_reset(child, w, value, depth + 1);
  return 1;
}

// An unknown selector gives null.
const char* entry_text(const QuestionEntry& e, int what) {
  switch (what) {
    case BXR_ENTRY_VALUE: return e.value;
    case BXR_ENTRY_MODEL_TITLE: return e.modelTitle;
    case BXR_ENTRY_DESCRIPTION: return e.description;
    default: return nullptr;
  }
}

// The model title or description of the entry that matches the variable's
// current value: the value cell, the current row's custom choices, the
// question entries.
const char* current_text(bxrcurrentdb* db, int var, int what, bool valueFallback) {
  // Sources are tried in order: the current cell's own text, then the current row's custom choice
  // whose value matches, then the matching question entry. A match with empty text ends that
  // source. Model titles finally fall back to the value, while descriptions return the cell's own
  // text.
  bxrcurrentdata* cur = bxr::current_data(db);
  if (!cur || !bxrCheckDataVarList(&db->data, var) || !bxrCheckCurrentData(cur, var)) return nullptr;
  const QuestionEntry& cell = cur->cells[var].entry;
  const char* t = entry_text(cell, what);
  if (!bxrIsStrNull(t)) return t;
  const bxrdata& d = db->data;
  if (bxrCheckDataDataList(const_cast<bxrdata*>(&d), d.currentRow) && d.rows[d.currentRow].cells) {
    const OriginalData& oc = d.rows[d.currentRow].cells[var];
    for (int i = 0; oc.custom && i < oc.customCount; ++i)
      if (same_text(oc.custom[i].value, cell.value)) {
        t = entry_text(oc.custom[i], what);
        if (!bxrIsStrNull(t)) return t;
        break;
      }
  }
  const QuestionData& q = d.vars[var].question;
  for (int i = 0; q.entries && i < q.entryCount; ++i)
    if (same_text(q.entries[i].value, cell.value)) {
      t = entry_text(q.entries[i], what);
      if (!bxrIsStrNull(t)) return t;
      break;
    }
  return valueFallback ? cell.value : entry_text(cell, what);
}

}  // namespace

namespace bxr {

int set_current_qdata(bxrcurrentdb* db, bxrcurrentdata* cur, int var, int row, const char* answer) {
  return set_qdata(db, cur, var, row, answer, 0);
}

}  // namespace bxr

extern "C" {

int bxrSetCurrentQData(bxrcurrentdb* db, int var, int row, const char* answer) {
  return set_qdata(db, bxr::current_data(db), var, row, answer, 0);
}

const char* bxrSearchQuestionData(bxrdata* data, int var, const char* text) {
  if (!bxrCheckDataVarList(data, var)) return nullptr;
  const VarData& v = data->vars[var];
  const QuestionData& q = v.question;
  if (!q.entries || q.entryCount <= 0) return nullptr;
  // A null text gives the first entry. An unmatched text is returned as given only when mode bit 1
  // is set, and otherwise the first entry is returned.
  if (bxrIsStrNull(text)) return q.entries[0].value;
  for (int i = 0; i < q.entryCount; ++i)
    if (same_text(q.entries[i].value, text)) return q.entries[i].value;
  return (v.mode & 1) ? text : q.entries[0].value;
}

int bxrGetQuestionDataMaxLimit(bxrcurrentdb* db, int var, double* out) {
  return get_limit(db, var, out, true);
}

int bxrGetQuestionDataMinLimit(bxrcurrentdb* db, int var, double* out) {
  return get_limit(db, var, out, false);
}

const char* bxrGetQuestionDataMinVarCompOperatorStr(bxrcurrentdb* db, int var) {
  if (!limit_owner(db, var, false)) return nullptr;
  const char* op = db->data.vars[var].question.minOperator;
  return exclusive(op, '>') ? op : nullptr;
}

const char* bxrGetQuestionDataMaxVarCompOperatorStr(bxrcurrentdb* db, int var) {
  if (!limit_owner(db, var, false)) return nullptr;
  const char* op = db->data.vars[var].question.maxOperator;
  return exclusive(op, '<') ? op : nullptr;
}

}  // extern "C"

int bxrQDataMinIsExclusive(bxrcurrentdb* db, int var) {
  return bxrGetQuestionDataMinVarCompOperatorStr(db, var) ? 1 : 0;
}

int bxrQDataMaxIsExclusive(bxrcurrentdb* db, int var) {
  return bxrGetQuestionDataMaxVarCompOperatorStr(db, var) ? 1 : 0;
}

int bxrSetQDataNoResetStatus(bxrcurrentdb* db, int var, int value) {
  return set_no_reset(db, var, value, 0);
}

int bxrGetQDataNoResetStatus(bxrcurrentdb* db, int var) {
  if (!db || !bxrCheckDataVarList(&db->data, var)) return 0;
  return db->data.vars[var].question.noResetStatus;
}

int bxrGetAttentionNoShowStatus(bxrcurrentdb* db, int var, int row) {
  if (!db || !bxrCheckDataVarList(&db->data, var)) return 1;
  // Follows the refer chain with variable and row together. It stops at any link whose variable or
  // row does not resolve.
  for (int depth = 0; depth < bxr::kMaxReferDepth && db->data.vars[var].referStatus == 1; ++depth) {
    bxrcurrentdb* child = nullptr;
    int w = -1;
    int s = -1;
    if (!bxrResolveReferLink(db, var, row, &child, &w, &s) || w < 0 || s < 0) break;
    db = child;
    var = w;
    row = s;
  }
  // Without draw data, or with neither a current cell nor a row cell, the answer is 1 (not shown).
  if (!BxrpDrawDataCheck(db)) return 1;
  bxrcurrentdata* cur = bxr::current_data(db);
  if (bxrCheckCurrentData(cur, var)) return cur->cells[var].entry.noShow;
  if (row_ok(db, row)) return db->data.rows[row].cells[var].value.noShow;
  return 1;
}

const QuestionEntry* bxrFindEntryForValue(bxrcurrentdb* db, int var, int row, const char* text) {
  if (!db || !text || !BxrpDrawDataCheck(db) || !bxrCheckDataVarList(&db->data, var) ||
      !row_ok(db, row))
    return nullptr;
  // Lookup order: the row's own value, then its custom choices, then the question entries.
  const OriginalData& cell = db->data.rows[row].cells[var];
  if (same_text(cell.value.value, text)) return &cell.value;
  for (int i = 0; cell.custom && i < cell.customCount; ++i)
    if (same_text(cell.custom[i].value, text)) return &cell.custom[i];
  const QuestionData& q = db->data.vars[var].question;
  for (int i = 0; q.entries && i < q.entryCount; ++i)
    if (same_text(q.entries[i].value, text)) return &q.entries[i];
  return nullptr;
}

int bxrIndexInEntries(const QuestionEntry* entries, int count, const char* text) {
  if (!entries || bxrIsStrNull(text)) return -1;
  // A count of zero still checks entries[0] alone.
  if (count == 0) return same_text(entries[0].value, text) ? 0 : -1;
  for (int i = 0; i < count; ++i)
    if (same_text(entries[i].value, text)) return i;
  return -1;
}

const char* bxrGetCustomChoiceText(bxrdata* data, int var, int row, int index, int what) {
  if (!bxrCheckDataVarList(data, var) || !bxrCheckDataDataList(data, row) || !data->rows[row].cells)
    return nullptr;
  const OriginalData& cell = data->rows[row].cells[var];
  if (!cell.custom || index < 0 || index >= cell.customCount) return nullptr;
  return entry_text(cell.custom[index], what);
}

const char* bxrGetQuestionEntryText(bxrdata* data, int var, int index, int what) {
  if (!bxrCheckDataVarList(data, var)) return nullptr;
  const QuestionData& q = data->vars[var].question;
  if (!q.entries || index < 0 || index >= q.entryCount) return nullptr;
  return entry_text(q.entries[index], what);
}

const char* bxrGetCurrentModelTitle(bxrcurrentdb* db, int var) {
  return current_text(db, var, BXR_ENTRY_MODEL_TITLE, true);
}

const char* bxrGetCurrentDescription(bxrcurrentdb* db, int var) {
  return current_text(db, var, BXR_ENTRY_DESCRIPTION, false);
}
