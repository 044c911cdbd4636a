// Catalogs for the tool's tests, made with the core's own writers: records
// added through the catalog edits, data files packed by the section
// container, and fixed creation and update times so that the outputs can be
// compared byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

// One record: parent (index into the list, -1 for the top level), attribute
// bits, title, sub-folder number, access right, and the sections of its
// data file (none: no data file).
struct GenNode {
  int parent;
  uint32_t attr;
  std::string title;
  int32_t sdid = 0;
  std::vector<std::pair<std::string, std::string>> sections;
  uint32_t acr = 0;
  int64_t ctime = -2;  // -2: the fixed time of the record's ID
};

constexpr uint32_t kShown = 0x01 | 0x02;
constexpr uint32_t kHidden = 0x01;
constexpr uint32_t kMaker = 0x40;

// Fixed times of record ID n.
inline uint32_t FixedCTime(int id) { return 1700000000u + static_cast<uint32_t>(id) * 60u; }
inline uint32_t FixedUTime(int id) { return 1700500000u + static_cast<uint32_t>(id) * 60u; }

// Builds the catalog database and data files in the folder (the core's
// database folder afterwards). The record of node i gets CatID i + 1.
bool GenerateCatalog(const std::string& folder, const std::vector<GenNode>& nodes,
                     std::string* err);

// Copies the packed sample catalog into the folder (the core's database
// folder afterwards) and gives its records the fixed times.
bool CopySampleCatalog(const std::string& folder, std::string* err);

// A parts data section: variables ("name,type,...'title" lines without the
// number), rows (name and values, tab-separated), the section name part and
// views ("0", "01", ...).
std::string PartsData(const std::vector<std::string>& vars, const std::vector<std::string>& rows,
                      const std::string& section, const std::string& views,
                      const std::string& model_template = "", const std::string& custom = "");
// A drawing program section of the given lines.
std::string Program(const std::string& name, const std::vector<std::string>& lines);

// The generated catalog the tests share: six levels deep, two makers titled
// alike under two classes, unpublished records, a missing data file, a
// folder that carries a data file, and sections "BXRDATA2" and "BXRDATA".
std::vector<GenNode> StandardTree();

}  // namespace tooltest
