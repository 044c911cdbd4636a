// What the spreadsheet dialogs of the parts list do with sheet cells, apart
// from the spreadsheet itself: parts rows read from the mapped columns of a
// sheet, and quoted prices written into the rows whose in-house code
// matches.
#pragma once

#include <functional>
#include <string>

#include "online_lists.h"
#include "parts_row.h"
#include "xls_setting.h"

namespace krpartslist {

// Fills the row map from the sheet rows of the settings' ranges: every
// mapped column's value goes into its field (keyed by the sheet row), a
// value beginning with `marker` makes a text line carrying it as its model,
// and the parts-code file of the maker gives the parts ID, maker number and
// maker link of the model.
void ReadSheetRowsWith(const CellReader& read, const CXlsSetting& setting, const char* marker,
                       KRCommPartsRowMap* map);

// Writes one cell: the address is the stored column text taken whole
// followed by the row number.
using CellWriter = std::function<void(const std::string& column, int row, const std::string& text)>;
// Converts a text to half-width characters (letters, digits and signs).
using HalfWidthMap = std::function<std::string(const std::string& text)>;

// The half-width form of a code page 932 text: full-width letters, digits,
// blank and the common signs become their single-byte forms; everything else
// is kept.
std::string HalfWidthCp932(const std::string& text);

// Whether a sheet code and a service code are the same in-house code: both
// half-width, letter case ignored, compared whole.
bool SameInHouseCode(const std::string& sheet_code, const std::string& entry_code,
                     const HalfWidthMap& half_width);

// Writes price, unit price and delivery date of the first matching complete
// entry into each row of the ranges whose code column matches; true when a
// row matched.
bool WritePricesWith(const CellReader& read, const CellWriter& write, const HalfWidthMap& half_width,
                     const CXlsSetting& setting, const PriceInfoList& list);

}  // namespace krpartslist
