// The current database and data records.
#pragma once

// Only declared here; data_records.h lays out their fields: bxrcurrentdata holds one drawing's
// evaluated values, bxrcurrentdb one part family's context.
struct bxrcurrentdata;
struct bxrcurrentdb;
struct bxrdata;

extern "C" {

// ---- Question data, answers and limits ----------------------------------------
int bxrSetCurrentQData(bxrcurrentdb* db, int var, int row, const char* answer);
const char* bxrSearchQuestionData(bxrdata* data, int var, const char* text);
// Each limit is kept in QuestionData as an expression text with a cached value; a null operator
// text stands for the inclusive form.
int bxrGetQuestionDataMaxLimit(bxrcurrentdb* db, int var, double* out);
int bxrGetQuestionDataMinLimit(bxrcurrentdb* db, int var, double* out);
const char* bxrGetQuestionDataMinVarCompOperatorStr(bxrcurrentdb* db, int var);
const char* bxrGetQuestionDataMaxVarCompOperatorStr(bxrcurrentdb* db, int var);

// ---- Current data --------------------------------------------------------------
bxrcurrentdata* bxrSetCurrentData(bxrcurrentdb* db, bxrcurrentdata* cur, int row);
int bxrGetVarValue(bxrcurrentdata* cur, const char* name, char* buffer, int size);

}  // extern "C"
