// Editor rules without a window.
#include "helpers.h"

#include <vector>

#include "bxrbase/strings.h"

namespace kredit {

// A lead byte in the last position is treated as a single byte.
std::string MbUpper(const std::string& text) {
  std::string s = text;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (bxrIsTwoByteChar(c) && i + 1 < s.size()) {
      ++i;  // the trail byte may look like a letter
      continue;
    }
    if (c >= 'a' && c <= 'z') s[i] = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool CellMatches(const std::string& cell, const std::string& text, bool whole_word,
                 bool match_case) {
  const std::string a = match_case ? cell : MbUpper(cell);
  const std::string b = match_case ? text : MbUpper(text);
  // Whole word means the entire cell equals the text; both sides are upper-cased first unless case
  // must match.
  if (whole_word) return a == b;
  return bxrStrstr(a.c_str(), b.c_str()) != nullptr;
}

// Example: command 40004 in the body (block 3) gives 80, while 40008 in the body gives 0 unless
// forced. Block 2 gives 81 for both groups, and any other command gives 0.
int ToolTipPrefixID(int command, int block, bool force) {
  const bool kinds = command == 40003 || command == 40004 || command == 40005 ||
                     command == 40006 || command == 40007 || command == 40009 || command == 40010;
  if (kinds) {
    if (force || block == 1 || block == 3) return 80;
    return block == 2 ? 81 : 0;
  }
  if (command == 40008) {
    if (force || block == 1) return 80;
    return block == 2 ? 81 : 0;
  }
  return 0;
}

std::string SaveTempFileName(const std::string* data_file, const std::string& temp_folder) {
  std::string name;
  if (data_file) {
    name = *data_file + ".etf";
  } else {
    name = temp_folder;
    // A backslash is added only to a non-empty folder that does not already end in a separator, so
    // an empty folder gives the bare name.
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
    name += "bxrkrdat.tmp";
  }
  // An empty result tells the caller to refuse the save.
  return name.size() <= kTempNameMax ? name : std::string();
}

std::string OnlineUploadName(const std::string& user_id, const std::string& data_file,
                             const std::string& section) {
  std::vector<char> base(data_file.size() + 2);
  // The name is built from whatever text bxrGetBaseFileName leaves in the buffer. Example: user
  // "u1", base "parts" and section "S" give "u1-parts-S".
  bxrGetBaseFileName(data_file.c_str(), base.data(), static_cast<int>(base.size()));
  const std::string name = user_id + "-" + base.data() + "-" + section;
  return name.size() <= kUploadNameMax ? name : std::string();
}

// Example: view 3 gives 24580; views 0 to 7 map to 24577 through 24584.
int ViewTitleStringID(int view) { return view >= 0 && view <= 7 ? 24577 + view : 0; }

}  // namespace kredit
