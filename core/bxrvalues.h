// Variables, question data and current values of a data context: the
// variable accessors, the answers and limits of the question data, and the
// current data of a drawing with the value chosen for every variable.
#pragma once

#include "bxrdata.h"

extern "C" {

// ---- Variable accessors --------------------------------------------------------
// "D" below: the context has a current draw data and the index is a valid
// variable index; "L": only the index is checked. Failure values as noted.
int bxrGetVarCount(bxrcurrentdb* db);
int bxrGetVarIndexByID(bxrdata* data, int id);                 // -1
int bxrGetVarID(bxrcurrentdb* db, int var);                     // D
int bxrSetVarID(bxrcurrentdb* db, int var, int id);
int bxrGetVarType(bxrcurrentdb* db, int var);
int bxrSetVarType(bxrcurrentdb* db, int var, int type);
int bxrGetVarMode(bxrcurrentdb* db, int var);
int bxrSetVarMode(bxrcurrentdb* db, int var, int mode);
int bxrVarIsVisible(bxrcurrentdb* db, int var);
int bxrSetVarVisible(bxrcurrentdb* db, int var, int flag);
int bxrGetVisibleVarCount(bxrcurrentdb* db);
int bxrGetVarIndexByOpShowIndex(bxrcurrentdb* db, int showIndex);  // -1
int bxrSetOpShowIndex(bxrcurrentdb* db, int var, int showIndex);
int bxrReSetOpShowIndex(bxrcurrentdb* db);
int bxrGetVarReferStatus(bxrcurrentdb* db, int var);            // L
int bxrGetVarReferPartsID(bxrcurrentdb* db, int var);           // L
int bxrGetVarReferVarID(bxrcurrentdb* db, int var);             // L, -2
const char* bxrGetVarName(bxrcurrentdb* db, int var);
int bxrSetVarName(bxrcurrentdb* db, int var, const char* text);
const char* bxrGetVarTitle(bxrcurrentdb* db, int var);
int bxrSetVarTitle(bxrcurrentdb* db, int var, const char* text);
const char* bxrGetVarUnitFormat(bxrdata* data, int var);
const char* bxrGetVarCalcFunc(bxrcurrentdb* db, int var);
const char* bxrGetVarAttentionMsg(bxrcurrentdb* db, int var);
int bxrSetVarQMinStr(bxrcurrentdb* db, int var, const char* text);
int bxrSetVarQMaxStr(bxrcurrentdb* db, int var, const char* text);
int bxrClearVarQuestionData(bxrcurrentdb* db, int var);
int bxrAddVarQDataStr(bxrcurrentdb* db, int var, const char* text);
int bxrGetVarQUnitDataMode(bxrcurrentdb* db, int var);
int bxrSetVarQUnitDataMode(bxrcurrentdb* db, int var, int mode);
const char* bxrGetVarQUnitDataStr(bxrcurrentdb* db, int var);
int bxrSetVarQUnitDataStr(bxrcurrentdb* db, int var, const char* text);

// ---- Question data, answers and limits ----------------------------------------
int bxrSetCurrentQData(bxrcurrentdb* db, int var, int row, const char* answer);
const char* bxrSearchQuestionData(bxrdata* data, int var, const char* text);
int bxrGetQuestionDataMaxLimit(bxrcurrentdb* db, int var, double* out);
int bxrGetQuestionDataMinLimit(bxrcurrentdb* db, int var, double* out);
const char* bxrGetQuestionDataMinVarCompOperatorStr(bxrcurrentdb* db, int var);
const char* bxrGetQuestionDataMaxVarCompOperatorStr(bxrcurrentdb* db, int var);

// ---- Current data --------------------------------------------------------------
bxrcurrentdata* bxrSetCurrentData(bxrcurrentdb* db, bxrcurrentdata* cur, int row);
int bxrGetVarValue(bxrcurrentdata* cur, const char* name, char* buffer, int size);

}  // extern "C"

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
