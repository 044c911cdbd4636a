// Mode 1 ("部品集計（Excel形式)"): the parts per view of the walked catalogs
// as printed spreadsheet workbooks: one overall workbook with a summary of
// all classes, and one workbook per class with a summary sheet and one
// detail sheet per catalog directly below the class.
#pragma once

#include <memory>

#include "tool_run.h"

namespace krtool {

std::unique_ptr<ModeStep> MakeSheetStep();

}  // namespace krtool
