// In-house codes: a format in which the first run of "?" is a running
// number, and the search for the next code that no row uses yet.
#pragma once

#include <string>

namespace krpartslist {

class PartsList;

struct InHouseCodePattern {
  bool empty = true;      // an empty format: every code is empty
  bool numbered = false;  // false: every code is the prefix itself
  std::string prefix;
  int digits = 0;  // at least this many digits, zero-padded
  std::string suffix;
};

// Splits a format at its first run of "?". Every other character, "%" and
// later "?" included, is taken literally.
InHouseCodePattern InHouseCodeToFormat(const char* format);
std::string FormatInHouseCode(const InHouseCodePattern& pattern, int number);

// The format in force: the head data's, or the settings value when blank.
std::string CurrentCodeFormat(PartsList* list);
// The first code, counting from 1, that no row's in-house code cell equals.
std::string NextFreeInHouseCode(PartsList* list);
// Numbering with a format the user confirmed: stores it in the head data,
// marks the list modified and writes the codes 1, 2, ... into the in-house
// code cells from the top (the records keep theirs).
void NumberAllRows(PartsList* list, const char* format);

}  // namespace krpartslist
