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

// One maker title of "krmif.ini" that several maker catalogs share: the
// title, the comma-separated ID list as stored and the IDs it names.
struct MakerSetting {
  std::string title;
  std::string list;
  std::vector<int> ids;
};

// The [SETTING] section of "krmif.ini" as the maker list run reads it back:
// "title=ID,ID..." lines up to the [CLASSID] section (section names in any
// case, a line end LF or CR LF); a line without "=" or a list without a
// comma is passed over, and empty IDs between commas are skipped.
std::vector<MakerSetting> ReadMakerSettings(const std::string& ini_text);

// A field of "makerlist.csv": quoted (quotes doubled) when it holds a comma,
// a quote or a line end.
std::string CsvField(const std::string& text);

}  // namespace krtool
