// The rows of a parts list and its head data, held in a portable model that
// the list dialog's report list view shows. Every source of rows goes through
// AddPartsRow and its merge rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts_row.h"

namespace krpartslist {

// The displayed columns, in the order the list shows them.
enum ListColumn {
  kColIndex = 0,
  kColCPartsCode,
  kColHinnmei,
  kColMakerPartsCode,
  kColCount,
  kColMakerName,
  kColZuban,
  kColBikou,
  kColumnCount
};
const char* ListColumnKey(int column);
// Whether key names the field or column called name: key compared, letter
// case ignored, over its own length with the start of name. An empty key
// names nothing.
bool KeyNamesField(const char* name, const char* key);
// Null, empty, or only blanks and tabs.
bool IsBlankText(const char* text);

// List-wide values of the open list.
struct PartsListHeadData {
  int modified = 0;
  int estimate_number = 0;      // MITSUMORINO, 0 = none
  int direct_order_number = 0;  // DIRECTORDERNO, 0 = none
  std::string code_format;      // CPCF
  std::string list_path;
  std::string sheet_name;

  // The points where the list starts over clear the modified flag and take
  // the in-house code format from the settings (a loaded file's head block
  // may then replace it).
  void StartNew(const std::string& settings_format);
  void Loaded(const std::string& path, const std::string& settings_format);
  void Saved(const std::string& path);
  void CsvImported(const std::string& settings_format);
};

// Merge modes of AddPartsRow.
enum MergeMode { kMergeNever = 0, kMergeAddCount = 1, kMergeReplaceCount = 2 };

// Text colour of a row.
enum RowColour { kRowWindowText, kRowIncompleteRed, kRowCatalogBlue };
constexpr uint32_t kRgbIncomplete = 0x0000FF;  // RGB 255,0,0 as a COLORREF
constexpr uint32_t kRgbCatalog = 0xFF0000;     // RGB 0,0,255 as a COLORREF

class PartsList {
 public:
  // present[c] false drops column c (its title text is missing); null keeps all.
  explicit PartsList(const bool* present = nullptr);
  ~PartsList();
  PartsList(const PartsList&) = delete;
  PartsList& operator=(const PartsList&) = delete;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool HasColumn(int column) const;
  int Selected() const { return selected_; }
  void Select(int row);  // out of range: no selection
  const char* Cell(int row, int column) const;  // never null
  bool SetCell(int row, int column, const char* text);
  KRCommPartsRow* Record(int row) const;
  PartsListHeadData& Head() { return head_; }
  const PartsListHeadData& Head() const { return head_; }
  void MarkModified() { head_.modified = 1; }
  // The settings value PARTSLIST\CPCF, used when the head data's format is blank.
  std::string settings_code_format;

  // Inserts a row with empty cells that owns record; -1 on failure (the
  // caller keeps the record then).
  int InsertRow(int index, KRCommPartsRow* record);
  // Inserts one row with empty cells for each record, each owning its
  // record; the index of the first, -1 on failure (the caller keeps the
  // records then).
  int InsertRows(int index, const std::vector<KRCommPartsRow*>& records);
  // Removes the row and hands its record to the caller.
  KRCommPartsRow* TakeRow(int row);

 private:
  struct Row {
    std::string cells[kColumnCount];
    KRCommPartsRow* record = nullptr;
  };
  std::vector<Row> rows_;
  bool present_[kColumnCount];
  int selected_ = -1;
  PartsListHeadData head_;
};

// Inserts a row that owns record below the selected row (at the end without
// one) and selects it; the row, or -1 when it could not be inserted (the
// record is released then).
int InsertRecordBelowSelection(PartsList* list, KRCommPartsRow* record);

int AddPartsRow(PartsList* list, int text_line, int maker_id, const char* maker_name,
                const char* hinnmei, const char* model_code, const char* parts_id,
                const char* bikou, const char* maker_link, const char* count,
                const char* cparts_code, const char* zuban, int merge_mode, int numbering);
int FindPartsRow(const PartsList* list, const char* maker_name, const char* model_code);
int AddCountToRow(PartsList* list, int row, const char* count);
int SetRowCellByKey(PartsList* list, int row, const char* key, const char* text);
int GetRowCellByKey(const PartsList* list, int row, const char* key, char* buf, int size);
// Appends the map's rows below the selection in key order, as AddPartsRow
// adds rows without merging, and numbers the rows again. The rows' texts are
// taken from the map, which is left with rows and counts only. The number of
// rows of the list.
int AddRowsFromRowMap(PartsList* list, KRCommPartsRowMap* map);
int IsRowIncomplete(const PartsList* list, int row);
RowColour GetRowColour(const PartsList* list, int row);
int RenumberRows(PartsList* list);
void MovePartsRow(PartsList* list, int step);  // 1 up, -2 down
void DeleteSelectedRow(PartsList* list);
void ClearAllRows(PartsList* list);

// Equality of maker names and model codes: letter case ignored in single-byte
// characters, double-byte characters of code page 932 compared as they are.
bool SameNameIgnoringCase(const char* a, const char* b);

}  // namespace krpartslist
