// Layer and line type lookups of the working drawing, loading line types
// from the host's line type file, and symbol record names.
#include <cstring>

#include "acad_settings.h"
#include "bxrbase/strings.h"
#include "drawing_records.h"
#include "kr_wide_text.h"

namespace {

constexpr int kNameUnits = 256;
constexpr const char kHostLineTypeFile[] = "ZWCADiso.lin";

// Looks a name up in a symbol table of the working database.
int find_in_table(ZcDbObjectId (*table_of)(ZcDbDatabase*), const char* name, ZcDbObjectId* id) {
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!db) return krzw::kNoTable;
  ZcDbObject* table = nullptr;
  const int opened = zcdbOpenObject(&table, table_of(db), kForRead, 0);
  if (opened != eOk) return table_of(db) ? opened : krzw::kNoTable;
  char16_t wname[kNameUnits];
  krplug::MbToWide(name, wname, kNameUnits);
  const int found = zcdbSymbolTableGetAt(table, wname, id);
  zcdbClose(table);
  return found;
}

bool is_symbol_record(int cls) {
  return cls == kClassLayerTableRecord || cls == kClassLinetypeTableRecord ||
         cls == kClassRegAppTableRecord || cls == kClassBlockTableRecord;
}

}  // namespace

int FindLayerId(const char* name, ZcDbObjectId* id) {
  if (id) *id = 0;
  if (bxrIsStrNullSpace(name)) return krzw::kNameRefused;
  return find_in_table(zcdbLayerTableId, name, id);
}

int FindLineTypeId(const char* name, ZcDbObjectId* id) {
  if (id) *id = 0;
  if (!name) return eInvalidInput;
  return find_in_table(zcdbLinetypeTableId, name, id);
}

int GetOrCreateLayer(const char* name, ZcDbObjectId* id) {
  if (!id) return eInvalidInput;
  *id = 0;
  const int found = FindLayerId(name, id);
  if (found == eOk) return krzw::kLayerFound;
  if (found != eKeyNotFound) return found;
  if (krzw::IsRefusedLayerName(name)) return krzw::kNameRefused;
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (std::strcmp(name, krzw::kCurrentLayerName) == 0) {
    *id = zcdbCurrentLayer(db);
    return krzw::kLayerFound;
  }
  char16_t wname[kNameUnits];
  krplug::MbToWide(name, wname, kNameUnits);
  ZcDbObject* record = zcdbNewLayerTableRecord(wname);
  ZcDbObject* table = nullptr;
  const int opened = zcdbOpenObject(&table, zcdbLayerTableId(db), kForWrite, 0);
  if (opened != eOk) {
    zcdbDeleteObject(record);
    return zcdbLayerTableId(db) ? opened : krzw::kNoTable;
  }
  const int added = zcdbSymbolTableAdd(table, record, id);
  if (added == eOk)
    zcdbClose(record);
  else
    zcdbDeleteObject(record);
  zcdbClose(table);
  return added;
}

int LoadLineTypeFromFile(const char* name, const char* file) {
  if (!name) return 0;
  if (FindLineTypeId(name, nullptr) == eOk) return 0;
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!db) return 0;
  char16_t wname[kNameUnits], wfile[kNameUnits];
  krplug::MbToWide(name, wname, kNameUnits);
  krplug::MbToWide(file && *file ? file : kHostLineTypeFile, wfile, kNameUnits);
  return zcdbLoadLineTypeFile(db, wname, wfile) == eOk ? 1 : 0;
}

void LoadDefaultLineTypes() {
  for (const char* name : {"CONTINUOUS", "CENTER", "DASHED", "DASHED2", "DIVIDE"})
    LoadLineTypeFromFile(name, kHostLineTypeFile);
}

void LoadMappedLineTypes() {
  for (int kind : {0, 3, 1, 2, 4, 5}) {
    char name[krzw::kNameBytes] = {};
    KRAcadGetLineTypeName(kind, name, sizeof name);
    LoadLineTypeFromFile(name, kHostLineTypeFile);
  }
}

int GetSymbolRecordName(ZcDbObjectId id, char* buf, int size) {
  if (!buf || size <= 0) return eInvalidInput;
  if (id == 0) return eNullObjectId;
  ZcDbObject* record = nullptr;
  const int opened = zcdbOpenObject(&record, id, kForRead, 0);
  if (opened != eOk) return opened;
  if (!is_symbol_record(zcdbObjectClass(record))) {
    zcdbClose(record);
    return eNotThatKindOfClass;
  }
  char16_t wname[kNameUnits] = {};
  const int got = zcdbSymbolRecordName(record, wname, kNameUnits);
  zcdbClose(record);
  if (got != eOk) return got;
  krplug::WideToMb(wname, buf, size);
  return eOk;
}
