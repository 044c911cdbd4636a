// The current-context facade: the current data's variables, elements and views.
#pragma once

#include <cstdint>

struct BxrDist;

extern "C" {

// ---- Context access -----------------------------------------------------------
int bxrSetActiveDB(int dataID);
// This pairs with bxr_currentdb_free, and its uint64_t argument has the same width as the draw
// data IDs of bxrgSetCurrentDrawDataByID and its neighbours.
void bxr_currentdb_ini(uint64_t firstDrawID);
void bxr_currentdb_free(void);

// ---- Parts data and loading ---------------------------------------------------
int bxr_getdatafromfile(const char* path, const char* section, int dataID);
int bxr_get3ddatainfolistfromfile(const char* path);
int bxr_get3DDataCount(void);
// These two take the buffer size as an argument, unlike bxr_GetPrgFileName, whose buffer has a
// fixed 1024-byte size.
int bxr_get3DDataBaseFileName(const char* partsName, char* buffer, int size);
int bxr_get3DDataFileExtensionName(const char* partsName, char* buffer, int size);
int bxr_delchilddata(int dataID);
int bxr_addchilddataformfilebycatid(const char* section, int catid);
int bxrData_CurDataMatch(void);
int bxrDataIsExist(void);
int bxr_getdata_count(void);
int bxr_CurrentPartsIndex(int flag, int row);
int bxr_PartsIsInvisible(int row);
int bxr_GetPartsID(int row);
int bxr_GetPartsIndexByPartsID(int partsID);
// The result is const char*, so callers must copy it rather than write into it.
const char* bxr_getPartsName(int row);
// buffer: 1024 bytes
int bxr_GetPrgFileName(char* buffer, void* ignored);
// Each getter in these pairs copies into a caller buffer bounded by size, and each setter takes
// plain text and returns const char* instead of a status.
int bxr_getMakerNameFromData(char* buffer, int size);
const char* bxr_setMakerNameFromData(const char* text);
int bxr_getHinnMeiFromData(char* buffer, int size);
const char* bxr_setHinnMeiFromData(const char* text);

// ---- Draw data and views -------------------------------------------------------
int bxrgSetCurrentDrawDataByID(uint64_t id);
uint64_t bxrgGetCurrentDrawDataID(void);
int bxrgDelDrawDataByID(uint64_t id);
int bxr_NewDrawView(uint64_t id);
int bxr_CreateNewDrawData(uint64_t id, int row, int view);
// A view of 8 or more lays out all views of the row side by side.
int bxrGetPRGData(uint64_t id, int row, int view, double angle, int mirror, const char* path);
// The ID, angle, mirror kind and text have no effect.
int bxr_currentdatasetex(uint64_t id, int row, int view, double angle, int mirror,
                         const char* text);
int bxr_getPartsIndexFromDrawData(void);
int bxr_getDrawViewIDFromDrawData(void);
// The arguments come view first and row second, while bxr_CurrentDrawView and
// bxr_GetSectionNamePair take the row before the view.
int bxr_getdata_ViewStatus(int view, int row);
int bxr_CurrentDrawView(int flag, int row, int view);
int bxr_SetUserDrawView(int row);
// start and end: 1024 bytes each
int bxr_GetSectionNamePair(int row, int view, char* start, char* end);
// buffer: 1024 bytes
int bxr_Get3DSectionName(int row, char* buffer, const char* suffix);
// out: 1024 bytes (the copy is cut to 1023 bytes)
int bxr_getSectionName(char* out, const char* name);

// ---- Current values ----------------------------------------------------------------
void bxr_SetCurrentData(int row);
int bxr_SetCurrentEleData(void);
int bxr_ReSetCurrentEleData(void);
int bxr_ReSetCurVarVisible(void);
const char* bxr_GetCurrentDataValue(int var);
// This copies message index into a buffer bounded by size, and the colour and beep-status
// functions below take the same index.
int bxrgGetCurrentDataPrgMsg(int index, char* buffer, int size);
int bxrgGetCurrentDataPrgMsgColor(int index);
int bxrgGetCurrentDataPrgMsgBeepStatus(int index);
int bxrgGetCurrentDataPrgMsgCount(void);
// It has the same return type as bxrgetcalc_value in expr.h, but takes no current data argument.
double bxrGetCalcValue(const char* expression);

// ---- Variables -----------------------------------------------------------------------
int bxr_GetVarCount(void);
int bxr_GetVisibleVarCount(void);
int bxr_GetVarID(int var);
int bxr_GetVarMode(int var);
int bxr_GetVarType(int var);
int bxr_VarIsVisible(int var);
const char* bxr_GetVarTitle(int var);
const char* bxr_GetVarAttentionMsg(int var);
const char* bxr_GetVarCalcFunc(int var);
const char* bxr_GetVarQUnitDataStr(int var);
int bxr_GetVarQUnitDataMode(int var);
int bxr_GetVarReferStatus(int var);
int bxr_GetVarReferPartsID(int var);
int bxr_GetVarReferVarID(int var);
const char* bxr_GetVarUnitFormat(int var);
// This takes a show index and returns a var index, the reverse direction of bxr_SetOpShowIndex,
// which takes the var first.
int bxr_GetVarIndexByOpShowIndex(int showIndex);
int bxr_SetOpShowIndex(int var, int showIndex);
int bxr_ReSetOpShowIndex(void);
int bxr_GetPartsDataReferDataID(int var, int row);

// ---- Question data and answers ----------------------------------------------------
int bxr_GetQuestionDataCount(int var);
const char* bxr_GetQuestionDataValue(int var, int entry);
// Custom question data is keyed by var and row, unlike bxr_GetQuestionDataCount and
// bxr_GetQuestionDataValue, which take only var.
int bxr_GetCustomQuestionDataCount(int var, int row);
const char* bxr_GetCustomQuestionDataValue(int var, int row, int choice);
const char* bxr_GetOriginalDataValue(int var, int row);
const char* bxr_GetCurrentQData(int var);
int bxr_SetCurrentQData(int var, const char* answer);
const char* bxr_GetQuestionDataMinVarCompOperatorStr(int var);
const char* bxr_GetQuestionDataMaxVarCompOperatorStr(int var);
int bxr_GetQuestionDataMinVarCompOperatorStatus(int var);
int bxr_GetQuestionDataMaxVarCompOperatorStatus(int var);
// The limit is written through out, and the int return is reported separately from the value.
int bxr_GetQuestionDataMinLimit(int var, double* out);
int bxr_GetQuestionDataMaxLimit(int var, double* out);
const char* bxr_GetQuestionDataDescriptionOfCurData(int var);
const char* bxr_GetQuestionDataPartsModelTitleOfCurData(int var);
int bxr_GetCurrentDataAttentionMsgNoShowStatus(int var, int row);
int bxrSetCurrentQData_NoResetStatus(int var, int status);
int bxrGetCurrentQData_NoResetStatus(int var);
// The three doubles come first, then the exclusive flags for the minimum and the maximum in that
// order.
int bxrGetAddQuestionDataStatus(double minimum, double maximum, double value, int minExclusive,
                                int maxExclusive);

// ---- Element store readers -----------------------------------------------------------
int bxr_geteledata_count(void);
int bxr_GetCurrentDrawLimit(double* maxX, double* maxY, double* minX, double* minY);
int bxr_geteledata_type(int index);
int bxr_getEledata_PrgIndex(int index);
int bxr_geteledata_status(int index);
int bxr_geteledata_color(int index);
int bxr_geteledata_linetype(int index);
int bxr_Geteledata_NextShowIndex(int index);
int bxr_seteledata_status(int index, int value);
int bxr_Seteledata_NextShowIndex(int index, int value);
int bxr_Geteledata_StartShowIndex(void);
int bxr_Seteledata_StartShowIndex(int value);
// The mark-status functions have no counterpart in elements.h that takes an EleData store.
int bxr_geteledata_markstatus(int index);
int bxr_seteledata_markstatus(int index, int value);
int bxr_eledata_resetmarkstatus(void);
int bxr_eledata_getfirstunmarkele(int start);
int bxr_geteledata_commattrcode(int index);
int bxr_geteledatalist_commattrcode(void);
int bxr_getPrgData_EleIndex(int row);
int bxr_getPrgData_EleCount(int row);
// These getters return each field through its own double pointer, rather than filling an element
// record the way bxrgetlineEle and its neighbours do.
int bxr_getline(int index, double* x1, double* y1, double* x2, double* y2);
int bxr_getpoint(int index, double* x, double* y);
int bxr_getcircle(int index, double* cx, double* cy, double* r);
int bxr_getarc(int index, double* cx, double* cy, double* r, double* start, double* end);
int bxr_getellcir(int index, double* cx, double* cy, double* rx, double* ry, double* angle);
int bxr_getellarc(int index, double* cx, double* cy, double* rx, double* ry, double* angle,
                  double* start, double* end);
// text: 1024 bytes
int bxr_gettext(int index, double* x, double* y, double* p3, double* p4, double* p5, double* p6,
                char* text);
int bxr_GetEledata_Org(double* x, double* y);
int bxr_SetEledata_Org(double x, double y);

// ---- Element store writers --------------------------------------------------------------
int bxr_addline(int colour, int lineType, double x1, double y1, double x2, double y2);
int bxr_addpoint(int colour, double x, double y);
int bxr_addcircle(int colour, int lineType, double cx, double cy, double r);
int bxr_addarc(int colour, int lineType, double cx, double cy, double r, double start, double end);
int bxr_addellcir(int colour, int lineType, double cx, double cy, double rx, double ry,
                  double angle);
int bxr_addellarc(int colour, int lineType, double cx, double cy, double rx, double ry,
                  double angle, double start, double end);
// This takes a type and a text line instead of geometry.
int bxrAddPrgCmd(int type, const char* line);

// ---- Distance record of the current element store ---------------------------------------
BxrDist* BxrGDist_ini(void);
// Unlike BxrDist_SetStartPos and its neighbours in geometry.h, none of these take a BxrDist
// argument.
int BxrGDist_SetStartPos(double x, double y);
int BxrGDist_SetEndPos(double x, double y);
int BxrGDist_GetStartPos(double* x, double* y);
int BxrGDist_GetEndPos(double* x, double* y);
int BxrGDist_GetStaus(void);
double BxrGDist_GetDist(void);
double BxrGDist_GetGradAngle(void);
// This returns int, where BxrDist_GetDistInfo in geometry.h returns void.
int BxrGDist_GetDistInfo(double* dx, double* dy, double* distance, double* angle);

}  // extern "C"
