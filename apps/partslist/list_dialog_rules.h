// The list dialog's rules that need no window: the column table, the toolbar
// buttons and their groups, the layout of the controls and which commands are
// enabled for the rows and selection of a list.
#pragma once

#include <string>
#include <vector>

#include "parts_list.h"

namespace krpartslist {

// One column of the list: key name, title and width, in the order shown.
struct PartsListColumn {
  std::string key;
  std::string title;
  int width = 0;
};
struct ColumnDefault {
  int column;  // ListColumn
  int title_id;
  int width;
};
extern const ColumnDefault kColumnDefaults[kColumnCount];

// titles[c] is the loaded title of column c (ListColumn order); a blank title
// drops the column. stored[c] is the width kept in the settings; 0 or less
// keeps the default.
std::vector<PartsListColumn> BuildColumnTable(const std::string titles[kColumnCount],
                                              const int stored[kColumnCount]);
// The first column whose key starts with key (letter case ignored); -1 for
// none and for an empty key.
int FindColumn(const std::vector<PartsListColumn>& table, const char* key);

// The toolbar, in the order its buttons are added.
struct ToolbarButton {
  int image;
  int command;
  int width;
  bool online_only;  // left out without online ordering
};
constexpr int kToolbarButtonCount = 11;
extern const ToolbarButton kToolbarButtons[kToolbarButtonCount];
// Separators are inserted one after the other at these positions.
constexpr int kToolbarSeparatorCount = 6;
extern const int kToolbarSeparators[kToolbarSeparatorCount];

struct ControlRect {
  int id;
  int x, y, width, height;
  bool visible;
};
// The controls of the dialog for a client area of width x height below a
// rebar of bar_height: label, title field, list, then the six buttons.
std::vector<ControlRect> LayoutListDialog(int width, int height, int bar_height, bool online);

struct CommandState {
  int id;
  bool enabled;
};
// The states the refresh sets (toolbar commands and dialog buttons).
std::vector<CommandState> ListCommandStates(const PartsList* list);
// The fuller refresh first enables these.
constexpr int kAlwaysEnabledCommands[] = {16645, 16656, 16657};

}  // namespace krpartslist
