// The rows of a parts list and its head data, held in a portable model that
// the list dialog's report list view shows. Every source of rows goes through
// AddPartsRow and its merge rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// Rows whose texts lie in a block of bytes that the list holds on to (see
// AddRowsFromTexts), field by field: texts[f][i] is the text of field f of
// row i, null or NUL-terminated (null reads as empty; the count text gives
// the count cell and stays out of the record; the maker ID is already as its
// number prints), flags[i] its text-line flag. Every vector has size() items.
struct TextRows {
  std::vector<const char*> texts[kPartsFieldCount];
  std::vector<int> flags;
  size_t size() const { return flags.size(); }
  bool empty() const { return flags.empty(); }
};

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
  bool SetCell(int row, int column, std::string_view text);
  // The row's record, made from the row's kept texts when it is first asked
  // for; null out of range or when memory runs out.
  KRCommPartsRow* Record(int row) const;
  // A text of the row's record and its text-line flag, read without making
  // the record; "" and 0 out of range.
  const char* Text(int row, int field) const;
  int Flag(int row) const;
  // Whether the row has a record or texts to make one from.
  bool HasRecord(int row) const;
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
  // Inserts a row for each text row, its texts kept in `block`, which the
  // list holds until its rows are cleared; the cells of the displayed fields
  // show the texts and the count cell the count as AddPartsRow writes it
  // (empty for a text line). The index of the first, -1 on failure.
  int InsertTextRows(int index, std::shared_ptr<const void> block, const TextRows& rows);
  // Removes the row and hands its record to the caller; null when the record
  // cannot be made.
  KRCommPartsRow* TakeRow(int row);
  // Removes the row and releases its record.
  void EraseRow(int row);
  // Removes every row and releases the records and the kept texts.
  void EraseAllRows();
  // Moves the row at `from` to index `to` (both existing rows).
  void MoveRow(int from, int to);
  // Numbers the rows in their index cells, from 1; false when memory runs out.
  bool NumberRows();

 private:
  // A row: each cell's text (null reads as empty) lies in a kept block, in
  // the list's index texts or in the row's own texts, made when a cell is
  // first set.
  struct Row {
    const char* cells[kColumnCount] = {};
    std::unique_ptr<std::string[]> own;
    KRCommPartsRow* record = nullptr;
    bool kept = false;  // the record is made from `texts` when asked for
    int flag = 0;
    const char* texts[kPartsFieldCount] = {};
  };
  KRCommPartsRow* MakeRecord(Row* row) const;
  void FillTextRow(Row* row, const TextRows& rows, size_t i) const;
  static bool SetRowCell(Row* row, int column, std::string_view text);
  void RemoveRow(int row);
  const char* IndexText(int number);
  mutable std::vector<Row> rows_;
  std::vector<std::shared_ptr<const void>> blocks_;
  // "  1", "  2" ...: the index cells' texts, 16 bytes each, in blocks of
  // kIndexBlock that never move.
  static constexpr int kIndexBlock = 1024;
  std::vector<std::unique_ptr<char[]>> index_texts_;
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
// What a reading of many rows calls after every kRowBatch rows, so that the
// caller can keep its window painted meanwhile; empty for nothing.
using RowBatchStep = std::function<void()>;
constexpr int kRowBatch = 1024;

// Appends the map's rows below the selection in key order, as AddPartsRow
// adds rows without merging, and numbers the rows again. The rows' texts are
// taken from the map, which is left with rows and counts only. The number of
// rows of the list. `step` runs between batches of rows; the list may then
// hold rows whose cells are still empty.
int AddRowsFromRowMap(PartsList* list, KRCommPartsRowMap* map, const RowBatchStep& step = {});
// The same for rows whose texts are in `block` (see TextRows): no record is
// made until one is asked for.
int AddRowsFromTexts(PartsList* list, std::shared_ptr<const void> block, const TextRows& rows);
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
