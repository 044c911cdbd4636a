// Rows of the parts list: the merge rule, cell access by key, moving and
// deleting rows, the incomplete rule and the row colours.
#include "parts_list.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "inhouse_code.h"

namespace krpartslist {

namespace {
const char* const kColumnKeys[kColumnCount] = {"INDEX",          "CPARTSCODE", "HINNMEI",
                                               "MAKERPARTSCODE", "COUNT",      "MAKERNAME",
                                               "ZUBAN",          "BIKOU"};

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Hidden fields reached by key, tried in this order.
int HiddenFieldByKey(const char* key) {
  static const int kHidden[] = {kMakerInfoLink, kPartsId, kKrMakerId};
  for (int field : kHidden)
    if (KeyNamesField(PartsFieldName(field), key)) return field;
  return -1;
}

// A displayed column: the first column key the given key names.
int ColumnByKey(const PartsList* list, const char* key) {
  for (int c = 0; c < kColumnCount; ++c)
    if (list->HasColumn(c) && KeyNamesField(kColumnKeys[c], key)) return c;
  return -1;
}

// The decimal digits of value, as "%d" prints them, written backwards from
// `end`; the first character.
char* DecimalBefore(char* end, int value) {
  unsigned int u = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    *--end = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (value < 0) *--end = '-';
  return end;
}

// A number cell: the value after two blanks.
std::string NumberCell(int value) {
  char text[16];
  char* first = DecimalBefore(text + sizeof text, value);
  *--first = ' ';
  *--first = ' ';
  return std::string(first, text + sizeof text);
}
}  // namespace

bool IsBlankText(const char* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t') return false;
  return true;
}

bool KeyNamesField(const char* name, const char* key) {
  if (!name || !key || !*key) return false;
  for (; *key; ++key, ++name)
    if (!*name || FoldAscii(*key) != FoldAscii(*name)) return false;
  return true;
}

const char* ListColumnKey(int column) {
  return column >= 0 && column < kColumnCount ? kColumnKeys[column] : nullptr;
}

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

void PartsListHeadData::CsvImported(const std::string& settings_format) { StartNew(settings_format); }

bool SameNameIgnoringCase(const char* a, const char* b) {
  if (!a || !b) return false;
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  while (*x && *y) {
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
  return *x == *y;
}

PartsList::PartsList(const bool* present) {
  for (int c = 0; c < kColumnCount; ++c) present_[c] = present ? present[c] : true;
}

PartsList::~PartsList() {
  for (Row& row : rows_) RowDelete(row.record);
}

bool PartsList::HasColumn(int column) const {
  return column >= 0 && column < kColumnCount && present_[column];
}

void PartsList::Select(int row) { selected_ = row >= 0 && row < RowCount() ? row : -1; }

const char* PartsList::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || !HasColumn(column)) return "";
  return rows_[row].cells[column].c_str();
}

bool PartsList::SetCell(int row, int column, const char* text) {
  if (row < 0 || row >= RowCount() || !HasColumn(column)) return false;
  rows_[row].cells[column] = text ? text : "";
  return true;
}

KRCommPartsRow* PartsList::Record(int row) const {
  return row >= 0 && row < RowCount() ? rows_[row].record : nullptr;
}

int PartsList::InsertRow(int index, KRCommPartsRow* record) {
  if (index < 0 || index > RowCount()) index = RowCount();
  try {
    Row row;
    row.record = record;
    rows_.insert(rows_.begin() + index, std::move(row));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (selected_ >= index) ++selected_;
  return index;
}

int PartsList::InsertRows(int index, const std::vector<KRCommPartsRow*>& records) {
  if (index < 0 || index > RowCount()) index = RowCount();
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

KRCommPartsRow* PartsList::TakeRow(int row) {
  if (row < 0 || row >= RowCount()) return nullptr;
  KRCommPartsRow* record = rows_[row].record;
  rows_.erase(rows_.begin() + row);
  if (selected_ == row)
    selected_ = -1;
  else if (selected_ > row)
    --selected_;
  return record;
}

int FindPartsRow(const PartsList* list, const char* maker_name, const char* model_code) {
  if (!list || IsBlankText(maker_name) || IsBlankText(model_code)) return -1;
  for (int i = 0; i < list->RowCount(); ++i) {
    const KRCommPartsRow* record = list->Record(i);
    if (!record) continue;
    if (SameNameIgnoringCase(RowText(record, kMakerName), maker_name) &&
        SameNameIgnoringCase(RowText(record, kMakerPartsCode), model_code))
      return i;
  }
  return -1;
}

int AddCountToRow(PartsList* list, int row, const char* count) {
  if (!list || row < 0 || row >= list->RowCount()) return 0;
  int add = ParseNumber(count);
  if (add <= 0) add = 1;
  const long long sum = static_cast<long long>(ParseNumber(list->Cell(row, kColCount))) + add;
  const int total = sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
  list->SetCell(row, kColCount, NumberCell(total).c_str());
  list->MarkModified();
  return total;
}

int SetRowCellByKey(PartsList* list, int row, const char* key, const char* text) {
  if (!list || !key || row < 0 || row >= list->RowCount()) return 0;
  const int column = ColumnByKey(list, key);
  if (column >= 0) {
    list->SetCell(row, column, text);
    list->MarkModified();
    return 1;
  }
  KRCommPartsRow* record = list->Record(row);
  const int field = HiddenFieldByKey(key);
  if (!record || field < 0) return 0;
  const bool done = field == kKrMakerId ? RowSetMakerId(record, ParseNumber(text))
                                        : RowSetText(record, field, text);
  if (!done) return 0;
  list->MarkModified();
  return 1;
}

int GetRowCellByKey(const PartsList* list, int row, const char* key, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (!list || !key || row < 0 || row >= list->RowCount()) return 0;
  const char* text = nullptr;
  const int column = ColumnByKey(list, key);
  if (column >= 0) {
    text = list->Cell(row, column);
  } else {
    const int field = HiddenFieldByKey(key);
    const KRCommPartsRow* record = list->Record(row);
    if (!record || field < 0) return 0;
    text = RowText(record, field);
  }
  size_t len = std::strlen(text);
  if (len > static_cast<size_t>(size) - 1) len = static_cast<size_t>(size) - 1;
  std::memcpy(buf, text, len);
  return static_cast<int>(len);
}

int InsertRecordBelowSelection(PartsList* list, KRCommPartsRow* record) {
  const int selected = list->Selected();
  const int row = list->InsertRow(selected >= 0 ? selected + 1 : list->RowCount(), record);
  if (row < 0) {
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
  const int found = merge_mode != kMergeNever && !text_line
                        ? FindPartsRow(list, maker_name, model_code)
                        : -1;
  if (found >= 0) {
    list->MarkModified();
    if (merge_mode == kMergeAddCount)
      AddCountToRow(list, found, count);
    else
      list->SetCell(found, kColCount, NumberCell(ParseNumber(count)).c_str());
    return found;
  }

  KRCommPartsRow* record = RowNew();
  if (!record) {
    list->MarkModified();
    return -1;
  }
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
  if (numbering)
    SetRowCellByKey(list, row, "CPARTSCODE", NextFreeInHouseCode(list).c_str());
  SetRowCellByKey(list, row, "ZUBAN", zuban);
  SetRowCellByKey(list, row, "BIKOU", bikou);
  SetRowCellByKey(list, row, "INDEX", NumberCell(row + 1).c_str());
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
    record->texts[field] = row->texts[field];
    row->texts[field] = nullptr;
  }
  // The maker ID as its number prints: the text itself when it already does.
  char digits[16];
  char* end = digits + sizeof digits - 1;
  *end = 0;
  const char* number = DecimalBefore(end, ParseNumber(RowText(row, kKrMakerId)));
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

int AddRowsFromRowMap(PartsList* list, KRCommPartsRowMap* map) {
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
        if (!record) continue;
        records.push_back(record);
        counts.push_back(record->flag ? std::string()
                                      : NumberCell(ParseNumber(RowText(&entry.second, kCount))));
      }
    } catch (const std::bad_alloc&) {
      for (KRCommPartsRow* record : records) RowDelete(record);
      records.clear();
    }
    list->MarkModified();
    const int selected = list->Selected();
    const int first =
        list->InsertRows(selected >= 0 ? selected + 1 : list->RowCount(), records);
    if (first < 0) {
      for (KRCommPartsRow* record : records) RowDelete(record);
    } else if (!records.empty()) {
      static const struct {
        int column, field;
      } kCells[] = {{kColMakerPartsCode, kMakerPartsCode}, {kColMakerName, kMakerName},
                    {kColHinnmei, kHinnmei},               {kColCPartsCode, kCPartsCode},
                    {kColZuban, kZuban},                   {kColBikou, kBikou}};
      for (size_t i = 0; i < records.size(); ++i) {
        const int row = first + static_cast<int>(i);
        for (const auto& cell : kCells) list->SetCell(row, cell.column, RowText(records[i], cell.field));
        list->SetCell(row, kColCount, counts[i].c_str());
      }
      list->Select(first + static_cast<int>(records.size()) - 1);
    }
  }
  RenumberRows(list);
  return list->RowCount();
}

int IsRowIncomplete(const PartsList* list, int row) {
  if (!list || row < 0 || row >= list->RowCount()) return 0;
  const KRCommPartsRow* record = list->Record(row);
  if (record && record->flag) return 0;
  if (list->HasColumn(kColMakerPartsCode) && IsBlankText(list->Cell(row, kColMakerPartsCode)))
    return 1;
  if (list->HasColumn(kColCount) && ParseNumber(list->Cell(row, kColCount)) < 1) return 1;
  if (list->HasColumn(kColMakerName) && IsBlankText(list->Cell(row, kColMakerName))) return 1;
  return 0;
}

RowColour GetRowColour(const PartsList* list, int row) {
  if (IsRowIncomplete(list, row)) return kRowIncompleteRed;
  const KRCommPartsRow* record = list ? list->Record(row) : nullptr;
  if (record && !IsBlankText(RowText(record, kPartsId))) return kRowCatalogBlue;
  return kRowWindowText;
}

int RenumberRows(PartsList* list) {
  if (!list) return 0;
  if (!list->HasColumn(kColIndex) || list->RowCount() == 0) return list->RowCount();
  for (int i = 0; i < list->RowCount(); ++i) list->SetCell(i, kColIndex, NumberCell(i + 1).c_str());
  list->MarkModified();
  return list->RowCount();
}

void MovePartsRow(PartsList* list, int step) {
  if (!list || (step != 1 && step != -2)) return;
  const int from = list->Selected();
  if (from < 0) return;
  // Up: to the place above; down: past the row below.
  const int to = from - step;
  if (to < 0 || to > list->RowCount()) return;
  KRCommPartsRow* record = list->Record(from);
  std::string cells[kColumnCount];
  for (int c = 0; c < kColumnCount; ++c) cells[c] = list->Cell(from, c);
  const int inserted = list->InsertRow(to, record);
  if (inserted < 0) return;
  for (int c = 0; c < kColumnCount; ++c) list->SetCell(inserted, c, cells[c].c_str());
  const int old = inserted <= from ? from + 1 : from;
  list->TakeRow(old);  // the record now belongs to the moved row
  list->Select(inserted <= from ? inserted : inserted - 1);
  list->MarkModified();
  RenumberRows(list);
}

void DeleteSelectedRow(PartsList* list) {
  if (!list) return;
  const int selected = list->Selected();
  if (selected >= 0) {
    RowDelete(list->TakeRow(selected));
    list->MarkModified();
    RenumberRows(list);
  }
  if (list->RowCount() == 0) return;
  list->Select(selected >= 0 && selected < list->RowCount() ? selected : list->RowCount() - 1);
}

void ClearAllRows(PartsList* list) {
  if (!list) return;
  while (list->RowCount() > 0) RowDelete(list->TakeRow(list->RowCount() - 1));
  list->MarkModified();
}

}  // namespace krpartslist
