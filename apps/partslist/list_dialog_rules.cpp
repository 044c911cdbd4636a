// Column table, toolbar table, layout and enabled states of the list dialog.
#include "list_dialog_rules.h"

#include <cstdlib>

#include "krres_ids.h"

namespace krpartslist {

namespace {
// The buttons beside the list, from the top; 1235 and 1242 are the online
// ordering pair.
constexpr int kButtonIds[] = {KRRES_C_PL_ESTIMATE,  KRRES_C_PL_DIRECT_ORDER, KRRES_C_PL_SHEET_INPUT,
                              KRRES_C_PL_CSV_OUT,   KRRES_C_PL_MAKER_PAGE,   KRRES_C_PL_SHOW_PART};
}  // namespace

// One entry per ListColumn; BuildColumnTable walks this table in order, so the order here is the
// column order shown, and the third value is the width used when no positive width is stored.
const ColumnDefault kColumnDefaults[kColumnCount] = {
    {kColIndex, KRRES_S_PL_COL_INDEX, 45},
    {kColCPartsCode, KRRES_S_PL_COL_CPARTSCODE, 200},
    {kColHinnmei, KRRES_S_PL_COL_HINNMEI, 250},
    {kColMakerPartsCode, KRRES_S_PL_COL_MAKERPARTSCODE, 250},
    {kColCount, KRRES_S_PL_COL_COUNT, 80},
    {kColMakerName, KRRES_S_PL_COL_MAKERNAME, 170},
    {kColZuban, KRRES_S_PL_COL_ZUBAN, 150},
    {kColBikou, KRRES_S_PL_COL_BIKOU, 210},
};

// Each entry gives an image index, a command, a width and the online-only flag; only the last
// entry, the price output command, is left out without online ordering.
const ToolbarButton kToolbarButtons[kToolbarButtonCount] = {
    {0, KRRES_CMD_PL_CATALOG, 140, false},    {8, KRRES_CMD_PL_PARTS_SITE, 140, false},
    {6, KRRES_CMD_PL_ONLINE_SET, 70, false},  {7, KRRES_CMD_PL_ADD, 70, false},
    {5, KRRES_CMD_PL_EDIT, 70, false},        {2, KRRES_CMD_PL_UP, 70, false},
    {3, KRRES_CMD_PL_DOWN, 70, false},        {1, KRRES_CMD_PL_DELETE, 70, false},
    {4, KRRES_CMD_PL_DELETE_ALL, 90, false},  {5, KRRES_CMD_PL_NUMBER, 95, false},
    {5, KRRES_CMD_PL_PRICE_OUT, 105, true},
};

// Because each separator is inserted after the earlier ones, a later position counts the
// separators already added before it.
const int kToolbarSeparators[kToolbarSeparatorCount] = {1, 3, 5, 8, 11, 14};

std::vector<PartsListColumn> BuildColumnTable(const std::string titles[kColumnCount],
                                              const int stored[kColumnCount]) {
  std::vector<PartsListColumn> table;
  for (const ColumnDefault& d : kColumnDefaults) {
    // A column with a blank title is dropped, so the table can hold fewer than kColumnCount
    // entries and an index into it need not equal the ListColumn value; FindColumn looks columns
    // up by key instead.
    if (IsBlankText(titles[d.column].c_str())) continue;
    PartsListColumn column;
    column.key = ListColumnKey(d.column);
    column.title = titles[d.column];
    // For example, a stored width of 0 or -5 for the count column gives its default of 80, while a
    // stored 120 is kept.
    column.width = stored[d.column] > 0 ? stored[d.column] : d.width;
    table.push_back(std::move(column));
  }
  return table;
}

// Scans in table order and returns the index of the first column KeyNamesField accepts for the
// key.
int FindColumn(const std::vector<PartsListColumn>& table, const char* key) {
  for (size_t i = 0; i < table.size(); ++i)
    if (KeyNamesField(table[i].key.c_str(), key)) return static_cast<int>(i);
  return -1;
}

std::vector<ControlRect> LayoutListDialog(int width, int height, int bar_height, bool online) {
  const int h = bar_height;
  // The buttons sit at list_width + 4 and are 80 wide; std::abs keeps the width non-negative when
  // the client area is narrower than 88, so width 60 gives 28.
  const int list_width = std::abs(width - 88);
  std::vector<ControlRect> out;
  out.push_back({KRRES_C_PL_TITLE_LABEL, 0, h + 12, 60, 22, true});
  out.push_back({KRRES_C_PL_TITLE, 60, h + 8, 300, 22, true});
  // With height 400 and bar_height 30 the list is 340 high, reaching down to the bottom of the
  // client area.
  out.push_back({KRRES_C_PL_LIST, 0, h + 30, list_width, std::abs(height - h - 30), true});
  // Without online ordering the pair is hidden and the others move up by one
  // slot: the first of them keeps the second slot.
  int slot = online ? 0 : 1;
  // Online, the estimate button is at y = h + 28, direct order at h + 70 and sheet input at h +
  // 112; offline, the sheet input button starts at h + 70.
  for (int id : kButtonIds) {
    const bool shown = online || (id != KRRES_C_PL_ESTIMATE && id != KRRES_C_PL_DIRECT_ORDER);
    if (!shown) {
      // A hidden button still gets a rect, parked at the first slot's position, and does not
      // advance the slot.
      out.push_back({id, list_width + 4, h + 28, 80, 28, false});
      continue;
    }
    out.push_back({id, list_width + 4, h + 28 + 42 * slot, 80, 28, true});
    ++slot;
  }
  return out;
}

std::vector<CommandState> ListCommandStates(const PartsList* list) {
  const int rows = list ? list->RowCount() : 0;
  const int selected = list ? list->Selected() : -1;
  // The list is dereferenced here only when selected >= 0, which needs a non-null list because
  // selected is -1 otherwise; the record can still be null, which the next flags check.
  const KRCommPartsRow* record = selected >= 0 ? list->Record(selected) : nullptr;
  const bool has_rows = rows > 0;
  const bool has_selection = selected >= 0;
  const bool has_parts_id = record && !IsBlankText(RowText(record, kPartsId));
  // The part button needs a parts ID that IsBlankText rejects, while the maker page link only has
  // to be non-empty.
  const bool has_link = record && *RowText(record, kMakerInfoLink) != '\0';
  // Up is enabled from the second row on and Down up to the second-to-last row; with 5 rows and
  // row 4 selected, Down is off.
  return {
      {KRRES_CMD_PL_CATALOG, true},
      {KRRES_CMD_PL_DELETE, has_selection},
      {KRRES_CMD_PL_EDIT, has_selection},
      {KRRES_CMD_PL_UP, has_selection && selected > 0},
      {KRRES_CMD_PL_DOWN, has_selection && selected < rows - 1},
      {KRRES_C_PL_SHOW_PART, has_parts_id},
      {KRRES_C_PL_MAKER_PAGE, has_link},
      {KRRES_CMD_PL_NUMBER, true},
      {KRRES_CMD_PL_DELETE_ALL, has_rows},
      {KRRES_C_PL_ESTIMATE, has_rows},
      {KRRES_C_PL_DIRECT_ORDER, has_rows},
      {KRRES_C_PL_CSV_OUT, has_rows},
  };
}

}  // namespace krpartslist
