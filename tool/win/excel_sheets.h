// The parts report's spreadsheet on Windows: the application registered as
// "Excel.Application", started as a new instance and driven late bound by
// member name.
#pragma once

#include <memory>

#include "sheet_app.h"

namespace krtool {

// Null when the application cannot be started.
std::unique_ptr<SheetApp> StartExcelSheets();

}  // namespace krtool
