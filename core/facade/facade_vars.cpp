// Current-context wrappers of the variables, their question data, answers,
// limits and no-reset status.
#include "bxrdata_internal.h"
#include "bxrfacade.h"
#include "facade_context.h"
#include "bxrvalues.h"
#include "geometry/bxrgeom.h"

namespace {

using bxr::facade::db;

}  // namespace

extern "C" {

// ---- Variables ----------------------------------------------------------------------

int bxr_GetVarCount(void) { return bxrGetVarCount(db()); }
int bxr_GetVisibleVarCount(void) { return bxrGetVisibleVarCount(db()); }
int bxr_GetVarID(int var) { return bxrGetVarID(db(), var); }
int bxr_GetVarMode(int var) { return bxrGetVarMode(db(), var); }
int bxr_GetVarType(int var) { return bxrGetVarType(db(), var); }
int bxr_VarIsVisible(int var) { return bxrVarIsVisible(db(), var); }
const char* bxr_GetVarTitle(int var) { return bxrGetVarTitle(db(), var); }
const char* bxr_GetVarAttentionMsg(int var) { return bxrGetVarAttentionMsg(db(), var); }
const char* bxr_GetVarCalcFunc(int var) { return bxrGetVarCalcFunc(db(), var); }
const char* bxr_GetVarQUnitDataStr(int var) { return bxrGetVarQUnitDataStr(db(), var); }
int bxr_GetVarQUnitDataMode(int var) { return bxrGetVarQUnitDataMode(db(), var); }
int bxr_GetVarReferStatus(int var) { return bxrGetVarReferStatus(db(), var); }
int bxr_GetVarReferPartsID(int var) { return bxrGetVarReferPartsID(db(), var); }
int bxr_GetVarReferVarID(int var) { return bxrGetVarReferVarID(db(), var); }
const char* bxr_GetVarUnitFormat(int var) { return bxrGetVarUnitFormat(&db()->data, var); }
int bxr_GetVarIndexByOpShowIndex(int showIndex) {
  return bxrGetVarIndexByOpShowIndex(db(), showIndex);
}
int bxr_SetOpShowIndex(int var, int showIndex) { return bxrSetOpShowIndex(db(), var, showIndex); }
int bxr_ReSetOpShowIndex(void) { return bxrReSetOpShowIndex(db()); }
int bxr_GetPartsDataReferDataID(int var, int row) {
  return bxrGetPartsDataReferDataID(db(), var, row);
}

// ---- Question data and answers ----------------------------------------------------

int bxr_GetQuestionDataCount(int var) { return bxrGetQuestionDataCount(db(), var); }

const char* bxr_GetQuestionDataValue(int var, int entry) {
  return bxrGetQuestionDataValue(&db()->data, var, entry);
}

int bxr_GetCustomQuestionDataCount(int var, int row) {
  return bxrGetCustomQuestionDataCount(db(), var, row);
}

const char* bxr_GetCustomQuestionDataValue(int var, int row, int choice) {
  return bxrGetCustomQuestionDataValue(db(), var, row, choice);
}

const char* bxr_GetOriginalDataValue(int var, int row) {
  return bxrGetOriginalDataValue(&db()->data, var, row);
}

const char* bxr_GetCurrentQData(int var) { return bxrGetCurrentQData(&db()->data, var); }

int bxr_SetCurrentQData(int var, const char* answer) {
  bxrcurrentdb* c = db();
  return bxrSetCurrentQData(c, var, c->data.currentRow, answer);
}

const char* bxr_GetQuestionDataMinVarCompOperatorStr(int var) {
  return bxrGetQuestionDataMinVarCompOperatorStr(db(), var);
}

const char* bxr_GetQuestionDataMaxVarCompOperatorStr(int var) {
  return bxrGetQuestionDataMaxVarCompOperatorStr(db(), var);
}

// The operator getters hand out only exclusive operators (">" or "<" not
// followed by "=").
int bxr_GetQuestionDataMinVarCompOperatorStatus(int var) {
  return bxrQDataMinIsExclusive(db(), var);
}

int bxr_GetQuestionDataMaxVarCompOperatorStatus(int var) {
  return bxrQDataMaxIsExclusive(db(), var);
}

int bxr_GetQuestionDataMinLimit(int var, double* out) {
  return bxrGetQuestionDataMinLimit(db(), var, out);
}

int bxr_GetQuestionDataMaxLimit(int var, double* out) {
  return bxrGetQuestionDataMaxLimit(db(), var, out);
}

const char* bxr_GetQuestionDataDescriptionOfCurData(int var) {
  return bxrGetCurrentDescription(db(), var);
}

const char* bxr_GetQuestionDataPartsModelTitleOfCurData(int var) {
  return bxrGetCurrentModelTitle(db(), var);
}

int bxr_GetCurrentDataAttentionMsgNoShowStatus(int var, int row) {
  return bxrGetAttentionNoShowStatus(db(), var, row);
}

int bxrSetCurrentQData_NoResetStatus(int var, int status) {
  return bxrSetQDataNoResetStatus(db(), var, status);
}

int bxrGetCurrentQData_NoResetStatus(int var) { return bxrGetQDataNoResetStatus(db(), var); }

int bxrGetAddQuestionDataStatus(double minimum, double maximum, double value, int minExclusive,
                                int maxExclusive) {
  const int lo = bxrCompLen(value, minimum);
  const int hi = bxrCompLen(value, maximum);
  const bool aboveMin = minExclusive ? lo > 0 : lo >= 0;
  const bool belowMax = maxExclusive ? hi < 0 : hi <= 0;
  return aboveMin && belowMax ? 1 : 0;
}

}  // extern "C"
