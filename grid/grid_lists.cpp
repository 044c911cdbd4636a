// The grid-wide selection lists: colour entries, line types, commands and
// options, their look-ups by leading number and the items of a cell's
// drop-down list.
#include <new>

#include "grid_data.h"
#include "grid_text.h"

bool GridData::AddColor(int number, const char* name, GridColor color) {
  try {
    GridColorData entry;
    entry.number = number;
    // A null name becomes the number's decimal text, so FindColor can still find the entry by that
    // number.
    entry.name = name ? GridClampText(name) : GridFormatInt(number);
    entry.color = color;
    colors.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const GridColorData* GridData::FindColor(int n) const {
  // With duplicate leading numbers, the first entry in insertion order wins.
  for (const GridColorData& e : colors) {
    if (GridLeadingNumber(e.name.c_str()) == n) return &e;
  }
  return nullptr;
}

GridColor GridData::ColorOf(int n) const {
  const GridColorData* e = FindColor(n);
  // A stored colour of 0 and a missing entry both give 0.
  return e ? e->color : 0;
}

namespace {

// Shared by LineTypeText and CommandText; the first text whose leading number is n is returned.
const char* FindByLeadingNumber(const GridTextList& list, int n) {
  for (int i = 0; i < list.Count(); ++i) {
    if (GridLeadingNumber(list.At(i)) == n) return list.At(i);
  }
  return nullptr;
}

void AppendAll(const GridTextList& list, std::vector<std::string>& out) {
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.At(i));
}

}  // namespace

const char* GridData::LineTypeText(int n) const { return FindByLeadingNumber(line_types, n); }

const char* GridData::CommandText(int n) const { return FindByLeadingNumber(commands, n); }

std::vector<std::string> GridData::SelectionTexts(int type, const GridCell& cell) const {
  std::vector<std::string> out;
  switch (type) {
    case GRID_LIST_COMMANDS:
      AppendAll(commands, out);
      break;
    case GRID_LIST_COLORS:
    case GRID_LIST_COLORS_ALL:
      for (const GridColorData& e : colors) {
        // The colour list drops entries by their number field, while the line-type list below
        // drops texts whose name begins with -1; the _ALL variants keep both.
        if (type == GRID_LIST_COLORS && e.number == -1) continue;
        out.push_back(e.name);
      }
      break;
    case GRID_LIST_LINETYPES:
    case GRID_LIST_LINETYPES_ALL:
      for (int i = 0; i < line_types.Count(); ++i) {
        if (type == GRID_LIST_LINETYPES && GridLeadingNumber(line_types.At(i)) == -1) continue;
        out.emplace_back(line_types.At(i));
      }
      break;
    case GRID_LIST_OPTIONS:
      AppendAll(options, out);
      break;
    case GRID_LIST_CELL:
      // GRID_LIST_CELL gives the cell's own texts; any other type gives an empty list.
      AppendAll(cell.list_texts, out);
      break;
    default:
      break;
  }
  return out;
}
