// Mode 0, the data check lists: the program-line code of one line, kept
// apart so that it can be tested on its own.
#pragma once

#include <string>

namespace krtool {

// The check code of one drawing-program line: 1 when it holds "null" (any
// case), plus 2 for a drawing command (type 1 to 7, 11, 12) with a line
// type outside 0..6, plus 4 for one with a colour outside 0..16.
int ProgramLineCode(const std::string& line);

// Depths the check table follows; a record deeper than this goes to the
// error list instead of the table.
constexpr int kCheckDepths = 256;

}  // namespace krtool
