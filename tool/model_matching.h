// Model-number matching: the product's model-number index (file 1) against
// a trading company's model-number list (file 2), every match recorded in
// all three files, the third being the matching list kept per catalog and
// per trading-company code.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace krtool {

// The relaxed comparison: 1 equal; 3 equal ignoring case; after every
// ignored character is removed from both, 5 equal, 7 equal ignoring case;
// 0 otherwise. An odd code is a match.
int MatchModelNumber(const std::string& a, const std::string& b, const char* ignored);

struct MatchSettings {
  std::string path1, path2, path3;
  std::string condition_tag, condition_data, compare_tag, mapping_tag;
  // Check 1032: an entry without a match gets an empty code and 0.
  bool clear_supplier_code = true;
  // Check 1042: the matching list's entries of the maker are cleared first.
  bool clear_maker_entries = true;
};

enum class MatchStatus {
  kIncomplete,  // a path is empty: nothing done
  kSameFile,    // file 3 is file 1 or file 2
  kInitFailed,  // file 3 could not be prepared
  kStopped,     // a file could not be read or saved (failed_file says which)
  kSaved,
};

struct MatchOutcome {
  MatchStatus status = MatchStatus::kIncomplete;
  std::string failed_file;
  int entries = 0;  // product entries
  int matched = 0;  // entries that found a code
};

// time_text: the time written into the files for every match (the run's
// local time as "%Y年%m月%d日　%H:%M:%S").
MatchOutcome RunModelNumberMatching(const MatchSettings& settings, const std::string& time_text);

// The run's time text of a local time.
std::string MatchTimeText(const std::tm& t);

}  // namespace krtool
