// The parts list file ("KRL001", extension "krl"): head data, column widths
// and every row with its hidden fields, as text lines in the multibyte code
// page, each ended by CR CR LF. Written and read as bytes (no text-mode
// stream); portable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parts_list.h"

namespace krpartslist {

// Longest line text the reader keeps, and longest cell text written.
constexpr size_t kListLineLimit = 2047;

// The head values of a list file. Unset optionals: the file had no such line.
struct ListFileHead {
  std::optional<std::string> code_format;  // CPCF
  std::optional<std::string> title;        // Title
  std::optional<int> estimate_number;      // MITSUMORINO
  std::optional<int> direct_order_number;  // DIRECTORDERNO
};

// What the writer takes besides the rows: the head values and the width of
// each displayed column (ListColumn order, 0 for a column the list lacks).
struct ListFileOut {
  std::string code_format;
  std::string title;
  int estimate_number = 0;
  int direct_order_number = 0;
  int widths[kColumnCount] = {};
};

// The bytes of a list file for the rows of `list`.
std::string FormatPartsListFile(const PartsList& list, const ListFileOut& out);

// What a list file holds.
struct ListFileContent {
  ListFileHead head;
  bool has_widths = false;
  std::vector<std::pair<std::string, int>> widths;  // key and width, in file order
  // The rows in ascending key order and their keys. A text read is the value
  // after "=" up to the first zero byte, every tab made a line feed but in
  // the parts ID; the maker ID is as its number prints ("0" without one).
  // The texts lie in `text`, the file's bytes with each value ended in place,
  // which AddRowsFromTexts lets the list keep.
  TextRows rows;
  std::vector<int> keys;
  std::shared_ptr<std::string> text;
  // Whether the file holds its rows and closes every block it opens, as each
  // file the program writes does; false for a file cut short or damaged,
  // of which what could be read is kept.
  bool complete = false;
};

enum ListFileStatus { kListFileOk = 0, kListFileOpenFailed, kListFileNotList };

// Parses the bytes of a list file. kListFileNotList, `out` untouched, when
// the first line does not begin with "KRL001" (letter case ignored).
ListFileStatus ParsePartsListFile(const std::string& bytes, ListFileContent* out);
// Reads and parses a file.
ListFileStatus ReadPartsListFileContent(const char* path, ListFileContent* out);

// Whether `line` begins with `prefix`, letter case ignored.
bool StartsWithIgnoringCase(const std::string& line, const char* prefix);

// The path a second copy of the program hands over in the shared memory
// KR_SHAREDATA_OPENFILENAME of `size` bytes: its text up to the first NUL,
// at most size - 1 bytes; empty without a view.
std::string ReadHandedFilePath(const char* view, size_t size);

}  // namespace krpartslist
