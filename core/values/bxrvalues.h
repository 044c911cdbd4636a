// Variables, question data and current values of a data context: the
// variable accessors, the answers and limits of the question data, and the
// current data of a drawing with the value chosen for every variable.
#pragma once

#include "bxrdata.h"
#include "bxrbase/current.h"
#include "bxrbase/vars.h"

// ---- Inside the library ----------------------------------------------------------

// Variable accessors used by the model-name template.
const char* bxrGetVarPrefix(bxrcurrentdb* db, int var);   // D; null on failure
const char* bxrGetVarSuffix(bxrcurrentdb* db, int var);   // D; null on failure
int bxrGetPrgVarCount(bxrcurrentdb* db);                  // 0 without draw data
const char* bxrGetPrgVarName(bxrcurrentdb* db, int i);    // null out of range

// Question data.
int bxrQDataMinIsExclusive(bxrcurrentdb* db, int var);
int bxrQDataMaxIsExclusive(bxrcurrentdb* db, int var);
int bxrSetQDataNoResetStatus(bxrcurrentdb* db, int var, int value);
int bxrGetQDataNoResetStatus(bxrcurrentdb* db, int var);
int bxrGetAttentionNoShowStatus(bxrcurrentdb* db, int var, int row);
// The entry whose value equals the text: the row's cell, its custom choices,
// the variable's question entries; null when none (needs a draw data).
const QuestionEntry* bxrFindEntryForValue(bxrcurrentdb* db, int var, int row, const char* text);
// Index of the first entry whose value equals the text; count 0 compares the
// single entry (0: equal); -1 when none or for an empty text.
int bxrIndexInEntries(const QuestionEntry* entries, int count, const char* text);
const char* bxrGetCustomChoiceText(bxrdata* data, int var, int row, int index, int what);
const char* bxrGetQuestionEntryText(bxrdata* data, int var, int index, int what);
enum { BXR_ENTRY_VALUE = 0, BXR_ENTRY_MODEL_TITLE = 1, BXR_ENTRY_DESCRIPTION = 2 };
const char* bxrGetCurrentModelTitle(bxrcurrentdb* db, int var);
const char* bxrGetCurrentDescription(bxrcurrentdb* db, int var);

// Current data.
const QuestionEntry* bxrSetCurrentValue(bxrcurrentdb* db, int var, const char* text);
double bxrEvalVarCalcFunc(bxrcurrentdb* db, int var, int row);
int bxrCurrentData_CellByName(const bxrcurrentdata* cur, const char* name);
int bxrCurrentData_CellByID(const bxrcurrentdata* cur, int id);
const char* bxrCurrentData_PrgVarValue(const bxrcurrentdata* cur, int i);
// Sets program variable i's value from its expression; 1, or 0 out of range.
int bxrCurrentData_EvalPrgVar(bxrcurrentdata* cur, int i);
int bxrCurrentData_SetShow(bxrcurrentdata* cur, const char* name);
int bxrCurrentData_ClearShow(bxrcurrentdata* cur);
int bxrCurrentData_GetShow(const bxrcurrentdata* cur, const char* name);
int bxrCurrentData_MsgColour(const bxrcurrentdata* cur, int i);
int bxrCurrentData_MsgBeep(const bxrcurrentdata* cur, int i);
// Formats message i into its text field and copies it into the buffer.
int bxrCurrentData_MsgText(bxrcurrentdata* cur, int i, char* buffer, int size);
int bxrCurrentData_CopyCellIdentities(bxrcurrentdb* db, uint64_t drawID);

namespace bxr {

// The calc function of a variable following refer links, without asking for
// a draw data.
const char* var_calc_func(bxrcurrentdb* db, int var);
// The current data of the context's current draw data, or null.
bxrcurrentdata* current_data(bxrcurrentdb* db);
// Stores a value text into a variable's cell of the given current data (the
// form behind bxrSetCurrentValue); *match receives the matching entry.
const QuestionEntry* set_value(bxrcurrentdb* db, bxrcurrentdata* cur, int var, const char* text,
                               const QuestionEntry** match);
// bxrSetCurrentQData storing the values into the given current data.
int set_current_qdata(bxrcurrentdb* db, bxrcurrentdata* cur, int var, int row, const char* answer);
// Refer-link walks stop after this many steps.
constexpr int kMaxReferDepth = 16;

}  // namespace bxr
