// Life cycle, accessors and validity checks of the parts data records.
#include <cstdlib>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrlist.h"
#include "bxrstr.h"

namespace {

using bxr::kEmpty;

// Nulls the pointer after freeing, so a second free of the same record does nothing.
void free_text(char*& text) {
  bxr_free(text);
  text = nullptr;
}

bool row_ok(const bxrdata* data, int row) {
  return bxrCheckDataDataList(const_cast<bxrdata*>(data), row) != 0;
}

bool cell_ok(const bxrdata* data, int var, int row) {
  // A cell needs a valid row, a valid variable and a cell array in that row.
  return row_ok(data, row) && bxrCheckDataVarList(const_cast<bxrdata*>(data), var) &&
         data->rows[row].cells != nullptr;
}

}  // namespace

// ---- Record parts -----------------------------------------------------------

void bxrQuestionEntry_Free(QuestionEntry* entry) {
  if (!entry) return;
  free_text(entry->rawText);
  free_text(entry->value);
  free_text(entry->modelTitle);
  free_text(entry->description);
  // The entry is zeroed afterwards, so it can be freed again or parsed into anew.
  std::memset(entry, 0, sizeof *entry);
}

// Each text is made anew with bxrsetstr from a null start. dest's earlier texts are overwritten
// without being freed, so dest is expected to be empty.
void bxrQuestionEntry_Copy(QuestionEntry* dest, const QuestionEntry* src) {
  dest->number = src->number;
  dest->noShow = src->noShow;
  dest->rawText = src->rawText ? bxrsetstr(nullptr, src->rawText) : nullptr;
  dest->value = src->value ? bxrsetstr(nullptr, src->value) : nullptr;
  dest->modelTitle = src->modelTitle ? bxrsetstr(nullptr, src->modelTitle) : nullptr;
  dest->description = src->description ? bxrsetstr(nullptr, src->description) : nullptr;
}

QuestionEntry* bxrQuestionEntry_NewArray(int n) {
  // Gives n + 1 zeroed entries; the spare behind the last is walked by the free routines, which
  // loop up to count inclusive. n = 0 still gives one spare, and n outside 0..kBxrMaxCellCount
  // gives null.
  if (n < 0 || n > kBxrMaxCellCount) return nullptr;
  return static_cast<QuestionEntry*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(QuestionEntry)));
}

void bxrQuestionData_Free(QuestionData* q) {
  if (!q) return;
  bxrQuestionEntry_Free(&q->current);
  if (q->entries) {
    // The spare entry behind the last is freed too: the editor may have used it.
    for (int i = 0; i <= q->entryCount; ++i) bxrQuestionEntry_Free(&q->entries[i]);
    std::free(q->entries);
  }
  free_text(q->stepText);
  free_text(q->rawText);
  free_text(q->maxExpr);
  free_text(q->minExpr);
  free_text(q->maxOperator);
  free_text(q->minOperator);
  std::memset(q, 0, sizeof *q);
}

void bxrOriginalData_Free(OriginalData* cell) {
  if (!cell) return;
  bxrQuestionEntry_Free(&cell->value);
  if (cell->custom) {
    for (int i = 0; i < cell->customCount; ++i) bxrQuestionEntry_Free(&cell->custom[i]);
    std::free(cell->custom);
  }
  // Zeroing also clears referDataID, which is why parts_data_line saves it around this call.
  std::memset(cell, 0, sizeof *cell);
}

void bxrPartsRow_Free(PartsRow* row, int cellCount) {
  if (!row) return;
  free_text(row->partsName);
  bxrPartsDataAttr_Free(&row->attr);
  if (row->cells) {
    // Walks cellCount + 1 cells, matching the variable count + 1 cells that allocate_cells gives
    // each row.
    for (int i = 0; i <= cellCount; ++i) bxrOriginalData_Free(&row->cells[i]);
    std::free(row->cells);
  }
  std::memset(row, 0, sizeof *row);
}

extern "C" {

void bxrVarData_Free(VarData* var) {
  if (!var) return;
  free_text(var->unitFormat);
  free_text(var->reservedText);
  free_text(var->name);
  free_text(var->title);
  free_text(var->prefix);
  free_text(var->suffix);
  free_text(var->calcFunc);
  free_text(var->attentionMsg);
  bxrQuestionData_Free(&var->question);
  std::memset(var, 0, sizeof *var);
}

void bxrPartsDataAttr_Free(PartsDataAttr* attr) {
  if (!attr) return;
  free_text(attr->sectionName);
  free_text(attr->section3DName);
  free_text(attr->thirdField);
  std::memset(attr, 0, sizeof *attr);
}

bxrdata* bxrdata_ini(bxrdata* data) {
  if (!data) return nullptr;
  std::memset(data, 0, sizeof *data);
  // -1 marks that no default view has been picked until an "L=" line is parsed.
  data->defaultViews.currentView = -1;
  data->info3DCount = 0;
  data->info3D = nullptr;
  return data;
}

void bxrdata_free(bxrdata* data) {
  if (!data) return;
  // Variables and rows are released whatever the loaded flag says: a record
  // whose arrays exist holds memory even when no "[DATA]" line was read.
  free_text(data->modelTemplate);
  if (data->vars) {
    for (int i = 0; i < data->varCount; ++i) bxrVarData_Free(&data->vars[i]);
    std::free(data->vars);
  }
  if (data->rows) {
    // Walks one row past rowCount to reach the spare row made by set_row_count. Each row is freed
    // with the variable count, which sizes its cells.
    for (int i = 0; i <= data->rowCount; ++i) bxrPartsRow_Free(&data->rows[i], data->varCount);
    std::free(data->rows);
  }
  free_text(data->makerName);
  free_text(data->productName);
  bxrdata_Free3DInfo(data);
  // Zeroed afterwards; bxrReadContextData calls bxrdata_ini again before reading.
  std::memset(data, 0, sizeof *data);
}

int bxrGetDataNewID(bxrdata* data) {
  if (!data) return 0;
  // Stops at the largest int value and then keeps returning it. For example, with the highest ID
  // at 7 the call returns 8.
  if (data->highestPartsID < 2147483647) ++data->highestPartsID;
  return data->highestPartsID;
}

bxrcurrentdata* bxrcurrentdata_ini(bxrcurrentdata* cur) {
  if (!cur) return nullptr;
  std::memset(cur, 0, sizeof *cur);
  return cur;
}

void bxrcurrentdata_free(bxrcurrentdata* cur) {
  if (!cur) return;
  if (cur->cells) {
    // Name and calc function are borrowed from the variables.
    for (int i = 0; i <= cur->cellCount; ++i) bxrQuestionEntry_Free(&cur->cells[i].entry);
    std::free(cur->cells);
  }
  if (cur->prgVars) {
    for (int i = 0; i < cur->prgVarCount; ++i) {
      free_text(cur->prgVars[i].name);
      free_text(cur->prgVars[i].expr);
      free_text(cur->prgVars[i].value);
    }
    std::free(cur->prgVars);
  }
  // Format and argument texts of the messages belong to the program.
  std::free(cur->prgMsgs);
  std::memset(cur, 0, sizeof *cur);
}

// ---- Checks ---------------------------------------------------------------------

int BxrpDrawDataCheck(bxrcurrentdb* db) { return db && db->currentDraw ? 1 : 0; }

int bxrCheckCurrentEleData(bxrcurrentdb* db) {
  return db && db->currentDraw && db->currentDraw->elements ? 1 : 0;
}

int bxrCheckDataVarList(bxrdata* data, int index) {
  // Valid only when the data are loaded, the array exists and 0 <= index < varCount. A count of 3
  // accepts 0..2.
  return data && data->varCount > 0 && index >= 0 && index < data->varCount &&
                 data->loaded && data->vars
             ? 1
             : 0;
}

int bxrCheckDataDataList(bxrdata* data, int index) {
  return data && data->rowCount > 0 && index >= 0 && index < data->rowCount &&
                 data->loaded && data->rows
             ? 1
             : 0;
}

// ---- Accessors ------------------------------------------------------------------

const char* bxrgetPartsName(bxrdata* data, int row) {
  // Missing rows or names give kEmpty rather than null, so callers can print the result directly.
  if (!row_ok(data, row) || !data->rows[row].partsName) return kEmpty;
  return data->rows[row].partsName;
}

int bxrPartsIsInvisible(bxrdata* data, int row) {
  return row_ok(data, row) ? data->rows[row].attr.invisible : 0;
}

int bxrGetPartsID(bxrdata* data, int row) {
  return row_ok(data, row) ? data->rows[row].attr.partsID : 0;
}

int bxrGetPartsIndexByPartsID(bxrdata* data, int partsID) {
  // Without loaded rows it returns 0, the same value as a match on the first row. An unmatched ID
  // gives -1, and with duplicate IDs the first row wins.
  if (!data || !data->loaded || data->rowCount <= 0 || !data->rows) return 0;
  for (int i = 0; i < data->rowCount; ++i)
    if (data->rows[i].attr.partsID == partsID) return i;
  return -1;
}

OriginalData* bxrGetOriginalData(bxrdata* data, int var, int row) {
  return cell_ok(data, var, row) ? &data->rows[row].cells[var] : nullptr;
}

const char* bxrGetOriginalDataValue(bxrdata* data, int var, int row) {
  return cell_ok(data, var, row) ? data->rows[row].cells[var].value.value : nullptr;
}

int bxrGetPartsDataReferDataID(bxrcurrentdb* db, int var, int row) {
  if (!db || !cell_ok(&db->data, var, row)) return 0;
  return db->data.rows[row].cells[var].referDataID;
}

int bxrGetCustomQuestionDataCount(bxrcurrentdb* db, int var, int row) {
  if (!db || !cell_ok(&db->data, var, row)) return 0;
  return db->data.rows[row].cells[var].customCount;
}

const char* bxrGetCustomQuestionDataValue(bxrcurrentdb* db, int var, int row, int choice) {
  if (!db || !cell_ok(&db->data, var, row)) return nullptr;
  const OriginalData& cell = db->data.rows[row].cells[var];
  // Choices run 0..customCount-1; anything else gives null.
  if (!cell.custom || choice < 0 || choice >= cell.customCount) return nullptr;
  return cell.custom[choice].value;
}

int bxrGetQuestionDataCount(bxrcurrentdb* db, int var) {
  if (!db || !bxrCheckDataVarList(&db->data, var)) return 0;
  return db->data.vars[var].question.entryCount;
}

const char* bxrGetQuestionDataValue(bxrdata* data, int var, int entry) {
  if (!bxrCheckDataVarList(data, var)) return nullptr;
  const QuestionData& q = data->vars[var].question;
  // Only the counted entries can be read, never the spare.
  if (!q.entries || entry < 0 || entry >= q.entryCount) return nullptr;
  return q.entries[entry].value;
}

const char* bxrGetCurrentQData(bxrdata* data, int var) {
  if (!bxrCheckDataVarList(data, var)) return nullptr;
  return data->vars[var].question.current.value;
}

int bxrGetPrgFileName(bxrcurrentdb* db, char* buffer, void* /*ignored*/) {
  if (!db || !buffer) return 0;
  // Copies up to 1024 bytes from the stored path, so the buffer must hold that. The third argument
  // is not used.
  return bxr_strncpy(buffer, db->data.dataFilePath, 1024);
}

int bxrgetMakerNameFromData(bxrcurrentdb* db, char* buffer, int size) {
  if (!db) return 0;
  // An unset name is copied as an empty string.
  return bxr_strncpy(buffer, db->data.makerName ? db->data.makerName : kEmpty, size);
}

int bxrgetHinnMeiFromData(bxrcurrentdb* db, char* buffer, int size) {
  if (!db) return 0;
  return bxr_strncpy(buffer, db->data.productName ? db->data.productName : kEmpty, size);
}

const char* bxrsetMakerNameFromData(bxrcurrentdb* db, const char* text) {
  if (!db || !text) return nullptr;
  // Null text is refused, leaving the old value in place. Otherwise bxrStrReset replaces the
  // stored text.
  db->data.makerName = bxrStrReset(db->data.makerName, text);
  return db->data.makerName;
}

const char* bxrsetHinnMeiFromData(bxrcurrentdb* db, const char* text) {
  if (!db || !text) return nullptr;
  db->data.productName = bxrStrReset(db->data.productName, text);
  return db->data.productName;
}

}  // extern "C"

int bxrCheckCurrentData(const bxrcurrentdata* cur, int index) {
  // Valid indexes are 0..cellCount-1, so the spare cell is excluded.
  return cur && cur->cells && index >= 0 && index < cur->cellCount ? 1 : 0;
}

int bxrCheckDataLoaded(const bxrdata* data) {
  // Loaded here means the flag is set, the row count is nonzero and the variable array exists.
  return data && data->loaded && data->rowCount != 0 && data->vars ? 1 : 0;
}

int bxrdata_VarIndexByID(const bxrdata* data, int id) {
  // A linear search by variable ID; the first match wins, and -1 means none.
  if (!data || !data->vars) return -1;
  for (int i = 0; i < data->varCount; ++i)
    if (data->vars[i].id == id) return i;
  return -1;
}
