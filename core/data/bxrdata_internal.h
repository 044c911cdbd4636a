// Operations on the parts data records that other parts of the core use but
// that are not exported: record parts, checks, the refer-link resolver, the
// child merge, the section values of a row and the 3D info list.
#pragma once

#include "bxrdata.h"

// ---- Record parts ---------------------------------------------------------
void bxrQuestionEntry_Free(QuestionEntry* entry);
// Frees every text and the entries; keeps nothing (the record is zeroed).
void bxrQuestionData_Free(QuestionData* q);
void bxrOriginalData_Free(OriginalData* cell);
void bxrPartsRow_Free(PartsRow* row, int cellCount);
// Deep copies (dest is overwritten, not freed first).
void bxrQuestionEntry_Copy(QuestionEntry* dest, const QuestionEntry* src);
// A new zeroed array of n records plus one spare (null when n is out of range
// or memory is exhausted).
QuestionEntry* bxrQuestionEntry_NewArray(int n);

// ---- Checks ---------------------------------------------------------------
// Current data given, has cells, 0 <= index < cell count.
int bxrCheckCurrentData(const bxrcurrentdata* cur, int index);
// Parts data given, loaded, with rows and the variable array.
int bxrCheckDataLoaded(const bxrdata* data);
// Index of the first variable with that ID; -1 when none.
int bxrdata_VarIndexByID(const bxrdata* data, int id);

// ---- Text parsing shared with the editor paths ----------------------------
// Parses one choice or value ("value|title|!!'description'") into a zeroed
// entry; every text of the entry is set (possibly empty).
void bxrParseQuestionEntry(QuestionEntry* entry, const char* text, int number);
// Parses view digits into a view list (see the view rules of the reader).
void bxrParseViewList(ViewList* views, const char* digits);
// Parses a "[CUSTOM]" text into the variable's question data by its type;
// numbers (may be null) is a ";" list giving each entry's number.
void bxrParseQuestionText(VarData* var, const char* text, const char* numbers);

// ---- Views and section names --------------------------------------------
// View flag of a view for a row (view clamped into 0..7; the row's own flags,
// else the default ones); 0 for an invalid row.
int bxrViewFlagOfRow(bxrcurrentdb* db, int row, int view);
// Current parts row of the parts data; flag 0 also sets it. Returns the old.
int bxrCurrentPartsRow(bxrdata* data, int flag, int row);
// The values of the type-2 variables of a row, joined; returns the length.
int bxrGetRowSectionValues(bxrcurrentdb* db, int row, char* buffer, int size);
// Sized forms of the marker builders (the exported ones pass 1024).
int bxrBuildSectionNamePair(bxrcurrentdb* db, const char* name, int row, int view,
                            char* start, char* end, int size);
int bxrBuild3DSectionName(bxrcurrentdb* db, const char* name, int row, char* buffer,
                          int size, const char* suffix);

// The section name as the line source looks it up: an upper-case copy (ASCII
// letters, byte by byte) of at most size - 1 bytes.
void bxrUpperSectionName(const char* section, char* out, int size);

// ---- Referenced child parts -------------------------------------------------
// The child with that key; key 0 yields the context itself.
bxrcurrentdb* bxrChildDB(bxrcurrentdb* db, int key);
// Resolves the refer link of variable v for parent row r: 1 when the child is
// loaded (childVar and childRow may then be -1), 0 when there is no link.
int bxrResolveReferLink(bxrcurrentdb* db, int v, int r, bxrcurrentdb** child,
                        int* childVar, int* childRow);
// Merges every referring variable from its loaded child (behind
// bxrData_CurDataMatch); 1 when at least one variable was merged.
int bxrMergeChildVariables(bxrcurrentdb* db);
// Loads the referenced children of a freshly read context.
void bxrLoadChildren(bxrcurrentdb* db, const char* section);
// Reads the parts data of a file into a context; with children 0 no child
// parts are loaded (children are loaded without their own references).
int bxrReadContextData(bxrcurrentdb* db, const char* path, const char* section,
                       int dataID, int children);

// ---- 3D info list -----------------------------------------------------------
int bxrdata_Read3DInfo(bxrdata* data, const char* path);
int bxrdata_Get3DCount(const bxrdata* data);
int bxrdata_Get3DBaseFileName(const bxrdata* data, const char* partsName, char* buffer,
                              int size);
int bxrdata_Get3DFileExtension(const bxrdata* data, const char* partsName, char* buffer,
                               int size);
void bxrdata_Free3DInfo(bxrdata* data);

// ---- Draw data members --------------------------------------------------------
// The program and element store of a draw data are made and released here, so
// that the draw data list does not depend on their inner records.
bool bxrDrawDataMembers_New(DrawData* dd);
void bxrDrawDataMembers_Free(DrawData* dd);

// Limits of what a parts data text may declare.
constexpr int kBxrMaxVarCount = 8192;       // a data line holds at most 16383 bytes
constexpr int kBxrMaxRowCount = 1000000;
constexpr long long kBxrMaxCellCount = 4194304;  // rows x (variables + 1)
constexpr int kBxrMax3DInfo = 10000;
