// The spreadsheet application as the parts report drives it: workbooks and
// their sheets by number, cells written as texts (a text starting with "="
// is a formula), cell texts read back as the sheet shows them, frame lines,
// fills, merged cells, alignment, column widths, page setup, manual page
// breaks and saving. The Windows library drives the real application through
// its automation interface; the native tests record into a sheet model.
// Every failure is thrown as StepError with the application's error text.
#pragma once

#include <memory>
#include <string>

namespace krtool {

// Frame line edges and weights of the spreadsheet's object model.
constexpr int kEdgeLeft = 7;
constexpr int kEdgeTop = 8;
constexpr int kEdgeBottom = 9;
constexpr int kEdgeRight = 10;
constexpr int kHairline = 1;
constexpr int kThin = 2;

// Horizontal alignments.
constexpr int kAlignCentre = -4108;
constexpr int kAlignLeft = -4131;
constexpr int kAlignRight = -4152;

// The workbook format the report saves (Office Open XML workbook, ".xlsx").
constexpr int kXlsxFormat = 51;

// Page setup of a sheet: orientation 1 portrait, 2 landscape; margins in
// centimetres (negative: left as the application has it); texts of the
// centre header and the centre footer.
struct PageLayout {
  int orientation = 1;
  double left_cm = -1, right_cm = -1, top_cm = -1, bottom_cm = -1;
  std::string header, footer;
};

class SheetApp {
 public:
  virtual ~SheetApp() = default;

  // A new workbook of one worksheet; its number.
  virtual int AddBook() = 0;
  // The worksheet of a new workbook.
  virtual int FirstSheet(int book) = 0;
  // A new worksheet behind the last one of the workbook; its number.
  virtual int AddSheet(int book) = 0;
  virtual void SetBookTitle(int book, const std::string& title) = 0;
  virtual void SetSheetName(int sheet, const std::string& name) = 0;

  // Cells and ranges by address ("B7", "A3:O3", "D:D").
  virtual void SetCell(int sheet, const std::string& cell, const std::string& value) = 0;
  virtual std::string CellText(int sheet, const std::string& cell) = 0;
  virtual void SetBorder(int sheet, const std::string& range, int edge, int weight) = 0;
  virtual void SetFill(int sheet, const std::string& range, int colour_index) = 0;
  virtual void Merge(int sheet, const std::string& range) = 0;
  virtual void SetAlign(int sheet, const std::string& range, int align) = 0;
  virtual void SetColumn(int sheet, const std::string& column, double width, int align) = 0;
  virtual void SetPage(int sheet, const PageLayout& page) = 0;
  // A manual page break above the row.
  virtual void PageBreakBefore(int sheet, int row) = 0;

  virtual void SaveAs(int book, const std::string& path, int format) = 0;
  // Closes every workbook without saving and lets the application go.
  virtual void Quit() = 0;
};

}  // namespace krtool
