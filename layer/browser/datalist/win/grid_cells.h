// What the variable grid window's source files share: the grid control as
// the line builder's cells and the lines of the main part.
#pragma once

#include <windows.h>

#include <memory>

#include "var_grid_lines.h"

namespace krbrowser {

// The grid control of a grid window as the line builder's cells.
std::unique_ptr<krvargrid::GridCells> GridControlCells(HWND grid);

// The tool-tip formats of the language resource library.
krvargrid::ToolTipFormats GridToolTipFormats();

// The lines of the main part, whatever level the grid window shows: the
// grid's own cells when it shows the main part, else the main part's lines
// made in memory without storing answers. The main part is active on return.
std::unique_ptr<krvargrid::GridCells> MainPartLines(HWND grid_window);

}  // namespace krbrowser
