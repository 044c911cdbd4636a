// The three-file model-number comparison: how many model numbers of the
// product's index also occur in a partner's list, both sides normalised
// (upper case, single-byte spaces and hyphens removed).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace krtool {

// One model number with its key.
struct ModelEntry {
  ModelEntry(std::string model, std::string cat_id, std::string parts_id);
  std::string key;  // upper case, without " " and "-"
  std::string model, cat_id, parts_id;
};

// The key of a model number (double-byte characters, full-width hyphen and
// space among them, stay).
std::string ModelKey(const std::string& model);

// Appends one entry per element of the path: with an attribute name the
// element must carry it (CatID and PartsID come along), without one the
// element's text is the model number. A file that cannot be read adds
// nothing. Returns the number of entries in the list.
int ReadModelNumberList(const std::string& path, const std::string& element_path,
                        const std::string& attribute, std::vector<ModelEntry>* list);

// Sorts by key ignoring case.
void SortModelEntries(std::vector<ModelEntry>* list);
// The position of an entry whose key equals the key (exactly or ignoring
// case) in a list sorted by SortModelEntries, or -1.
int FindModelNumber(const std::vector<ModelEntry>& sorted, const std::string& key);

struct CompareProgress {
  // Called for every product entry: its position (from 1), the count, the key.
  std::function<void(int, int, const std::string&)> entry;
  // Called for every match: the number so far and the key.
  std::function<void(int, const std::string&)> match;
};

// The comparison: the product's file in the layout MPARTS/MPART/MPARTINFO
// (PartsName), or MPARTS/MPARTINFO when that has none; the partner's file
// Row/SYHSCD. Returns the matches.
std::vector<ModelEntry> CompareModelNumberFiles(const std::string& product_path,
                                                const std::string& partner_path,
                                                const CompareProgress& progress);

}  // namespace krtool
