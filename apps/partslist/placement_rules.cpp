// Placement list columns, adding and merging parts, and writing the list
// into a sheet.
#include "placement_rules.h"

#include <cstdio>
#include <cstring>

#include "sheet_cells.h"

namespace krpartslist {

namespace {

// Only ASCII letters fold; bytes from 0x80 up stay as they are, so double-byte characters compare
// byte for byte.
unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// True when name begins with key, case ignored; an empty key never matches. For example, "HINNMEI"
// matches the key "hin".
bool StartsIgnoringCase(const std::string& name, const char* key) {
  const size_t len = std::strlen(key);
  if (len == 0 || name.size() < len) return false;
  for (size_t i = 0; i < len; ++i)
    if (Fold(static_cast<unsigned char>(name[i])) != Fold(static_cast<unsigned char>(key[i])))
      return false;
  return true;
}

// The keys whose text a placed row carries, with the sizes they are copied in.
struct SourceKey {
  const char* key;
  int size;
};
// A size of 0 (CPARTSCODE, ZUBAN) means nothing is read for the key, so PlaceRows writes an empty
// text into its cell.
const SourceKey kSourceKeys[] = {
    {"MAKERPARTSCODE", 1024}, {"MAKERNAME", 1024}, {"HINNMEI", 1024},  {"CPARTSCODE", 0},
    {"COUNT", 3072},          {"BIKOU", 2048},     {"ZUBAN", 0},       {"PARTSID", 1024},
    {"MAKERINFOLINK", 1024},  {"KRMAKERID", 2048},
};

const SourceKey* SourceOf(const std::string& key) {
  for (const SourceKey& s : kSourceKeys)
    if (key == s.key) return &s;
  return nullptr;
}

// The column letters followed by the row number, for example "B" and 10 give "B10".
std::string At(const std::string& columns, int row) {
  char address[1100];
  std::snprintf(address, sizeof address, "%s%d", columns.c_str(), row);
  return address;
}

}  // namespace

std::vector<PlacementColumn> PlacementColumns(const std::function<std::string(int id)>& caption,
                                              bool present[kColumnCount]) {
  static const struct {
    const char* key;
    int caption_id;
    int width;
    int list_column;
  } kTable[] = {
      {"HINNMEI", 24601, 200, kColHinnmei},     {"MAKERPARTSCODE", 24606, 190, kColMakerPartsCode},
      {"COUNT", 24602, 60, kColCount},          {"MAKERNAME", 24603, 110, kColMakerName},
      {"BIKOU", 24605, 200, kColBikou},
  };
  // All flags are cleared first, so the list columns missing from kTable (index, in-house code,
  // drawing number) do not exist in the PartsList.
  for (int c = 0; c < kColumnCount; ++c) present[c] = false;
  std::vector<PlacementColumn> columns;
  for (const auto& t : kTable) {
    std::string text = caption ? caption(t.caption_id) : std::string();
    if (text.size() > 127) text.resize(127);
    // The emptiness test comes after the cut, so only a missing caption drops a column.
    if (text.empty()) continue;
    PlacementColumn column;
    column.key = t.key;
    column.caption = text;
    column.width = t.width > 0 ? t.width : 100;
    column.list_column = t.list_column;
    present[t.list_column] = true;
    columns.push_back(column);
  }
  return columns;
}

int FindPlacementColumn(const std::vector<PlacementColumn>& columns, const char* key) {
  if (!key) return -1;
  for (size_t i = 0; i < columns.size(); ++i)
    if (StartsIgnoringCase(columns[i].key, key)) return static_cast<int>(i);
  return -1;
}

int AddPlacementRow(PartsList* list, int maker_id, const char* maker_name, const char* hinnmei,
                    const char* model, const char* parts_id, const char* bikou,
                    const char* maker_link, const char* count, int mode) {
  if (!list) return -1;
  // kPlaceNew skips the search, so every part gets its own row; the other modes merge into the
  // first match FindPartsRow returns.
  const int found = mode == kPlaceNew ? -1 : FindPartsRow(list, maker_name, model);
  if (found >= 0) {
    if (mode == kPlaceAddCount)
      AddCountToRow(list, found, count);
    else
      SetRowCellByKey(list, found, "COUNT", count ? count : "");
    return found;
  }
  KRCommPartsRow* record = RowNew();
  if (!record) return -1;
  // The record takes only the link, maker ID, maker name, model and parts ID; the && chain stops
  // at the first failed setter, and the record is released then. The part name, count and remark
  // go into cells only, after insertion.
  const bool ok = RowSetText(record, kMakerInfoLink, maker_link) &&
                  RowSetMakerId(record, maker_id) && RowSetText(record, kMakerName, maker_name) &&
                  RowSetText(record, kMakerPartsCode, model) &&
                  RowSetText(record, kPartsId, parts_id);
  if (!ok) {
    RowDelete(record);
    return -1;
  }
  const int row = InsertRecordBelowSelection(list, record);
  // InsertRecordBelowSelection has already released the record on failure, so it must not be
  // deleted here.
  if (row < 0) return -1;
  SetRowCellByKey(list, row, "MAKERPARTSCODE", model);
  SetRowCellByKey(list, row, "MAKERNAME", maker_name);
  SetRowCellByKey(list, row, "HINNMEI", hinnmei);
  SetRowCellByKey(list, row, "COUNT", count);
  SetRowCellByKey(list, row, "BIKOU", bikou);
  return row;
}

void LimitPlacementOutput(CXlsSetting* setting) {
  if (!setting) return;
  for (const char* key : {"CPARTSCODE", "ZUBAN", "SUMPRICE", "TANKA", "DELIVERYDATE"})
    setting->SetOutputFlag(key, 0);
}

int PlacementRowStep(const CXlsSetting& setting, PlacementSheet* sheet, int row) {
  int step = 1;
  for (int c = 0; c < setting.GetColumnCount(); ++c) {
    const std::string key = setting.GetColumnKey(c);
    const std::string columns = setting.GetColumnSpec(key.c_str());
    if (columns.empty()) continue;
    std::string a, b;
    int first = 0, last = 0;
    // Columns whose output flag is 0 still count toward the step here, unlike in PlaceRows. For
    // example, a merged area "$B$10:$B$11" gives first 10 and last 11, so the height is 2.
    SplitRangeAddress(sheet->MergeAreaAddress(At(columns, row)), &a, &b, &first, &last);
    // When either row number is 0 (no range), the column counts as one row high.
    const int height = first > 0 && last > 0 ? last - first + 1 : 1;
    if (height > step) step = height;
  }
  return step;
}

int PlaceRows(const PartsList& list, const CXlsSetting& setting, PlacementSheet* sheet,
              int start_row) {
  if (!sheet) return 0;
  int written = 0;
  int row = start_row;
  for (int i = 0; i < list.RowCount(); ++i) {
    for (int c = 0; c < setting.GetColumnCount(); ++c) {
      const std::string key = setting.GetColumnKey(c);
      const std::string columns = setting.GetColumnSpec(key.c_str());
      if (columns.empty() || setting.GetOutputFlag(key.c_str()) == 0) continue;
      // Only the keys a placed row carries are written: a column of another
      // key (a price of the price output) keeps what the sheet holds.
      const SourceKey* source = SourceOf(key);
      if (!source) continue;
      std::string text;
      if (source->size > 0) {
        // The buffer is sized per key from kSourceKeys and is filled by GetRowCellByKey; text
        // reads it up to its NUL.
        std::vector<char> buf(static_cast<size_t>(source->size));
        GetRowCellByKey(&list, i, key.c_str(), buf.data(), source->size);
        text = buf.data();
      }
      sheet->WriteCell(At(columns, row), text);
      // This counts cells, not list rows.
      ++written;
    }
    // The sheet row advances by the tallest merged area at the current row, so each list row fills
    // one whole item block.
    row += PlacementRowStep(setting, sheet, row);
  }
  return written;
}

}  // namespace krpartslist
