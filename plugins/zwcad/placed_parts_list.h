// The placed-parts list of KRLIST without its window: the rows counted from
// the parts-information records of model space, the CSV text, the hand-over
// lines of the shared parts memory, the layout and the program names.
// Texts are multibyte (the system code page), as the records give them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "zrxhost.h"

namespace krzw {

constexpr int kListColumns = 7;
constexpr int kCountColumn = 4;
constexpr const char kPartsListSection[] = "KESTRELACAD\\PARTSLIST";
constexpr int kMinStoredWidth = 280;
extern const char* const kListHeaders[kListColumns];
extern const int kListDefaultWidths[kListColumns];

struct PartsListRow {
  // Cells: number, parts name, article path, model, count, maker, option data.
  std::array<std::string, kListColumns> cells;
  std::vector<ZcDbObjectId> records;  // the parts-information records counted here
  std::string parts_id;
  std::string maker_link;
  std::array<int, 8> views{};
};

// What one placed part's record says.
struct PlacedPartValues {
  ZcDbObjectId record = 0;
  std::string maker, article, parts_name, model, parts_id, option_data, link;
};

class PartsListModel {
 public:
  // Counts one placed part (a record counts once, a part without a model is
  // not listed); `view` is the part's view number.
  void Count(const PlacedPartValues& part, int view);
  // Walks model space of the working drawing (erased entities skipped).
  void Scan();
  const std::vector<PartsListRow>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  void Clear() { rows_.clear(); counted_.clear(); }

  // The CSV text: headers, then one line per row, lines ended by "\n" (the
  // text-mode file turns them into CR LF).
  std::string CsvText() const;
  // One shared-memory line per row: the eight texts in the publisher's order
  // (maker number, maker name, model, article names, link, parts ID,
  // option data, count).
  std::vector<std::array<std::string, 8>> HandOverTexts() const;

 private:
  std::vector<PartsListRow> rows_;
  std::vector<ZcDbObjectId> counted_;
};

// One CSV field: quotes doubled; a cell is always enclosed, a header only
// when it holds a comma or a quote.
std::string CsvField(const std::string& text, bool header);

// "%s/%s" of the article path and the parts name, cut on a character
// boundary to at most `limit` bytes.
std::string JoinArticlePath(const std::string& article, const std::string& parts_name,
                            size_t limit = 1023);

struct ListRect {
  int x, y, w, h;
};
// The list and the four buttons for a client size.
void PartsListLayout(int w, int h, ListRect* list, ListRect buttons[4]);

// A program name from the settings is started only when it is a bare file
// name (no folder part, no "..").
bool IsBareProgramName(const char* name);

// The command: the list dialog (Windows only; without a window nothing).
void CmdKRLIST();

}  // namespace krzw
