// Parts row records and the ordered row map.
#include "parts_row.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace krpartslist {

namespace {
// The key names in PartsField order: PartsFieldName indexes this table by field and
// PartsFieldByName searches it, so the order must follow the enum.
const char* const kFieldNames[kPartsFieldCount] = {
    "CPARTSCODE", "MAKERPARTSCODE", "MAKERNAME", "HINNMEI",       "COUNT",
    "ZUBAN",      "BIKOU",          "PARTSID",   "MAKERINFOLINK", "KRMAKERID"};

// Finds the row of key, or inserts an empty record under it when it is missing, so even the map's
// getters add rows; a null map gives null, which RowText reads as "" and RowSetText refuses.
KRCommPartsRow* MapRow(KRCommPartsRowMap* map, int key) {
  if (!map) return nullptr;
  auto it = map->rows.find(key);
  if (it == map->rows.end()) {
    KRCommPartsRow row;
    RowInit(&row);
    it = map->rows.emplace(key, row).first;
  }
  return &it->second;
}
}  // namespace

const char* PartsFieldName(int field) {
  return field >= 0 && field < kPartsFieldCount ? kFieldNames[field] : nullptr;
}

int PartsFieldByName(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < kPartsFieldCount; ++i)
    if (std::strcmp(name, kFieldNames[i]) == 0) return i;
  return -1;
}

void RowInit(KRCommPartsRow* row) {
  if (!row) return;
  for (char*& text : row->texts) text = nullptr;
  row->flag = 0;
}

const char* RowText(const KRCommPartsRow* row, int field) {
  // A field that was never set reads as "", so callers never get null.
  if (!row || field < 0 || field >= kPartsFieldCount || !row->texts[field]) return "";
  return row->texts[field];
}

bool RowSetText(KRCommPartsRow* row, int field, const char* text) {
  if (!row || field < 0 || field >= kPartsFieldCount) return false;
  // A null text stores an empty copy, so the field is set (non-null) afterwards.
  if (!text) text = "";
  const size_t len = std::strlen(text);
  // The new copy is made before the old text is freed, so a failed allocation leaves the field as
  // it was.
  char* copy = static_cast<char*>(std::malloc(len + 1));
  if (!copy) return false;
  std::memcpy(copy, text, len + 1);
  std::free(row->texts[field]);
  row->texts[field] = copy;
  return true;
}

bool RowSetMakerId(KRCommPartsRow* row, int maker_id) {
  char text[16];
  // 16 bytes hold any int printed with "%d", sign included.
  std::snprintf(text, sizeof text, "%d", maker_id);
  return RowSetText(row, kKrMakerId, text);
}

bool RowAssign(KRCommPartsRow* row, const KRCommPartsRow* from) {
  if (!row || !from) return false;
  // Without this early return, KRCommPartsRow_Destroy(row) would free the very texts about to be
  // copied.
  if (row == from) return true;
  // The whole copy is built first, so on any failure `row` keeps its old texts untouched.
  KRCommPartsRow copy;
  RowInit(&copy);
  for (int i = 0; i < kPartsFieldCount; ++i) {
    if (!RowSetText(&copy, i, RowText(from, i))) {
      KRCommPartsRow_Destroy(&copy);
      return false;
    }
  }
  copy.flag = from->flag;
  KRCommPartsRow_Destroy(row);
  *row = copy;
  return true;
}

KRCommPartsRow* RowNew() {
  // With nothrow, a failed allocation gives null; RowInit ignores null, so RowNew returns null
  // then.
  auto* row = new (std::nothrow) KRCommPartsRow;
  RowInit(row);
  return row;
}

void RowDelete(KRCommPartsRow* row) {
  if (!row) return;
  KRCommPartsRow_Destroy(row);
  delete row;
}

char* DecimalBefore(char* end, int value) {
  // The negation is done in unsigned arithmetic so that INT_MIN works: 0u - 2147483648u is
  // 2147483648u. For -42 the loop writes '2', then '4', then '-' backwards, and the returned
  // pointer is at '-'; the do-while writes "0" for zero.
  unsigned int u = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    *--end = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (value < 0) *--end = '-';
  return end;
}

int ParseNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
         *text == '\f')
    ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Holding the value at INT_MAX + 1 keeps long digit strings from overflowing and still lets
    // "-2147483648" reach INT_MIN exactly. For example, "99999999999" stops at 2147483648 and
    // becomes INT_MAX, and with a '-' it becomes INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

KRCommPartsRowMap* RowMapNew() { return new (std::nothrow) KRCommPartsRowMap; }

void RowMapDelete(KRCommPartsRowMap* map) {
  if (!map) return;
  // Each record's malloc'd texts are released before the map and its nodes go.
  for (auto& entry : map->rows) KRCommPartsRow_Destroy(&entry.second);
  delete map;
}

bool RowMapSetText(KRCommPartsRowMap* map, int key, int field, const char* text) {
  return RowSetText(MapRow(map, key), field, text);
}

const char* RowMapGetText(KRCommPartsRowMap* map, int key, int field) {
  return RowText(MapRow(map, key), field);
}

bool RowMapSetFlag(KRCommPartsRowMap* map, int key, int flag) {
  KRCommPartsRow* row = MapRow(map, key);
  if (!row) return false;
  row->flag = flag;
  return true;
}

int RowMapGetFlag(KRCommPartsRowMap* map, int key) {
  const KRCommPartsRow* row = MapRow(map, key);
  return row ? row->flag : 0;
}

bool RowMapSetByName(KRCommPartsRowMap* map, int key, const char* name, const char* text) {
  KRCommPartsRow* row = MapRow(map, key);
  const int field = PartsFieldByName(name);
  // The row is created even when name matches no field, because MapRow runs first.
  return row && field >= 0 && RowSetText(row, field, text);
}

int RowMapCount(const KRCommPartsRowMap* map) {
  return map ? static_cast<int>(map->rows.size()) : 0;
}

int RowMapKeyAt(const KRCommPartsRowMap* map, int i) {
  if (!map || i < 0 || i >= RowMapCount(map)) return 0;
  // Map iterators only step one node at a time, so this walk costs i steps per call.
  auto it = map->rows.begin();
  std::advance(it, i);
  return it->first;
}

KRCommPartsRow* RowMapCursor::At(int key) {
  // Fast paths: the same key as the last call, or a key that falls at or just after the last row.
  if (has_) {
    if (last_->first == key) return &last_->second;
    if (last_->first < key) {
      const Iterator next = std::next(last_);
      // Key lies between last_ and next, so it is missing and is added right there. For example,
      // with last 5 and next 8, key 6 is added before 8.
      if (next == rows_.end() || next->first > key) return Add(next, key);
      if (next->first == key) return &(last_ = next)->second;
    }
  }
  // On the first call, for a key below the last one, or for a key past next, a full search is
  // done.
  const Iterator it = rows_.lower_bound(key);
  if (it == rows_.end() || it->first != key) return Add(it, key);
  has_ = true;
  return &(last_ = it)->second;
}

KRCommPartsRow* RowMapCursor::Add(Iterator hint, int key) {
  KRCommPartsRow row;
  RowInit(&row);
  // Map insertion leaves other iterators valid, so last_ keeps pointing at the newest row for the
  // next ascending key.
  last_ = rows_.emplace_hint(hint, key, row);
  has_ = true;
  return &last_->second;
}

}  // namespace krpartslist
