// Variables of the current data and their values.
#pragma once

struct bxrcurrentdb;
struct bxrdata;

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

}  // extern "C"
