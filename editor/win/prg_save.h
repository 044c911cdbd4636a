// Saving the drawing program of the drawing program edit window as its own
// section of the data file, and the save, retry and close prompts of that
// window. The program grid formats the command lines.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kredit {

// Stores "[section]", the command lines and "[section_END]" as the window's
// section (locally or online); the program changed flag is cleared on
// success. 0 without loaded parts data, command lines, section name or data
// file, and when a line would not fit the readers' line size.
int PrgSectionSave(HWND window, HWND capture, const std::vector<std::string>& command_lines);

// The prompts (caption: the catalog title; texts 84 and 85 with the current
// drawing's row name and view title). `save` saves once (1 on success).
int PrgSaveWithRetry(HWND window, const std::function<int()>& save);
int PrgSaveCommand(HWND window, const std::function<int()>& save);
// 1 when the window may close.
int PrgQuerySaveOnClose(HWND window, const std::function<int()>& save);

}  // namespace kredit
