// Get and set functions on the variables of a data context, addressed by
// their index in the parts data's variable array. The calc function and the
// attention message follow a variable's refer link into its child part.
#include <cstdlib>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrstr.h"
#include "bxrvalues.h"

namespace {

// Precondition D: a current draw data and a valid variable index.
VarData* var_d(bxrcurrentdb* db, int var) {
  // A null return makes each caller below report failure as 0, -2 or null, which a caller cannot
  // tell apart from a stored value of the same kind.
  if (!db || !BxrpDrawDataCheck(db) || !bxrCheckDataVarList(&db->data, var)) return nullptr;
  return &db->data.vars[var];
}

// Precondition L: a valid variable index.
VarData* var_l(bxrcurrentdb* db, int var) {
  // This skips the draw data check, so the refer getters work on a context that has no valid draw
  // data.
  if (!db || !bxrCheckDataVarList(&db->data, var)) return nullptr;
  return &db->data.vars[var];
}

// The variable a refer link leads to (the variable itself when the link does
// not resolve), with its context.
VarData* follow(bxrcurrentdb*& db, int var) {
  // The index must already be valid in db; only the hops into child parts are checked. db is taken
  // by reference, so the caller ends up holding the context that owns the returned variable.
  VarData* v = &db->data.vars[var];
  // The depth cap ends a refer chain that loops back on itself. For example, var 3 refers to part
  // 7, ID 12; if ID 12 is found there and its own status is not 1, that variable is returned.
  for (int depth = 0; depth < bxr::kMaxReferDepth && v->referStatus == 1; ++depth) {
    bxrcurrentdb* child = bxrgetchilddb(db, v->referPartsID);
    if (!child || v->referVarID < 0) break;
    // referVarID is an ID, not an index, so it is looked up in the child's list.
    int w = bxrdata_VarIndexByID(&child->data, v->referVarID);
    if (!bxrCheckDataVarList(&child->data, w)) break;
    // db and v move only after a hop fully resolves; any failed hop leaves the last resolved
    // variable.
    db = child;
    v = &child->data.vars[w];
  }
  return v;
}

// A null text leaves the field null (and reports 0).
int set_text(char*& field, const char* text) {
  // Clearing a field reports 0, the same as a failed copy.
  if (!text) {
    bxr_free(field);
    field = nullptr;
    return 0;
  }
  char* copy = bxrStrReset(field, text);
  // On a null copy the field is not assigned here.
  if (!copy) return 0;
  field = copy;
  return 1;
}

}  // namespace

namespace bxr {

const char* var_calc_func(bxrcurrentdb* db, int var) {
  // Unlike bxrGetVarCalcFunc, this checks only the index, not the draw data; follow's change to db
  // stays local.
  if (!db || !bxrCheckDataVarList(&db->data, var)) return nullptr;
  return follow(db, var)->calcFunc;
}

bxrcurrentdata* current_data(bxrcurrentdb* db) {
  return db && db->currentDraw ? &db->currentDraw->current : nullptr;
}

}  // namespace bxr

extern "C" {

int bxrGetVarCount(bxrcurrentdb* db) {
  // The count is 0 when the data is not loaded, has no array, or holds a non-positive count.
  if (!db || !db->data.loaded || !db->data.vars || db->data.varCount <= 0) return 0;
  return db->data.varCount;
}

int bxrGetVarIndexByID(bxrdata* data, int id) { return bxrdata_VarIndexByID(data, id); }

int bxrGetVarID(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->id : 0;
}

int bxrSetVarID(bxrcurrentdb* db, int var, int id) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  v->id = id;
  return 1;
}

int bxrGetVarType(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->type : 0;
}

int bxrSetVarType(bxrcurrentdb* db, int var, int type) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  v->type = type;
  return 1;
}

int bxrGetVarMode(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->mode : 0;
}

int bxrSetVarMode(bxrcurrentdb* db, int var, int mode) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  v->mode = mode;
  return 1;
}

int bxrVarIsVisible(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  if (v->visible) return 1;
  // A variable not flagged visible can still be shown by the current data's show entry, which is
  // looked up by its name.
  return bxrCurrentData_GetShow(&db->currentDraw->current, v->name);
}

int bxrSetVarVisible(bxrcurrentdb* db, int var, int flag) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  v->visible = flag;
  return 1;
}

int bxrGetVisibleVarCount(bxrcurrentdb* db) {
  if (!db || !BxrpDrawDataCheck(db) || !db->data.vars) return 0;
  int n = 0;
  // Each index goes through bxrVarIsVisible, so both the flag and the show entry count.
  for (int i = 0; i < db->data.varCount; ++i)
    if (bxrVarIsVisible(db, i)) ++n;
  return n;
}

int bxrGetVarIndexByOpShowIndex(bxrcurrentdb* db, int showIndex) {
  // -1 marks a variable with no show index, so searching for it returns -1 rather than matching
  // the first reset variable.
  if (showIndex == -1 || !db || !BxrpDrawDataCheck(db) || !db->data.vars) return -1;
  for (int i = 0; i < db->data.varCount; ++i)
    if (db->data.vars[i].opShowIndex == showIndex) return i;
  return -1;
}

int bxrSetOpShowIndex(bxrcurrentdb* db, int var, int showIndex) {
  VarData* v = var_d(db, var);
  // -1 and any non-negative value are accepted; nothing stops two variables from holding the same
  // show index.
  if (!v || showIndex < -1) return 0;
  v->opShowIndex = showIndex;
  return 1;
}

int bxrReSetOpShowIndex(bxrcurrentdb* db) {
  if (!db || !db->data.loaded || !db->data.vars) return 0;
  for (int i = 0; i < db->data.varCount; ++i) db->data.vars[i].opShowIndex = -1;
  return 1;
}

int bxrGetVarReferStatus(bxrcurrentdb* db, int var) {
  VarData* v = var_l(db, var);
  return v ? v->referStatus : 0;
}

int bxrGetVarReferPartsID(bxrcurrentdb* db, int var) {
  VarData* v = var_l(db, var);
  return v ? v->referPartsID : 0;
}

int bxrGetVarReferVarID(bxrcurrentdb* db, int var) {
  VarData* v = var_l(db, var);
  // -2 is the failure value here; negative IDs are already treated as "no link" by follow.
  return v ? v->referVarID : -2;
}

const char* bxrGetVarName(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->name : nullptr;
}

int bxrSetVarName(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  return v ? set_text(v->name, text) : 0;
}

const char* bxrGetVarTitle(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  if (!v) return nullptr;
  // When bxrIsStrNull holds for the title, the name is shown instead.
  return bxrIsStrNull(v->title) ? v->name : v->title;
}

int bxrSetVarTitle(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  return v ? set_text(v->title, text) : 0;
}

const char* bxrGetVarUnitFormat(bxrdata* data, int var) {
  return bxrCheckDataVarList(data, var) ? data->vars[var].unitFormat : nullptr;
}

const char* bxrGetVarCalcFunc(bxrcurrentdb* db, int var) {
  // var_d guarantees a valid index before follow's unchecked first access.
  if (!var_d(db, var)) return nullptr;
  return follow(db, var)->calcFunc;
}

const char* bxrGetVarAttentionMsg(bxrcurrentdb* db, int var) {
  if (!var_d(db, var)) return nullptr;
  return follow(db, var)->attentionMsg;
}

int bxrSetVarQMinStr(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  return v ? set_text(v->question.minExpr, text) : 0;
}

int bxrSetVarQMaxStr(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  return v ? set_text(v->question.maxExpr, text) : 0;
}

int bxrClearVarQuestionData(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  bxrQuestionData_Free(&v->question);
  return 1;
}

int bxrAddVarQDataStr(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  if (!v || !text) return 0;
  QuestionData& q = v->question;
  // A negative count or a list already at kBxrMaxCellCount entries is rejected.
  if (q.entryCount < 0 || q.entryCount >= kBxrMaxCellCount) return 0;
  // The copy is made before growing, so a failed grow only frees the copy and leaves the entries
  // unchanged.
  char* copy = bxrsetstr(nullptr, text);
  if (!copy) return 0;
  // entryCount entries, the new one and the spare.
  size_t n = static_cast<size_t>(q.entryCount) + 2;
  // With 3 entries this makes 5 slots: index 3 takes the new text and index 4 is the spare.
  auto* grown = static_cast<QuestionEntry*>(bxr_realloc(q.entries, n * sizeof(QuestionEntry)));
  if (!grown) {
    bxr_free(copy);
    return 0;
  }
  q.entries = grown;
  // Both the new slot and the spare are zeroed, so a zeroed entry follows the last one.
  std::memset(&q.entries[q.entryCount], 0, 2 * sizeof(QuestionEntry));
  q.entries[q.entryCount].value = copy;
  // The count rises only after every step has succeeded.
  ++q.entryCount;
  return 1;
}

int bxrGetVarQUnitDataMode(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->question.unitStepMode : 0;
}

int bxrSetVarQUnitDataMode(bxrcurrentdb* db, int var, int mode) {
  VarData* v = var_d(db, var);
  if (!v) return 0;
  v->question.unitStepMode = mode;
  return 1;
}

const char* bxrGetVarQUnitDataStr(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->question.stepText : nullptr;
}

int bxrSetVarQUnitDataStr(bxrcurrentdb* db, int var, const char* text) {
  VarData* v = var_d(db, var);
  return v ? set_text(v->question.stepText, text) : 0;
}

}  // extern "C"

const char* bxrGetVarPrefix(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->prefix : nullptr;
}

const char* bxrGetVarSuffix(bxrcurrentdb* db, int var) {
  VarData* v = var_d(db, var);
  return v ? v->suffix : nullptr;
}

int bxrGetPrgVarCount(bxrcurrentdb* db) {
  bxrcurrentdata* cur = bxr::current_data(db);
  return cur && cur->prgVars ? cur->prgVarCount : 0;
}

const char* bxrGetPrgVarName(bxrcurrentdb* db, int i) {
  bxrcurrentdata* cur = bxr::current_data(db);
  // Out-of-range indices and a missing program variable array give null.
  if (!cur || !cur->prgVars || i < 0 || i >= cur->prgVarCount) return nullptr;
  return cur->prgVars[i].name;
}
