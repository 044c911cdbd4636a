// The stand-in spreadsheet's layout members: frame lines (Borders), fills
// (Interior), merging, alignment and column widths of ranges, the page setup
// and the manual page breaks of sheets, the text a cell shows, and saving a
// workbook (the file gets the workbook's dump).
#pragma once

#include <oaidl.h>

#include <memory>
#include <string>

#include "xls_model.h"

namespace xlsstandin {

// New references to the layout objects of a sheet or a range.
IDispatch* NewBorder(std::shared_ptr<Sheet> sheet, Area area, int edge);
IDispatch* NewInterior(std::shared_ptr<Sheet> sheet, Area area);
IDispatch* NewPageSetup(std::shared_ptr<Sheet> sheet);
IDispatch* NewPageBreaks(std::shared_ptr<Sheet> sheet);

// A range's "Merge", "HorizontalAlignment" or "ColumnWidth".
HRESULT RangeLayout(Sheet& sheet, const Area& area, const std::string& member,
                    const VARIANT& value);

// The text the cell shows (formulas evaluated) in the workbook that holds
// the sheet.
std::wstring ShownText(const Model& model, const std::shared_ptr<Sheet>& sheet, int col, int row);

// Writes the workbook's dump into the file.
HRESULT SaveDump(const Workbook& book, const std::wstring& path);

}  // namespace xlsstandin
