// Rows of the parts list: the merge rule, cell access by key, moving and
// deleting rows, the incomplete rule and the row colours.
#include "parts_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "inhouse_code.h"

namespace krpartslist {

namespace {
// Indexed by column number: the key at position c is what ListColumnKey returns for column c and
// what by-key lookups match against.
const char* const kColumnKeys[kColumnCount] = {"INDEX",          "CPARTSCODE", "HINNMEI",
                                               "MAKERPARTSCODE", "COUNT",      "MAKERNAME",
                                               "ZUBAN",          "BIKOU"};

// The displayed columns that show a text of the record, and its field.
constexpr struct {
  // INDEX and COUNT are absent: the index cell comes from IndexText and the count cell is
  // formatted by FillTextRow.
  int column, field;
} kFieldCells[] = {{kColMakerPartsCode, kMakerPartsCode}, {kColMakerName, kMakerName},
                   {kColHinnmei, kHinnmei},               {kColCPartsCode, kCPartsCode},
                   {kColZuban, kZuban},                   {kColBikou, kBikou}};

// Bytes that SameNameIgnoringCase treats as the first of a two-byte character, compared together
// with the byte after them.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Only A to Z are lowered; every other byte, including bytes of two-byte characters, is left as it
// is.
unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Hidden fields reached by key, tried in this order.
int HiddenFieldByKey(const char* key) {
  static const int kHidden[] = {kMakerInfoLink, kPartsId, kKrMakerId};
  // Because a key matches any field name it prefixes, the first of these three it prefixes is
  // returned.
  for (int field : kHidden)
    if (KeyNamesField(PartsFieldName(field), key)) return field;
  return -1;
}

// A displayed column: the first column key the given key names.
int ColumnByKey(const PartsList* list, const char* key) {
  // Hidden columns are skipped; with both maker columns shown, key "maker" names MAKERPARTSCODE,
  // which comes before MAKERNAME.
  for (int c = 0; c < kColumnCount; ++c)
    if (list->HasColumn(c) && KeyNamesField(kColumnKeys[c], key)) return c;
  return -1;
}

// A number cell, the value after two blanks, written backwards from `end`
// (16 bytes are room for any); the first character.
char* NumberCellBefore(char* end, int value) {
  // Value 42 gives "  42"; the blanks go immediately in front of the first digit DecimalBefore
  // wrote.
  char* first = DecimalBefore(end, value);
  *--first = ' ';
  *--first = ' ';
  return first;
}

// Whether the text is a number cell as NumberCellBefore writes one of at
// most nine digits.
bool IsNumberCell(const char* text) {
  if (!text || text[0] != ' ' || text[1] != ' ') return false;
  const char* digits = text[2] == '-' ? text + 3 : text + 2;
  // A leading zero is allowed only as the whole cell "  0"; "  007" and "  -0" are rejected.
  if (digits[0] == '0') return digits[1] == 0 && digits == text + 2;
  size_t n = 0;
  while (n < 10 && digits[n] >= '0' && digits[n] <= '9') ++n;
  return n >= 1 && n <= 9 && digits[n] == 0;
}

std::string NumberCell(int value) {
  char text[16];
  // The string runs from the first blank to the buffer end, so no terminator is needed.
  return std::string(NumberCellBefore(text + sizeof text, value), text + sizeof text);
}
}  // namespace

bool IsBlankText(const char* text) {
  // Null and "" count as blank, as does text of only blanks and tabs.
  if (!text) return true;
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t') return false;
  return true;
}

bool KeyNamesField(const char* name, const char* key) {
  if (!name || !key || !*key) return false;
  // The key must be a case-insensitive prefix of the name: "count" names "COUNT", "COUNTS" does
  // not, and an empty or null key names nothing.
  for (; *key; ++key, ++name)
    if (!*name || FoldAscii(*key) != FoldAscii(*name)) return false;
  return true;
}

const char* ListColumnKey(int column) {
  return column >= 0 && column < kColumnCount ? kColumnKeys[column] : nullptr;
}

// The code format always comes from the settings, and the list has no path until it is saved.
void PartsListHeadData::StartNew(const std::string& settings_format) {
  modified = 0;
  code_format = settings_format;
  list_path.clear();
}

void PartsListHeadData::Loaded(const std::string& path, const std::string& settings_format) {
  modified = 0;
  code_format = settings_format;
  list_path = path;
}

void PartsListHeadData::Saved(const std::string& path) {
  modified = 0;
  list_path = path;
}

// An imported CSV starts like a new list, with no path.
void PartsListHeadData::CsvImported(const std::string& settings_format) { StartNew(settings_format); }

bool SameNameIgnoringCase(const char* a, const char* b) {
  if (!a || !b) return false;
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x && *y) {
    // A two-byte character must match exactly in both bytes, with no folding; a lead byte at the
    // end of both texts ends the comparison as equal.
    if (IsLeadByte(*x)) {
      if (*x != *y || x[1] != y[1]) return false;
      if (!x[1]) return true;
      x += 2;
      y += 2;
      continue;
    }
    if (FoldAscii(*x) != FoldAscii(*y)) return false;
    ++x;
    ++y;
  }
  // True only when both texts end together, so a mere prefix does not match.
  return *x == *y;
}

PartsList::PartsList(const bool* present) {
  // A null array shows every column.
  for (int c = 0; c < kColumnCount; ++c) present_[c] = present ? present[c] : true;
}

PartsList::~PartsList() {
  // Each row's record is deleted with the list; records handed out by TakeRow are no longer in
  // rows_.
  for (Row& row : rows_) RowDelete(row.record);
}

bool PartsList::HasColumn(int column) const {
  return column >= 0 && column < kColumnCount && present_[column];
}

// Any index out of range clears the selection to -1.
void PartsList::Select(int row) { selected_ = row >= 0 && row < RowCount() ? row : -1; }

const char* PartsList::Cell(int row, int column) const {
  // Never null: invalid rows, hidden columns and unset cells give "".
  if (row < 0 || row >= RowCount() || !HasColumn(column)) return "";
  const char* text = rows_[row].cells[column];
  return text ? text : "";
}

bool PartsList::SetCell(int row, int column, const char* text) {
  return SetCell(row, column, std::string_view(text ? text : ""));
}

bool PartsList::SetCell(int row, int column, std::string_view text) {
  if (row < 0 || row >= RowCount() || !HasColumn(column)) return false;
  return SetRowCell(&rows_[row], column, text);
}

bool PartsList::SetRowCell(Row* row, int column, std::string_view text) {
  try {
    // The row gets its own text storage, one string per column, on the first write; the strings
    // sit on the heap, so cell pointers into them stay valid when rows_ moves rows.
    if (!row->own) row->own = std::make_unique<std::string[]>(kColumnCount);
    row->own[column].assign(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    // On allocation failure the cell keeps its previous text.
    return false;
  }
  row->cells[column] = row->own[column].c_str();
  return true;
}

KRCommPartsRow* PartsList::MakeRecord(Row* row) const {
  // Rows made from texts are turned into a record only when one is needed; afterwards the row
  // reads from the record.
  if (!row->kept) return row->record;
  KRCommPartsRow* record = RowNew();
  if (!record) return nullptr;
  for (int field = 0; field < kPartsFieldCount; ++field) {
    const char* text = row->texts[field];
    // The count and empty texts are not copied: a record keeps no count.
    if (field == kCount || !text || !*text) continue;
    if (!RowSetText(record, field, text)) {
      // On failure the partial record is deleted and the row stays text-backed, so a later call
      // can try again.
      RowDelete(record);
      return nullptr;
    }
  }
  record->flag = row->flag;
  row->record = record;
  row->kept = false;
  return record;
}

KRCommPartsRow* PartsList::Record(int row) const {
  return row >= 0 && row < RowCount() ? MakeRecord(&rows_[row]) : nullptr;
}

const char* PartsList::Text(int row, int field) const {
  if (row < 0 || row >= RowCount() || field < 0 || field >= kPartsFieldCount) return "";
  const Row& r = rows_[row];
  if (!r.kept) return RowText(r.record, field);
  // Text-backed rows never give a count text through this accessor.
  return r.texts[field] && field != kCount ? r.texts[field] : "";
}

bool PartsList::HasRecord(int row) const {
  // A text-backed row counts as having a record, since MakeRecord can build one.
  return row >= 0 && row < RowCount() && (rows_[row].kept || rows_[row].record);
}

int PartsList::Flag(int row) const {
  if (row < 0 || row >= RowCount()) return 0;
  const Row& r = rows_[row];
  return r.kept ? r.flag : r.record ? r.record->flag : 0;
}

int PartsList::InsertRow(int index, KRCommPartsRow* record) {
  // An index outside 0..RowCount() appends.
  if (index < 0 || index > RowCount()) index = RowCount();
  try {
    Row row;
    row.record = record;
    rows_.insert(rows_.begin() + index, std::move(row));
  } catch (const std::bad_alloc&) {
    // On failure the record is not taken; the caller still owns it.
    return -1;
  }
  // The selection keeps pointing at the same row: a selection at or below the insertion point
  // moves down by one.
  if (selected_ >= index) ++selected_;
  return index;
}

int PartsList::InsertRows(int index, const std::vector<KRCommPartsRow*>& records) {
  if (index < 0 || index > RowCount()) index = RowCount();
  // An empty batch inserts nothing and leaves the selection unchanged.
  if (records.empty()) return index;
  try {
    std::vector<Row> added(records.size());
    for (size_t i = 0; i < records.size(); ++i) added[i].record = records[i];
    rows_.insert(rows_.begin() + index, std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (selected_ >= index) selected_ += static_cast<int>(records.size());
  return index;
}

int PartsList::InsertTextRows(int index, std::shared_ptr<const void> block, const TextRows& rows) {
  if (index < 0 || index > RowCount()) index = RowCount();
  if (rows.empty()) return index;
  // Rows are filled as they are made, while each is still in the cache.
  const size_t before = rows_.size();
  try {
    // The block is kept in blocks_ until the list has no rows, alongside the rows whose texts came
    // with it.
    blocks_.push_back(std::move(block));
    // Appending fills rows in place after one reserve; inserting in the middle builds the rows
    // apart and moves them in at once.
    if (index == RowCount()) {
      rows_.reserve(before + rows.size());
      for (size_t i = 0; i < rows.size(); ++i) FillTextRow(&rows_.emplace_back(), rows, i);
    } else {
      std::vector<Row> added(rows.size());
      for (size_t i = 0; i < rows.size(); ++i) FillTextRow(&added[i], rows, i);
      rows_.insert(rows_.begin() + index, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    }
  } catch (const std::bad_alloc&) {
    // Drops any rows appended before the failure, leaving the rows as they were.
    rows_.resize(before);
    return -1;
  }
  if (selected_ >= index) selected_ += static_cast<int>(rows.size());
  return index;
}

void PartsList::FillTextRow(Row* row, const TextRows& rows, size_t i) const {
  row->kept = true;
  row->flag = rows.flags[i];
  for (int field = 0; field < kPartsFieldCount; ++field) row->texts[field] = rows.texts[field][i];
  for (const auto& cell : kFieldCells)
    if (present_[cell.column]) row->cells[cell.column] = row->texts[cell.field];
  // Text lines (non-zero flag) and a hidden count column get no count cell.
  if (!present_[kColCount] || row->flag) return;
  // A count already in number-cell form, like "  42", is shared as it is.
  if (IsNumberCell(row->texts[kCount])) {
    row->cells[kColCount] = row->texts[kCount];
    return;
  }
  char text[16];
  // Any other count is reformatted into the row's own storage: "7" becomes "  7".
  const char* first = NumberCellBefore(text + sizeof text, ParseNumber(row->texts[kCount]));
  SetRowCell(row, kColCount, std::string_view(first, static_cast<size_t>(text + sizeof text - first)));
}

// No range check here; callers check the row first.
void PartsList::RemoveRow(int row) {
  rows_.erase(rows_.begin() + row);
  if (selected_ == row)
    selected_ = -1;
  else if (selected_ > row)
    --selected_;
  // Text blocks are released only once no row is left.
  if (rows_.empty()) blocks_.clear();
}

KRCommPartsRow* PartsList::TakeRow(int row) {
  if (row < 0 || row >= RowCount()) return nullptr;
  KRCommPartsRow* record = MakeRecord(&rows_[row]);
  // A text-backed row whose record cannot be built stays in the list and null is returned;
  // otherwise the caller owns the returned record.
  if (!record && rows_[row].kept) return nullptr;
  RemoveRow(row);
  return record;
}

void PartsList::EraseRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  RowDelete(rows_[row].record);
  RemoveRow(row);
}

const char* PartsList::IndexText(int number) {
  // Number n lives in slot n - 1, so n must be at least 1.
  const size_t slot = static_cast<size_t>(number) - 1;
  // Blocks of kIndexBlock texts, 16 bytes each, are added until the slot's block exists; existing
  // blocks are never freed or moved, so returned pointers stay valid.
  while (index_texts_.size() <= slot / kIndexBlock) {
    auto texts = std::make_unique<char[]>(kIndexBlock * 16);
    const int base = static_cast<int>(index_texts_.size()) * kIndexBlock;
    for (int i = 0; i < kIndexBlock; ++i) {
      char* text = texts.get() + i * 16;
      char* end = text + 15;
      *end = 0;
      const char* first = NumberCellBefore(end, base + i + 1);
      // Shifts the text and its terminator to the start of its 16-byte slot, so slot 0 holds "
      // 1".
      std::memmove(text, first, static_cast<size_t>(end - first) + 1);
    }
    index_texts_.push_back(std::move(texts));
  }
  return index_texts_[slot / kIndexBlock].get() + slot % kIndexBlock * 16;
}

bool PartsList::NumberRows() {
  if (!present_[kColIndex]) return true;
  try {
    // Index cells point at the shared texts of IndexText rather than at row-owned copies.
    for (int i = 0; i < RowCount(); ++i) rows_[i].cells[kColIndex] = IndexText(i + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The row moves to position `to` and the rows between shift by one: moving 1 to 3 turns a,b,c,d
// into a,c,d,b, and 3 to 1 gives a,d,b,c; the selection is left to the caller.
void PartsList::MoveRow(int from, int to) {
  if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount()) return;
  const auto at = [this](int i) { return rows_.begin() + i; };
  if (from < to)
    std::rotate(at(from), at(from + 1), at(to + 1));
  else if (to < from)
    std::rotate(at(to), at(from), at(from + 1));
}

void PartsList::EraseAllRows() {
  // Records go, text blocks are released and the selection is cleared together with the rows.
  for (Row& row : rows_) RowDelete(row.record);
  rows_.clear();
  blocks_.clear();
  selected_ = -1;
}

int FindPartsRow(const PartsList* list, const char* maker_name, const char* model_code) {
  // The first row with a record whose maker name and maker parts code both match, ignoring case,
  // is returned; the record texts are compared, not the cells.
  if (!list || IsBlankText(maker_name) || IsBlankText(model_code)) return -1;
  for (int i = 0; i < list->RowCount(); ++i) {
    if (!list->HasRecord(i)) continue;
    if (SameNameIgnoringCase(list->Text(i, kMakerName), maker_name) &&
        SameNameIgnoringCase(list->Text(i, kMakerPartsCode), model_code))
      return i;
  }
  return -1;
}

int AddCountToRow(PartsList* list, int row, const char* count) {
  if (!list || row < 0 || row >= list->RowCount()) return 0;
  int add = ParseNumber(count);
  // A count that parses to zero or less still adds 1.
  if (add <= 0) add = 1;
  const long long sum = static_cast<long long>(ParseNumber(list->Cell(row, kColCount))) + add;
  // The sum is kept in 64 bits and capped at INT32_MAX: cell "  3" plus count "2" writes "  5" and
  // returns 5.
  const int total = sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
  list->SetCell(row, kColCount, NumberCell(total).c_str());
  list->MarkModified();
  return total;
}

int SetRowCellByKey(PartsList* list, int row, const char* key, const char* text) {
  if (!list || !key || row < 0 || row >= list->RowCount()) return 0;
  const int column = ColumnByKey(list, key);
  // A shown column named by the key takes the text; only otherwise is a hidden field of the record
  // tried.
  if (column >= 0) {
    list->SetCell(row, column, text);
    list->MarkModified();
    return 1;
  }
  // Getting the record builds one for a text-backed row.
  KRCommPartsRow* record = list->Record(row);
  const int field = HiddenFieldByKey(key);
  if (!record || field < 0) return 0;
  // The maker ID is stored from its parsed number, the other hidden fields as text.
  const bool done = field == kKrMakerId ? RowSetMakerId(record, ParseNumber(text))
                                        : RowSetText(record, field, text);
  if (!done) return 0;
  list->MarkModified();
  return 1;
}

int GetRowCellByKey(const PartsList* list, int row, const char* key, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // The buffer is zeroed first, so it is terminated even when 0 is returned.
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!list || !key || row < 0 || row >= list->RowCount()) return 0;
  const char* text = nullptr;
  const int column = ColumnByKey(list, key);
  if (column >= 0) {
    text = list->Cell(row, column);
  } else {
    const int field = HiddenFieldByKey(key);
    if (!list->HasRecord(row) || field < 0) return 0;
    text = list->Text(row, field);
  }
  size_t len = std::strlen(text);
  // At most size - 1 bytes are copied: size 4 and text "  42" give "  4" and return 3.
  if (len > static_cast<size_t>(size) - 1) len = static_cast<size_t>(size) - 1;
  std::memcpy(buf, text, len);
  return static_cast<int>(len);
}

int InsertRecordBelowSelection(PartsList* list, KRCommPartsRow* record) {
  const int selected = list->Selected();
  // Without a selection the row is appended; with one it goes right below it.
  const int row = list->InsertRow(selected >= 0 ? selected + 1 : list->RowCount(), record);
  if (row < 0) {
    // Ownership of the record passes here: it is deleted when the insert fails.
    RowDelete(record);
    return -1;
  }
  list->Select(row);
  return row;
}

int AddPartsRow(PartsList* list, int text_line, int maker_id, const char* maker_name,
                const char* hinnmei, const char* model_code, const char* parts_id,
                const char* bikou, const char* maker_link, const char* count,
                const char* cparts_code, const char* zuban, int merge_mode, int numbering) {
  if (!list) return -1;
  // Text lines are never merged, and kMergeNever skips the search.
  const int found = merge_mode != kMergeNever && !text_line
                        ? FindPartsRow(list, maker_name, model_code)
                        : -1;
  if (found >= 0) {
    list->MarkModified();
    // kMergeAddCount adds the count to the found row; any other merge mode replaces its count with
    // this one.
    if (merge_mode == kMergeAddCount)
      AddCountToRow(list, found, count);
    else
      list->SetCell(found, kColCount, NumberCell(ParseNumber(count)).c_str());
    return found;
  }

  KRCommPartsRow* record = RowNew();
  if (!record) {
    // The list is marked modified even when no row is added.
    list->MarkModified();
    return -1;
  }
  // The chain stops at the first failed setter.
  bool ok = RowSetText(record, kMakerInfoLink, maker_link) && RowSetMakerId(record, maker_id) &&
            RowSetText(record, kPartsId, parts_id) && RowSetText(record, kMakerName, maker_name) &&
            RowSetText(record, kMakerPartsCode, model_code) &&
            RowSetText(record, kHinnmei, hinnmei) && RowSetText(record, kZuban, zuban) &&
            RowSetText(record, kBikou, bikou) && RowSetText(record, kCPartsCode, cparts_code);
  record->flag = text_line;
  list->MarkModified();
  if (!ok) {
    RowDelete(record);
    return -1;
  }
  const int row = InsertRecordBelowSelection(list, record);
  if (row < 0) return -1;
  SetRowCellByKey(list, row, "MAKERPARTSCODE", model_code);
  SetRowCellByKey(list, row, "MAKERNAME", maker_name);
  SetRowCellByKey(list, row, "HINNMEI", hinnmei);
  SetRowCellByKey(list, row, "CPARTSCODE", cparts_code);
  // Numbering replaces the in-house code set just above.
  if (numbering)
    SetRowCellByKey(list, row, "CPARTSCODE", NextFreeInHouseCode(list).c_str());
  SetRowCellByKey(list, row, "ZUBAN", zuban);
  SetRowCellByKey(list, row, "BIKOU", bikou);
  // The index written here is redone for every row by RenumberRows below.
  SetRowCellByKey(list, row, "INDEX", NumberCell(row + 1).c_str());
  // Text lines get an empty count cell.
  SetRowCellByKey(list, row, "COUNT", text_line ? "" : NumberCell(ParseNumber(count)).c_str());
  RenumberRows(list);
  return row;
}

namespace {

// A new record for a row of a row map, as AddPartsRow makes one from the
// row's texts, holding the texts taken from the map's row (its count stays
// there: a record keeps no count). Null when memory runs out.
KRCommPartsRow* TakeMapRecord(KRCommPartsRow* row) {
  KRCommPartsRow* record = RowNew();
  if (!record) return nullptr;
  for (int field : {kMakerInfoLink, kPartsId, kMakerName, kMakerPartsCode, kHinnmei, kZuban,
                    kBikou, kCPartsCode}) {
    // The text pointers move into the new record and are cleared in the map row, so each text has
    // one owner.
    record->texts[field] = row->texts[field];
    row->texts[field] = nullptr;
  }
  // The maker ID as its number prints: the text itself when it already does.
  char digits[16];
  char* end = digits + sizeof digits - 1;
  *end = 0;
  const char* number = DecimalBefore(end, ParseNumber(RowText(row, kKrMakerId)));
  // The maker ID text moves over only when it already equals the printed number; otherwise a new
  // text of that number is set.
  if (row->texts[kKrMakerId] && std::strcmp(row->texts[kKrMakerId], number) == 0) {
    record->texts[kKrMakerId] = row->texts[kKrMakerId];
    row->texts[kKrMakerId] = nullptr;
  } else if (!RowSetText(record, kKrMakerId, number)) {
    RowDelete(record);
    return nullptr;
  }
  record->flag = row->flag;
  return record;
}

}  // namespace

int AddRowsFromRowMap(PartsList* list, KRCommPartsRowMap* map, const RowBatchStep& step) {
  if (!list) return 0;
  if (map && !map->rows.empty()) {
    // Every row goes below the selection, in key order, as AddPartsRow would
    // put them one by one; they are inserted together.
    std::vector<KRCommPartsRow*> records;
    std::vector<std::string> counts;
    try {
      records.reserve(map->rows.size());
      counts.reserve(map->rows.size());
      for (auto& entry : map->rows) {
        KRCommPartsRow* record = TakeMapRecord(&entry.second);
        // A map row whose record cannot be made is skipped, not fatal.
        if (!record) continue;
        records.push_back(record);
        // Counts are formatted now, while the map row still holds them; text lines get an empty
        // count.
        counts.push_back(record->flag ? std::string()
                                      : NumberCell(ParseNumber(RowText(&entry.second, kCount))));
        // The step callback runs after every kRowBatch records, here and again while cells are
        // filled.
        if (records.size() % kRowBatch == 0 && step) step();
      }
    } catch (const std::bad_alloc&) {
      // Out of memory mid-way, every record made so far is deleted and no row is added.
      for (KRCommPartsRow* record : records) RowDelete(record);
      records.clear();
    }
    list->MarkModified();
    const int selected = list->Selected();
    const int first =
        list->InsertRows(selected >= 0 ? selected + 1 : list->RowCount(), records);
    if (first < 0) {
      // A failed insert leaves the records unowned, so they are deleted here.
      for (KRCommPartsRow* record : records) RowDelete(record);
    } else if (!records.empty()) {
      for (size_t i = 0; i < records.size(); ++i) {
        const int row = first + static_cast<int>(i);
        for (const auto& cell : kFieldCells) list->SetCell(row, cell.column, RowText(records[i], cell.field));
        list->SetCell(row, kColCount, counts[i].c_str());
        if ((i + 1) % kRowBatch == 0 && step) step();
      }
      // The last added row becomes the selection, so a further batch lands below it.
      list->Select(first + static_cast<int>(records.size()) - 1);
    }
  }
  // Renumbering runs even when nothing was added.
  RenumberRows(list);
  return list->RowCount();
}

int AddRowsFromTexts(PartsList* list, std::shared_ptr<const void> block, const TextRows& rows) {
  if (!list) return 0;
  if (!rows.empty()) {
    list->MarkModified();
    const int selected = list->Selected();
    const int first =
        list->InsertTextRows(selected >= 0 ? selected + 1 : list->RowCount(), std::move(block), rows);
    // The selection moves to the last added row only when the insert succeeded.
    if (first >= 0) list->Select(first + static_cast<int>(rows.size()) - 1);
  }
  RenumberRows(list);
  return list->RowCount();
}

int IsRowIncomplete(const PartsList* list, int row) {
  if (!list || row < 0 || row >= list->RowCount()) return 0;
  // Text lines (non-zero flag) are never incomplete; only shown columns are checked.
  if (list->Flag(row)) return 0;
  if (list->HasColumn(kColMakerPartsCode) && IsBlankText(list->Cell(row, kColMakerPartsCode)))
    return 1;
  // A count below 1 makes the row incomplete.
  if (list->HasColumn(kColCount) && ParseNumber(list->Cell(row, kColCount)) < 1) return 1;
  if (list->HasColumn(kColMakerName) && IsBlankText(list->Cell(row, kColMakerName))) return 1;
  return 0;
}

RowColour GetRowColour(const PartsList* list, int row) {
  // Incomplete wins over the catalog colour; a complete row with a parts ID is blue.
  if (IsRowIncomplete(list, row)) return kRowIncompleteRed;
  if (list && !IsBlankText(list->Text(row, kPartsId))) return kRowCatalogBlue;
  return kRowWindowText;
}

int RenumberRows(PartsList* list) {
  if (!list) return 0;
  // With the index column hidden or no rows, nothing is renumbered and the list stays unmodified.
  if (!list->HasColumn(kColIndex) || list->RowCount() == 0) return list->RowCount();
  list->NumberRows();
  list->MarkModified();
  return list->RowCount();
}

void MovePartsRow(PartsList* list, int step) {
  // Only step 1 (up) and -2 (down) are accepted.
  if (!list || (step != 1 && step != -2)) return;
  const int from = list->Selected();
  if (from < 0) return;
  // Up: to the place above; down: past the row below.
  const int to = from - step;
  if (to < 0 || to > list->RowCount()) return;
  // Down from row 4: to is 6 and the row lands at 5; from the last row down, to exceeds RowCount
  // and nothing moves.
  const int moved = to <= from ? to : to - 1;
  list->MoveRow(from, moved);
  list->Select(moved);
  list->MarkModified();
  RenumberRows(list);
}

void DeleteSelectedRow(PartsList* list) {
  if (!list) return;
  const int selected = list->Selected();
  if (selected >= 0) {
    list->EraseRow(selected);
    list->MarkModified();
    RenumberRows(list);
  }
  if (list->RowCount() == 0) return;
  // The same index now holds the next row; when the last row went, or nothing was selected, the
  // new last row is selected.
  list->Select(selected >= 0 && selected < list->RowCount() ? selected : list->RowCount() - 1);
}

void ClearAllRows(PartsList* list) {
  if (!list) return;
  // The list is marked modified even when it was already empty.
  list->EraseAllRows();
  list->MarkModified();
}

}  // namespace krpartslist
