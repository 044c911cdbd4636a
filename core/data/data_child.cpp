// Referenced child parts: loading them through the host's data-file
// callback, merging their variables into the parent, and following refer
// links.
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrlist.h"
#include "bxrsettings.h"
#include "bxrstr.h"

namespace {

// The child with that key; leaves the list cursor on it (or on the head).
bxrcurrentdb* find_child(bxrcurrentdb* db, int key) {
  bxrlist* list = &db->childList;
  int n = bxrlist_getListCount(list);
  bxrlist_MoveFirst(list);
  for (int i = 0; i < n; ++i) {
    auto* c = static_cast<bxrcurrentdb*>(bxrlist_getListElement(list));
    if (c && c->key == key) return c;
    bxrlist_MoveNext(list);
  }
  bxrlist_MoveFirst(list);
  return nullptr;
}

bool has_rows(const bxrdata& d) { return d.loaded && d.rowCount > 0 && d.rows && d.vars; }

int row_by_parts_id(const bxrdata& d, int partsID) {
  if (!d.rows) return -1;
  for (int r = 0; r < d.rowCount; ++r)
    if (d.rows[r].attr.partsID == partsID) return r;
  return -1;
}

void reset_text(char*& text, const char* value) { text = bxrStrReset(text, value); }

// Variable v becomes a list of the child's rows.
void merge_row_list(bxrcurrentdb* db, int v, const bxrdata& child) {
  bxrdata& P = db->data;
  VarData* var = &P.vars[v];
  if (var->type == 0) var->type = 1;
  reset_text(var->unitFormat, "");
  reset_text(var->reservedText, "");
  reset_text(var->calcFunc, "");
  reset_text(var->attentionMsg, "");
  bxrQuestionData_Free(&var->question);
  var->mode = 0;
  if (var->referListMode == 1) {
    std::string text = "none;";
    std::string numbers = "0;";
    for (int r = 0; r < child.rowCount; ++r) {
      const PartsRow& row = child.rows[r];
      if (!row.partsName) continue;
      text += row.partsName;
      text += ';';
      numbers += std::to_string(row.attr.partsID);
      numbers += ';';
    }
    int type = var->type;
    var->type = 1;  // parsed as a choice variable
    bxrParseQuestionText(var, text.c_str(), numbers.c_str());
    var->type = type;
    var->mode = var->question.entryCount > 0 ? 2 : 0;
  }
  for (int r = 0; r < P.rowCount; ++r) {
    OriginalData* cell = P.rows[r].cells ? &P.rows[r].cells[v] : nullptr;
    if (!cell) continue;
    int cr = row_by_parts_id(child, cell->referDataID);
    if (cr < 0) continue;
    int refer = cell->referDataID;
    bxrOriginalData_Free(cell);
    const char* name = child.rows[cr].partsName ? child.rows[cr].partsName : "";
    cell->value.rawText = bxrsetstr(nullptr, name);
    cell->value.value = bxrsetstr(nullptr, name);
    cell->value.number = child.rows[cr].attr.partsID;
    cell->referDataID = refer;
  }
}

// Variable v takes the definition of child variable w.
void merge_variable(bxrcurrentdb* db, int v, const bxrdata& child, int w) {
  bxrdata& P = db->data;
  VarData* var = &P.vars[v];
  const VarData& src = child.vars[w];
  var->type = src.type;
  reset_text(var->calcFunc, "");
  reset_text(var->attentionMsg, "");
  int noReset = var->question.noResetStatus;
  bxrQuestionData_Free(&var->question);
  QuestionData& q = var->question;
  q.noResetStatus = noReset;
  q.unitStepMode = src.question.unitStepMode;
  q.stepText = src.question.stepText ? bxrsetstr(nullptr, src.question.stepText) : nullptr;
  q.rawText = src.question.rawText ? bxrsetstr(nullptr, src.question.rawText) : nullptr;
  bxrQuestionEntry_Copy(&q.current, &src.question.current);
  if (src.question.entries && src.question.entryCount > 0) {
    q.entries = bxrQuestionEntry_NewArray(src.question.entryCount);
    if (q.entries) {
      q.entryCount = src.question.entryCount;
      for (int i = 0; i < q.entryCount; ++i)
        bxrQuestionEntry_Copy(&q.entries[i], &src.question.entries[i]);
    }
  }
  q.cachedMax = 0;
  q.cachedMin = 0;
  q.maxExpr = bxrsetstr(nullptr, "");
  q.minExpr = bxrsetstr(nullptr, "");
  q.maxOperator = bxrsetstr(nullptr, "");
  q.minOperator = bxrsetstr(nullptr, "");
  for (int r = 0; r < P.rowCount; ++r) {
    OriginalData* cell = P.rows[r].cells ? &P.rows[r].cells[v] : nullptr;
    if (!cell) continue;
    int cr = row_by_parts_id(child, cell->referDataID);
    if (cr < 0 || !child.rows[cr].cells) continue;
    const OriginalData& from = child.rows[cr].cells[w];
    int refer = cell->referDataID;
    bxrOriginalData_Free(cell);
    bxrQuestionEntry_Copy(&cell->value, &from.value);
    if (from.custom && from.customCount > 0) {
      cell->custom = bxrQuestionEntry_NewArray(from.customCount);
      if (cell->custom) {
        cell->customCount = from.customCount;
        for (int i = 0; i < from.customCount; ++i)
          bxrQuestionEntry_Copy(&cell->custom[i], &from.custom[i]);
      }
    }
    cell->referDataID = refer;
  }
}

}  // namespace

bxrcurrentdb* bxrChildDB(bxrcurrentdb* db, int key) {
  if (!db) return nullptr;
  if (key == 0) return db;
  return find_child(db, key);
}

int bxrResolveReferLink(bxrcurrentdb* db, int v, int r, bxrcurrentdb** child, int* childVar,
                        int* childRow) {
  if (child) *child = nullptr;
  if (childVar) *childVar = -1;
  if (childRow) *childRow = -1;
  if (!db || !bxrCheckDataVarList(&db->data, v)) return 0;
  const VarData& var = db->data.vars[v];
  if (var.referPartsID == 0) return 0;
  bxrcurrentdb* c = find_child(db, var.referPartsID);
  if (!c) return 0;
  if (child) *child = c;
  if (childVar && var.referVarID >= 0) *childVar = bxrdata_VarIndexByID(&c->data, var.referVarID);
  if (childRow && bxrCheckDataDataList(&db->data, r) && db->data.rows[r].cells)
    *childRow = row_by_parts_id(c->data, db->data.rows[r].cells[v].referDataID);
  return 1;
}

int bxrMergeChildVariables(bxrcurrentdb* db) {
  if (!db || !has_rows(db->data) || db->data.varCount <= 0) return 0;
  int merged = 0;
  for (int v = 0; v < db->data.varCount; ++v) {
    const VarData& var = db->data.vars[v];
    if (var.referStatus != 1 || var.referPartsID == 0) continue;
    bxrcurrentdb* c = find_child(db, var.referPartsID);
    if (!c || !has_rows(c->data)) continue;
    int w = var.referVarID >= 0 ? bxrdata_VarIndexByID(&c->data, var.referVarID) : -1;
    if (w < 0)
      merge_row_list(db, v, c->data);
    else
      merge_variable(db, v, c->data, w);
    merged = 1;
  }
  return merged;
}

void bxrLoadChildren(bxrcurrentdb* db, const char* section) {
  if (!db || !db->data.vars) return;
  for (int v = 0; v < db->data.varCount; ++v) {
    const VarData& var = db->data.vars[v];
    if (var.referStatus != 1 || var.referPartsID == 0) continue;
    int key = var.referPartsID;
    bxrdelchilddb(db, key);
    auto* request = static_cast<BxrDatFileRequest*>(std::calloc(1, sizeof(BxrDatFileRequest)));
    if (!request) continue;
    if (bxr::request_datfile(request, key, section ? section : "")) {
      bxrcurrentdb* child = bxraddchilddataformfile(db, request->datfile, section, key);
      if (child) {
        bxrsetMakerNameFromData(child, request->maker);
        bxrsetHinnMeiFromData(child, request->product);
      }
    }
    std::free(request);
  }
}

extern "C" {

bxrcurrentdb* bxraddchilddataformfile(bxrcurrentdb* parent, const char* path,
                                      const char* section, int dataID) {
  if (!parent || find_child(parent, dataID)) return nullptr;
  // Children are read without their own references, so parts that refer to
  // each other can't make the loading recurse.
  auto* child = static_cast<bxrcurrentdb*>(std::calloc(1, sizeof(bxrcurrentdb)));
  if (!child) return nullptr;
  bxrcurrentdbini(0, child);
  if (!bxrReadContextData(child, path, section, dataID, 0)) {
    bxrcurrentdbfree(child);
    std::free(child);
    return nullptr;
  }
  bxrlist_MoveLast(&parent->childList);
  bxrlist_add(&parent->childList, child);
  return child;
}

bxrcurrentdb* bxrgetchilddb(bxrcurrentdb* db, int key) {
  if (!db || key == 0) return nullptr;
  return find_child(db, key);
}

int bxrdelchilddb(bxrcurrentdb* db, int key) {
  if (!db || key == 0) return 0;
  bxrcurrentdb* c = find_child(db, key);
  if (!c) return 0;
  bxrlist_delListElement(&db->childList);
  bxrlist_MoveFirst(&db->childList);
  bxrcurrentdbfree(c);
  std::free(c);
  return 1;
}

int bxrData_FindReferData(bxrcurrentdb* db, int /*referStatus*/, int referPartsID,
                          int referVarID, int /*referListMode*/, int mode, int partsID,
                          const char* partsName, char* buffer) {
  if (!db || referPartsID == 0) return 0;
  bxrcurrentdb* c = find_child(db, referPartsID);
  if (!c || !has_rows(c->data)) return 0;
  const bxrdata& d = c->data;
  int row = -1;
  if (mode == 1) {
    if (!partsName) return 0;
    for (int r = 0; r < d.rowCount && row < 0; ++r)
      if (d.rows[r].partsName && std::strcmp(d.rows[r].partsName, partsName) == 0) row = r;
  } else if (mode == 2 || mode == 3) {
    row = row_by_parts_id(d, partsID);
  } else {
    return 0;
  }
  if (row < 0) return 0;
  if (buffer) {
    int w = referVarID >= 0 ? bxrdata_VarIndexByID(&d, referVarID) : -1;
    const char* text = nullptr;
    if (w >= 0 && d.rows[row].cells) text = d.rows[row].cells[w].value.rawText;
    else text = d.rows[row].partsName;
    bxr_strncpy(buffer, text ? text : "", 1024);
  }
  return d.rows[row].attr.partsID;
}

}  // extern "C"
