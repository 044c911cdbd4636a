// The variable grid's lines without the platform: one line per visible
// variable of the core's active data, its title and value, the value cell's
// drop-down list (custom choices of the row, question entries within their
// limits, or stepped values), the answer settled while the list is made, the
// value tool tip, edit mode and colour; and the lines read back as option
// data, as "VAR<id>=" fields and as the parts information text. The lines are
// written through GridCells: the grid window drives the grid control with
// it, MemoryCells records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krvargrid {

// Cell 0 of a line holds the variable's title, cell 1 its value.
constexpr int kTitleCell = 0;
constexpr int kValueCell = 1;
// Text colour of the cells of an editable line (a COLORREF: blue).
constexpr uint32_t kEditableColour = 0xff0000;
// Most entries of a stepped list, the exclusive-minimum entry included.
constexpr int kMaxSteppedEntries = 5001;
// The shown value's buffer; longer texts are cut at a character boundary.
constexpr int kShownSize = 300;
// Buffers of cell texts and tool tips.
constexpr int kCellTextSize = 1024;

class GridCells {
 public:
  virtual ~GridCells() = default;
  // Empties the grid and gives it `lines` lines of a title and a value cell.
  virtual void Reset(int lines) = 0;
  virtual int LineCount() = 0;
  virtual void SetText(int line, int cell, const char* text) = 0;
  virtual std::string Text(int line, int cell) = 0;
  virtual void AddListText(int line, const char* text) = 0;
  virtual int ListCount(int line) = 0;
  virtual void SetToolTip(int line, const char* text) = 0;
  virtual void SetEditMode(int line, int mode) = 0;
  virtual int EditMode(int line) = 0;
  virtual void SetTextColour(int line, int cell, uint32_t colour) = 0;
  virtual void SetSubCell(int line, int flag) = 0;
};

// A grid in memory: what the lines were given.
class MemoryCells : public GridCells {
 public:
  struct Line {
    std::string title, value, tool_tip;
    std::vector<std::string> list;
    int edit_mode = 0;
    int sub_cell = 0;
    uint32_t title_colour = 0, value_colour = 0;  // 0: the grid's default
  };
  void Reset(int lines) override;
  int LineCount() override { return static_cast<int>(lines.size()); }
  void SetText(int line, int cell, const char* text) override;
  std::string Text(int line, int cell) override;
  void AddListText(int line, const char* text) override;
  int ListCount(int line) override;
  void SetToolTip(int line, const char* text) override;
  void SetEditMode(int line, int mode) override;
  int EditMode(int line) override;
  void SetTextColour(int line, int cell, uint32_t colour) override;
  void SetSubCell(int line, int flag) override;

  std::vector<Line> lines;
  int resets = 0;

 private:
  Line* at(int line);
};

// The tool-tip formats of the language resource library: shown text, model
// title and description (string 184); shown text and model title (185).
struct ToolTipFormats {
  std::string model_and_description;
  std::string model;
};

// Whether the answers chosen while a list is made are stored in the core
// (the grid shows the part) or only shown (the lines of a part that the grid
// does not show are read).
enum class Answers { kStore, kShowOnly };

struct BuildOptions {
  int answer_flag = 0;  // 1 after a change of the parts row: out-of-range values take the first
  ToolTipFormats tips;
  Answers answers = Answers::kStore;
};

// Builds one line per visible variable of the core's active data (show
// indexes are reset first and set to the lines). Returns 1 when lines were
// built, 0 when the active data has no visible variable (the grid is left
// as it was).
int BuildLines(GridCells& cells, const BuildOptions& options);

// The value cell of a choice variable (types 1 and 2); the number of list
// texts.
int FillChoiceCell(GridCells& cells, int var, int line, const BuildOptions& options);
// The value cell of a numeric variable (type 0), settling its answer; the
// number of list texts.
int FillNumericCell(GridCells& cells, int var, int line, const BuildOptions& options);
// The value cell's tool tip from the variable's current value text (null
// `shown`: that text itself); 1 when set, 0 without a current value text.
int SetValueToolTip(GridCells& cells, int var, int line, const char* shown,
                    const ToolTipFormats& tips);
// The tool-tip text itself (empty without a current value text).
std::string ValueToolTip(int var, const char* shown, const ToolTipFormats& tips);

// "title=value<separator>" of every line (as many as the active data has
// visible variables; read-only lines left out when `editable_only`, blank
// titles always), each appended while it fits the buffer with its zero. The
// length written; 0 for a null buffer or separator, a size <= 0 or no visible
// variable.
int OptionDataText(GridCells& cells, char* buf, int size, const char* separator,
                   int editable_only);

// "VAR<id>=<value><separator>" of every editable line, ascending by variable
// ID, the value URL-encoded when asked; appended while each fits. The length
// written; 0 for a null buffer, a size <= 0 or no visible variable.
int VarIDValueText(GridCells& cells, int url_encode, char separator, char* buf, int size);

// What the parts information needs besides the grid.
struct PartsInfoSource {
  std::string model_name;     // empty: the part has none
  std::string maker_label;    // resource string 24594
  std::string maker_name;
  std::string path_below_maker;  // titles below the maker down to the item, "  /  "
  std::string model_label;    // resource string 226
  std::string path_to_maker;  // titles from the item up to the maker, " / "
};
// The parts information text for a buffer of `capacity` bytes (its zero
// included): lines that do not fit are left out.
std::string PartsInfoText(GridCells& cells, const PartsInfoSource& source, size_t capacity);
// The buffer the parts information is made in: (visible variables + 3) x 1024.
size_t PartsInfoCapacity(int visible_vars);

// Title and value column widths of a grid `width` pixels wide.
struct ColumnWidths {
  int title = 0, value = 0;
};
ColumnWidths LayoutColumns(int width);

// The grid window's controls in a client area w x h: the grid, button 3,
// check box 1032 and button 1205 (x, y, width, height).
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
struct WindowLayout {
  Box grid, open, emphasis, back;
};
WindowLayout LayoutWindow(int w, int h, bool buttons);

// Whether variable `var` of the active data refers to a whole child part.
bool IsWholePartReference(int var);
// Whether the active data has a visible variable that refers to a whole
// child part.
bool HasReferPartsVar();

// Text cut to at most max_bytes bytes without splitting a double-byte
// character of the current code page.
std::string CutAtCharacter(const std::string& text, size_t max_bytes);

}  // namespace krvargrid
