// Which sheet columns hold which parts-list field and which sheet rows to
// use, per workbook, kept in %APPDATA%\kestrel\krxlssetting.ini and shared by
// the parts list program and the placement program; and the reading of one
// field's value from one sheet row by its column reference.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace krpartslist {

constexpr const char* kXlsSettingFile = "krxlssetting.ini";
constexpr const char* kXlsGeneralSection = "PARTSLIST\\XLSIN";

struct XlsColumn {
  std::string key;
  int caption_id = 0;  // resource string of the caption, 0 for none
  std::string columns;  // one or more column names
  int output = 1;      // 0: the column is never written
};

struct XlsRowRange {
  std::string text;
  int first = 0;
  int last = 0;
};

class CXlsSetting {
 public:
  CXlsSetting();

  void Reset();
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  std::string GetColumnKey(int i) const;
  int GetColumnCaptionId(int i) const;
  std::string GetColumnSpec(const char* key) const;
  void SetColumnSpec(const char* key, const char* text);
  int GetOutputFlag(const char* key) const;
  void SetOutputFlag(const char* key, int flag);
  void StoreSheetName(const char* text);
  const std::string& GetSheetName() const { return sheet_; }
  void SetWorkbookName(const char* text);
  const std::string& GetStoredWorkbookName() const { return workbook_; }
  void SetRowRanges(const char* text);
  const std::string& GetRowRanges() const { return ranges_text_; }
  int GetRangeCount() const { return static_cast<int>(ranges_.size()); }
  int GetRangeFirst(int i) const;
  int GetRangeLast(int i) const;
  int GetRowCount() const { return row_count_; }
  void SetRowCount(int n) { row_count_ = n; }

  // Loads the workbook's own section, else the general one; else keeps all.
  void Load();
  // Writes the general section and, with a workbook name, the workbook's.
  // False when a value could not be written.
  bool Save() const;

  // The section of a workbook name: "PARTSLIST\" and the part after its last
  // "\"; empty when that part is empty.
  static std::string SectionOf(const std::string& workbook);

 private:
  XlsColumn* Find(const char* key);
  const XlsColumn* Find(const char* key) const;
  void ReadSection(const std::string& section);
  bool WriteSection(const std::string& section) const;

  std::string workbook_;
  std::string sheet_;
  std::vector<XlsColumn> columns_;
  int row_count_ = 1;
  std::string ranges_text_;
  std::vector<XlsRowRange> ranges_;
};

// Parses a row ranges text ("1-40 , 45-85"): pieces at ";", "," and line
// feeds, each split at "-", ":", tab and line feed into its first and last
// row (decimal, 0 without digits; the last row is the first without a second
// part); the two are swapped when the last is smaller. At most 1023 bytes count.
std::vector<XlsRowRange> ParseRowRanges(const char* text);

// Visits the sheet rows of the parsed ranges as the spreadsheet dialogs walk
// them: a first row below 1 is raised to 1, a last row of 0 or less means the
// first row alone.
void ForEachRangeRow(const CXlsSetting& setting, const std::function<void(int row)>& visit);

// Reads one cell by its address ("B7"), whole numbers asked for.
using CellReader = std::function<std::string(const std::string& address)>;

// The value of a column reference ("B", "B C", "B-C", "AA") in a sheet
// row: every column name replaced by the text of its cell in that row, the
// separators kept. Empty for a blank reference, a row below 1, no
// reader, or a column reference of separators only.
std::string ReadColumnSpecValueWith(const CellReader& read, const char* columns, int row);

}  // namespace krpartslist
