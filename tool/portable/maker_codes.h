// The maker code list "makercodelist.csv" that a catalog author puts into the
// maker list folder: one maker per line, the name and then the code,
// separated by any of blank, comma and tab.
#pragma once

#include <string>
#include <vector>

namespace krtool {

struct MakerCode {
  std::string name;
  int code = 0;
};

// Lines are read as a 1024-byte line reader reads them (a longer line is
// taken in pieces of 1023 bytes); a line end is LF or CR LF; lines without a
// token are skipped; a missing code counts 0.
std::vector<MakerCode> ParseMakerCodeList(const std::string& bytes);

// A field of "makerlist.csv": quoted (quotes doubled) when it holds a comma,
// a quote or a line end.
std::string CsvField(const std::string& text);

}  // namespace krtool
