// Parts data records: reading, variables, questions and attributes.
#pragma once

#include <cstdint>

// Only declared here; data_records.h fixes every field, since other modules read and change these
// records directly.
struct DrawData;
struct OriginalData;
struct PartsDataAttr;
struct VarData;
struct bxrcurrentdata;
struct bxrcurrentdb;
struct bxrdata;
struct bxrlist;

extern "C" {

// ---- Life cycle -------------------------------------------------------------
void bxrcurrentdbini(uint64_t firstDrawID, bxrcurrentdb* db);
void bxrcurrentdbfree(bxrcurrentdb* db);
// Per the record conventions, a record is all zero after its free operation and an all-zero record
// is valid and empty.
bxrdata* bxrdata_ini(bxrdata* data);
void bxrdata_free(bxrdata* data);
void bxrVarData_Free(VarData* var);
void bxrPartsDataAttr_Free(PartsDataAttr* attr);
// bxrdata::highestPartsID, the largest parts ID seen, is the source of new IDs.
int bxrGetDataNewID(bxrdata* data);
bxrcurrentdata* bxrcurrentdata_ini(bxrcurrentdata* cur);
void bxrcurrentdata_free(bxrcurrentdata* cur);

// ---- Accessors ----------------------------------------------------------------
const char* bxrgetPartsName(bxrdata* data, int row);
// PartsDataAttr::invisible is 1 for a hidden row.
int bxrPartsIsInvisible(bxrdata* data, int row);
int bxrGetPartsID(bxrdata* data, int row);
int bxrGetPartsIndexByPartsID(bxrdata* data, int partsID);
// The cell of variable var in parts row row; its value's raw text is the text before any
// semicolon.
OriginalData* bxrGetOriginalData(bxrdata* data, int var, int row);
const char* bxrGetOriginalDataValue(bxrdata* data, int var, int row);
int bxrGetPartsDataReferDataID(bxrcurrentdb* db, int var, int row);
int bxrGetCustomQuestionDataCount(bxrcurrentdb* db, int var, int row);
const char* bxrGetCustomQuestionDataValue(bxrcurrentdb* db, int var, int row, int choice);
int bxrGetQuestionDataCount(bxrcurrentdb* db, int var);
const char* bxrGetQuestionDataValue(bxrdata* data, int var, int entry);
const char* bxrGetCurrentQData(bxrdata* data, int var);
// buffer: 1024 bytes
int bxrGetPrgFileName(bxrcurrentdb* db, char* buffer, void* ignored);
int bxrgetMakerNameFromData(bxrcurrentdb* db, char* buffer, int size);
int bxrgetHinnMeiFromData(bxrcurrentdb* db, char* buffer, int size);
const char* bxrsetMakerNameFromData(bxrcurrentdb* db, const char* text);
const char* bxrsetHinnMeiFromData(bxrcurrentdb* db, const char* text);

// ---- Validity checks (1: present, loaded and index in range) -----------------
int BxrpDrawDataCheck(bxrcurrentdb* db);
int bxrCheckCurrentEleData(bxrcurrentdb* db);
int bxrCheckDataVarList(bxrdata* data, int index);
int bxrCheckDataDataList(bxrdata* data, int index);

// ---- Parts data section reader ---------------------------------------------
bxrdata* bxrdataread(bxrdata* data, const char* path, const char* section);
int bxrgetdatafromfile(bxrcurrentdb* db, const char* path, const char* section, int dataID);
void* bxrgetlinefromfile(const char* path, const char* section, void* ignored,
                         char* line, int size, void* handle);
char* bxrdelenterkeycode(char* text);

// ---- Draw data list, views and program section names -------------------------
DrawData* bxrNewDrawData(uint64_t id, bxrcurrentdb* db, void* ignored, bxrlist* list);
int bxrDelDrawDataByID(bxrcurrentdb* db, uint64_t id);
DrawData* bxrGetCurrentDrawDataByID(bxrcurrentdb* db, uint64_t id);
// The current draw data is the one other operations work on; bxrcurrentdb::currentDraw is null
// when there is none.
int bxrSetCurrentDrawDataByID(bxrcurrentdb* db, uint64_t id);
uint64_t bxrGetCurrentDrawDataID(bxrcurrentdb* db);
int bxrgetPartsIndexFromDrawData(bxrcurrentdb* db);
// DrawData::view is a view from 0 to 7, and ViewList marks which of the eight views a part can be
// drawn in.
int bxrgetDrawViewIDFromDrawData(bxrcurrentdb* db);
int bxrCurrentDrawView(bxrcurrentdb* db, int flag, int row, int view);
int bxrSetUserDrawView(bxrcurrentdb* db, int row);
// Each parts row carries its own name parts for program and 3D sections in PartsDataAttr.
const char* bxrgetSectionNameByIndex(bxrcurrentdb* db, int row);
const char* bxrget3DSectionNameByIndex(bxrcurrentdb* db, int row);
// start and end: 1024 bytes each (the markers are cut to 1023 bytes)
int bxrGetSectionNamePair(bxrcurrentdb* db, const char* name, int row, int view,
                          char* start, char* end);
// buffer: 1024 bytes
int bxrGet3DSectionName(bxrcurrentdb* db, const char* name, int row, char* buffer,
                        const char* suffix);

// ---- Referenced child parts ----------------------------------------------------
bxrcurrentdb* bxraddchilddataformfile(bxrcurrentdb* parent, const char* path,
                                      const char* section, int dataID);
// key has the type of bxrcurrentdb::key, the data (catalog) ID; child contexts are owned through
// the parent's childList.
bxrcurrentdb* bxrgetchilddb(bxrcurrentdb* db, int key);
int bxrdelchilddb(bxrcurrentdb* db, int key);
// buffer: 1024 bytes (may be null)
int bxrData_FindReferData(bxrcurrentdb* db, int referStatus, int referPartsID,
                          int referVarID, int referListMode, int mode, int partsID,
                          const char* partsName, char* buffer);

}  // extern "C"
