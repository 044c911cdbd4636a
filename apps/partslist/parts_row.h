// Parts row records and the ordered row map that bulk sources of rows (list
// files, CSV files, shared memory, spreadsheets) fill before the rows are
// appended to the list.
#pragma once

#include <map>
#include <string>

#include "bxrlayer/shared.h"
#include "bxrlayer/shared_rows.h"

namespace krpartslist {

// The ten texts of a row record, in the record's order.
enum PartsField {
  kCPartsCode = 0,
  kMakerPartsCode,
  kMakerName,
  kHinnmei,
  kCount,
  kZuban,
  kBikou,
  kPartsId,
  kMakerInfoLink,
  kKrMakerId,
  kPartsFieldCount
};

// The key name of a field ("CPARTSCODE" ...), or null out of range.
const char* PartsFieldName(int field);
// The field whose key name equals name exactly (case counts), or -1.
int PartsFieldByName(const char* name);

// Record operations. Texts are allocated with malloc so that the layer's
// KRCommPartsRow_Clear and KRCommPartsRow_Destroy release them.
void RowInit(KRCommPartsRow* row);
const char* RowText(const KRCommPartsRow* row, int field);  // never null
bool RowSetText(KRCommPartsRow* row, int field, const char* text);
bool RowSetMakerId(KRCommPartsRow* row, int maker_id);
bool RowAssign(KRCommPartsRow* row, const KRCommPartsRow* from);
// A new record on the heap (empty texts, flag 0), and its release.
KRCommPartsRow* RowNew();
void RowDelete(KRCommPartsRow* row);

// The plain decimal conversion every reader of a count or number uses:
// leading blanks skipped, an optional sign, digits; 0 when there are none.
// Values past the int range are held at its ends.
int ParseNumber(const char* text);
// The decimal digits of value, as "%d" prints them, written backwards from
// `end` (11 bytes are room for any); the first character.
char* DecimalBefore(char* end, int value);

// Row map: every access by key creates the row when the key is missing.
KRCommPartsRowMap* RowMapNew();
void RowMapDelete(KRCommPartsRowMap* map);
bool RowMapSetText(KRCommPartsRowMap* map, int key, int field, const char* text);
const char* RowMapGetText(KRCommPartsRowMap* map, int key, int field);
bool RowMapSetFlag(KRCommPartsRowMap* map, int key, int flag);
int RowMapGetFlag(KRCommPartsRowMap* map, int key);
// Sets the field named name (exact key name); another name only creates the row.
bool RowMapSetByName(KRCommPartsRowMap* map, int key, const char* name, const char* text);
int RowMapCount(const KRCommPartsRowMap* map);
// The key of the i-th row in ascending key order; 0 when i is out of range.
int RowMapKeyAt(const KRCommPartsRowMap* map, int i);

// The rows of a map reached by key, created when missing, for readers that
// fill many rows: keys that come in ascending order (as in every block a
// list file or CSV file the program wrote) are found or added next to the
// row before without a search.
class RowMapCursor {
 public:
  explicit RowMapCursor(KRCommPartsRowMap* map) : rows_(map->rows) {}
  KRCommPartsRow* At(int key);

 private:
  using Iterator = std::map<int, KRCommPartsRow>::iterator;
  KRCommPartsRow* Add(Iterator hint, int key);
  std::map<int, KRCommPartsRow>& rows_;
  Iterator last_;
  bool has_ = false;
};

}  // namespace krpartslist
