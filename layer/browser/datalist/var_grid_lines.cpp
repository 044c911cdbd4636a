/*
 * Builds the variable grid's lines from the core's active data and reads them back as text, all
 * through the GridCells interface, which MemoryCells implements in memory. BuildLines resets the
 * show indexes, then gives each visible variable the next line: its title, its sub-cell flag, a
 * value cell filled by type, a tool tip, an edit mode and a colour. For a numeric variable, one
 * list source is chosen: the parts row's custom choices, stepped values, or question entries
 * within the limits. The entry matching the current value is settled as the answer, and it is
 * written to the core only under Answers::kStore. The readers walk as many lines as the core
 * reports visible variables, and append each piece only while it fits the caller's buffer with its
 * zero.
 */
#include "var_grid_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "bxrbase/geometry_records.h"
#include "kr_port.h"
#include "kr_safe_format.h"
#include "layer_utils.h"
#include "core_api.h"

namespace krvargrid {

// ---- MemoryCells ------------------------------------------------------------

void MemoryCells::Reset(int n) {
  // Each call is counted in `resets`. A negative n gives zero lines, and every old line, with its
  // list and colours, is dropped.
  ++resets;
  lines.assign(static_cast<size_t>(std::max(n, 0)), Line());
}

// A null result makes every setter below do nothing and every getter return an empty text or 0 for
// a line out of range.
MemoryCells::Line* MemoryCells::at(int line) {
  return line >= 0 && line < LineCount() ? &lines[static_cast<size_t>(line)] : nullptr;
}

// A null text is stored as empty and cut to 1023 bytes. Any cell other than kTitleCell writes the
// value.
void MemoryCells::SetText(int line, int cell, const char* text) {
  Line* l = at(line);
  if (!l) return;
  (cell == kTitleCell ? l->title : l->value) = CutAtCharacter(text ? text : "", kCellTextSize - 1);
}

// As in SetText, any cell number but kTitleCell reads the value.
std::string MemoryCells::Text(int line, int cell) {
  Line* l = at(line);
  return l ? (cell == kTitleCell ? l->title : l->value) : std::string();
}

// List texts are kept in call order, duplicates included.
void MemoryCells::AddListText(int line, const char* text) {
  if (Line* l = at(line)) l->list.push_back(text ? text : "");
}

int MemoryCells::ListCount(int line) {
  Line* l = at(line);
  return l ? static_cast<int>(l->list.size()) : 0;
}

void MemoryCells::SetToolTip(int line, const char* text) {
  if (Line* l = at(line)) l->tool_tip = text ? text : "";
}

void MemoryCells::SetEditMode(int line, int mode) {
  if (Line* l = at(line)) l->edit_mode = mode;
}

int MemoryCells::EditMode(int line) {
  Line* l = at(line);
  return l ? l->edit_mode : 0;
}

void MemoryCells::SetTextColour(int line, int cell, uint32_t colour) {
  if (Line* l = at(line)) (cell == kTitleCell ? l->title_colour : l->value_colour) = colour;
}

void MemoryCells::SetSubCell(int line, int flag) {
  if (Line* l = at(line)) l->sub_cell = flag;
}

// ---- Helpers ----------------------------------------------------------------

std::string CutAtCharacter(const std::string& text, size_t max_bytes) {
  // Steps over a lead byte and its trail byte together, so a pair never straddles the cut.
  // Example: max_bytes 3 with two single bytes then a pair: i goes 0→1→2, then 2+2 > 3 stops,
  // giving 2 bytes. A lead byte that is the text's last byte counts as one.
  if (text.size() <= max_bytes) return text;
  size_t i = 0;
  while (i < max_bytes) {
    const size_t step = kr_is_lead_byte(text[i]) && i + 1 < text.size() ? 2 : 1;
    if (i + step > max_bytes) break;
    i += step;
  }
  return text.substr(0, i);
}

namespace {

bool empty(const char* text) { return bxrIsStrNull(text) != 0; }

// The variable's current answer; an empty one is none.
const char* current_answer(int var) {
  // Callers treat null as no answer, so a blank current answer falls back to the value.
  const char* answer = bxr_GetCurrentQData(var);
  return empty(answer) ? nullptr : answer;
}

// A number in a format made by bxrSetUnitWidth ("%0.<n>f"), cut to the shown
// value's buffer.
std::string format_number(const std::string& format, double v) {
  // The result is bounded by the kShownSize buffer. The type string "f" stands for the one double
  // argument.
  char out[kShownSize] = {};
  kr_safe_format(out, sizeof out, format.c_str(), "f", v);
  return out;
}

std::string unit_format(const char* unit) {
  char format[32] = {};
  bxrSetUnitWidth(format, unit);
  return format;
}

// The answer chosen while a list is made; stored once the list is complete.
struct Settle {
  // Each choose overwrites, so when several entries match, the last one listed is kept.
  std::optional<std::string> answer;
  void choose(const std::string& text) { answer = text; }
};

void store_answer(int var, const Settle& settle, const BuildOptions& options,
                  std::optional<std::string>* shown_answer) {
  // With nothing chosen, neither the core nor the shown answer changes. Under kShowOnly the choice
  // is shown but not written.
  if (!settle.answer) return;
  if (options.answers == Answers::kStore) bxr_SetCurrentQData(var, settle.answer->c_str());
  *shown_answer = settle.answer;
}

struct Limits {
  double min = 0, max = 0;
  bool min_exclusive = false, max_exclusive = false;
  bool none = true;  // min and max both 0
};

Limits read_limits(int var) {
  Limits l;
  bxr_GetQuestionDataMinLimit(var, &l.min);
  bxr_GetQuestionDataMaxLimit(var, &l.max);
  l.min_exclusive = bxr_GetQuestionDataMinVarCompOperatorStatus(var) == 1;
  l.max_exclusive = bxr_GetQuestionDataMaxVarCompOperatorStatus(var) == 1;
  // No limits means both limits compare equal to 0 under bxrCompLen. Fill_entries then lists every
  // entry.
  l.none = bxrCompLen(l.min, 0.0) == 0 && bxrCompLen(l.max, 0.0) == 0;
  return l;
}

// Stepped values from the minimum to the maximum.
void fill_stepped(GridCells& cells, int var, int line, double e, const Limits& lim,
                  std::string* format, const BuildOptions& options, Settle* settle) {
  const char* step_text = bxr_GetVarQUnitDataStr(var);
  const double h = bxratof(step_text);
  // A negative step lists nothing and leaves the format untouched.
  if (h < 0) return;
  // When the variable has its own unit format, the exclusive-minimum entry is offset by that
  // format text read as a number. Otherwise it is offset by the step.
  const double u = format->empty() ? h : bxratof(bxr_GetVarUnitFormat(var));
  // After a parts row change (answer_flag), a current value outside [min, max] makes the first
  // listed entry the answer. Without limits, mode bit 1 cancels this.
  bool take_first = options.answer_flag && (bxrCompLen(e, lim.min) < 0 || bxrCompLen(e, lim.max) > 0);
  if (lim.none && (bxr_GetVarMode(var) & 1)) take_first = false;
  // Written through the pointer, so FillNumericCell formats its shown value with the step's format
  // too.
  if (format->empty()) *format = unit_format(step_text);
  int entries = 0;
  auto add = [&](double v) {
    const std::string text = format_number(*format, v);
    cells.AddListText(line, text.c_str());
    ++entries;
    if (bxrCompLen(v, e) == 0) settle->choose(text);
    if (take_first) {
      settle->choose(text);
      take_first = false;
    }
  };
  // Example: min 0, max 10, step 2.5, both inclusive, gives 0, 2.5, 5, 7.5, 10. With an exclusive
  // maximum, the end is 7.5, so the 10 is left out.
  double start = lim.min;
  if (lim.min_exclusive) {
    add(lim.min + u);
    start = lim.min + h;
  }
  const double end = lim.max_exclusive ? lim.max - h : lim.max;
  // Stops at the first value past the end, or at kMaxSteppedEntries entries counting the
  // exclusive-minimum one.
  for (int k = 0; entries < kMaxSteppedEntries; ++k) {
    const double v = start + k * h;
    if (bxrCompLen(v, end) > 0) break;
    add(v);
  }
}

// The question entries that lie within the limits.
void fill_entries(GridCells& cells, int var, int line, double e, const Limits& lim,
                  const std::string& format, Settle* settle) {
  auto in_range = [&](double x) {
    return bxrGetAddQuestionDataStatus(lim.min, lim.max, x, lim.min_exclusive ? 1 : 0,
                                       lim.max_exclusive ? 1 : 0) != 0;
  };
  // Unlike fill_stepped, this does not depend on answer_flag. Any current value outside the limits
  // takes the first listed entry, unless there are no limits and mode bit 1 is set.
  bool take_first = !in_range(e) && !(lim.none && (bxr_GetVarMode(var) & 1));
  const int count = bxr_GetQuestionDataCount(var);
  for (int i = 0; i < count; ++i) {
    const char* entry = bxr_GetQuestionDataValue(var, i);
    if (!entry) continue;
    const double x = bxratof(entry);
    if (!in_range(x) && !lim.none) continue;
    // Without a format, each entry keeps its own text.
    const std::string text = format.empty() ? std::string(entry) : format_number(format, x);
    cells.AddListText(line, text.c_str());
    // Compares with exact equality, where the other lists use bxrCompLen.
    if (x == e || take_first) {
      settle->choose(text);
      take_first = false;
    }
  }
}

void fill_custom_numbers(GridCells& cells, int var, int line, double e, int count,
                         const std::string& format, Settle* settle) {
  // Custom choices belong to the parts row that bxr_CurrentPartsIndex(1, 0) reports. Only a
  // matching choice is settled; none is taken as the first.
  const int row = bxr_CurrentPartsIndex(1, 0);
  for (int i = 0; i < count; ++i) {
    const char* choice = bxr_GetCustomQuestionDataValue(var, row, i);
    if (!choice) continue;
    const double x = bxratof(choice);
    const std::string text = format.empty() ? std::string(choice) : format_number(format, x);
    cells.AddListText(line, text.c_str());
    if (bxrCompLen(x, e) == 0) settle->choose(text);
  }
}

}  // namespace

// ---- Lines ------------------------------------------------------------------

bool IsWholePartReference(int var) {
  // Whole-part reference: refer status set and no referred variable (ID -1).
  return bxr_GetVarReferStatus(var) != 0 && bxr_GetVarReferVarID(var) == -1;
}

bool HasReferPartsVar() {
  const int count = bxr_GetVarCount();
  for (int i = 0; i < count; ++i)
    if (bxr_VarIsVisible(i) && IsWholePartReference(i)) return true;
  return false;
}

std::string ValueToolTip(int var, const char* shown, const ToolTipFormats& tips) {
  const char* value = bxr_GetCurrentDataValue(var);
  if (!value) return std::string();
  if (!shown) shown = value;
  const char* d = bxr_GetQuestionDataDescriptionOfCurData(var);
  const char* m = bxr_GetQuestionDataPartsModelTitleOfCurData(var);
  // The model title is shown only when it is non-blank and differs from the value text.
  const bool model = !empty(m) && std::strcmp(m, value) != 0;
  const bool description = !empty(d);
  // Picks one of four layouts. The two with a model title use the resource formats in `tips`.
  char out[kCellTextSize] = {};
  if (model && description)
    kr_safe_format(out, sizeof out, tips.model_and_description.c_str(), "sss", shown, m, d);
  else if (description)
    kr_safe_format(out, sizeof out, "%s\n%s", "ss", shown, d);
  else if (model)
    kr_safe_format(out, sizeof out, tips.model.c_str(), "ss", shown, m);
  else
    kr_safe_format(out, sizeof out, "%s", "s", shown);
  return out;
}

int SetValueToolTip(GridCells& cells, int var, int line, const char* shown,
                    const ToolTipFormats& tips) {
  // Without a current value text, the line's tool tip is left as it was.
  if (!bxr_GetCurrentDataValue(var)) return 0;
  cells.SetToolTip(line, ValueToolTip(var, shown, tips).c_str());
  return 1;
}

int FillChoiceCell(GridCells& cells, int var, int line, const BuildOptions& options) {
  (void)options;
  const char* value = bxr_GetCurrentDataValue(var);
  const char* answer = nullptr;
  // Only a variable with no calc function gets a list and an answer. A computed one shows its
  // value.
  if (IsBlankText(bxr_GetVarCalcFunc(var))) {
    const int row = bxr_CurrentPartsIndex(1, 0);
    const int custom = bxr_GetCustomQuestionDataCount(var, row);
    // The row's custom choices replace the question entries entirely. Null entries are skipped.
    if (custom > 0) {
      for (int i = 0; i < custom; ++i) {
        const char* choice = bxr_GetCustomQuestionDataValue(var, row, i);
        if (choice) cells.AddListText(line, choice);
      }
    } else {
      const int count = bxr_GetQuestionDataCount(var);
      for (int i = 0; i < count; ++i) {
        const char* entry = bxr_GetQuestionDataValue(var, i);
        if (entry) cells.AddListText(line, entry);
      }
    }
    answer = current_answer(var);
  }
  cells.SetText(line, kValueCell, answer ? answer : value ? value : "");
  // BuildLines sets or clears edit-mode bit 2 from this count.
  return cells.ListCount(line);
}

int FillNumericCell(GridCells& cells, int var, int line, const BuildOptions& options) {
  const char* answer_now = current_answer(var);
  const char* value = bxr_GetCurrentDataValue(var);
  const double e = bxratof(answer_now ? answer_now : value);
  std::string format;
  if (!IsBlankText(bxr_GetVarUnitFormat(var))) format = unit_format(bxr_GetVarUnitFormat(var));
  const bool computed = !IsBlankText(bxr_GetVarCalcFunc(var));

  std::optional<std::string> answer;
  if (answer_now) answer = std::string(answer_now);
  if (!computed) {
    Settle settle;
    const int custom = bxr_GetCustomQuestionDataCount(var, bxr_CurrentPartsIndex(1, 0));
    // List source precedence: the row's custom choices, then stepped values when the step mode is
    // nonzero, then question entries when there are any.
    if (custom > 0) {
      fill_custom_numbers(cells, var, line, e, custom, format, &settle);
    } else {
      const Limits lim = read_limits(var);
      if (bxr_GetVarQUnitDataMode(var) != 0)
        fill_stepped(cells, var, line, e, lim, &format, options, &settle);
      else if (bxr_GetQuestionDataCount(var) > 0)
        fill_entries(cells, var, line, e, lim, format, &settle);
    }
    store_answer(var, settle, options, &answer);
    // After storing, the answer is read back from the core, so the cell shows what the core holds.
    // An empty stored answer clears it.
    if (options.answers == Answers::kStore && settle.answer) {
      const char* stored = current_answer(var);
      answer = stored ? std::optional<std::string>(stored) : std::nullopt;
    }
    // Read again after the answer may have been stored.
    value = bxr_GetCurrentDataValue(var);
  }

  // A computed variable shows its value; others their answer, else their
  // value; "0" with neither.
  std::string shown = "0";
  if (!computed && answer)
    shown = *answer;
  else if (!empty(value))
    shown = value;
  // A numeric shown text is reformatted. Without a unit format, the format is derived from the
  // shown text itself.
  if (bxrIsNum(shown.c_str())) {
    if (format.empty()) format = unit_format(shown.c_str());
    shown = format_number(format, bxratof(shown.c_str()));
  }
  shown = CutAtCharacter(shown, kShownSize - 1);
  cells.SetText(line, kValueCell, shown.c_str());
  // The tool tip carries the formatted, cut text rather than the raw value.
  SetValueToolTip(cells, var, line, shown.c_str(), options.tips);
  return cells.ListCount(line);
}

int BuildLines(GridCells& cells, const BuildOptions& options) {
  // The show indexes are reset even when the early return below builds nothing.
  bxr_ReSetOpShowIndex();
  const int count = bxr_GetVarCount();
  const int visible = bxr_GetVisibleVarCount();
  if (count <= 0 || visible <= 0) return 0;
  cells.Reset(visible);
  int line = 0;
  // Lines are bounded by the visible count. bxr_SetOpShowIndex maps the variable to its line for
  // VarIDValueText.
  for (int var = 0; var < count && line < visible; ++var) {
    if (!bxr_VarIsVisible(var)) continue;
    cells.SetText(line, kTitleCell, bxr_GetVarTitle(var));
    bxr_SetOpShowIndex(var, line);
    cells.SetSubCell(line, IsWholePartReference(var) ? 1 : 0);
    const int type = bxr_GetVarType(var);
    int listed = 0;
    // Types 1 and 2 are choices and 0 is numeric. Any other type gets only a tool tip and keeps
    // the core's mode.
    if (type == 1 || type == 2) {
      listed = FillChoiceCell(cells, var, line, options);
      SetValueToolTip(cells, var, line, nullptr, options.tips);
    } else if (type == 0) {
      listed = FillNumericCell(cells, var, line, options);
    } else {
      SetValueToolTip(cells, var, line, nullptr, options.tips);
    }
    int mode = bxr_GetVarMode(var);
    // Example: mode 1 with three list texts becomes 3; mode 3 with none becomes 1.
    if (type >= 0 && type <= 2) mode = listed > 0 ? (mode | 2) : (mode & ~2);
    cells.SetEditMode(line, mode);
    // Only modes 1 to 3 get the editable colour. Mode 0 and modes of 4 or more keep the default.
    if (mode >= 1 && mode <= 3) {
      cells.SetTextColour(line, kTitleCell, kEditableColour);
      cells.SetTextColour(line, kValueCell, kEditableColour);
    }
    ++line;
  }
  return 1;
}

// ---- Reading the lines back -------------------------------------------------

int OptionDataText(GridCells& cells, char* buf, int size, const char* separator,
                   int editable_only) {
  if (!buf || size <= 0 || !separator) return 0;
  // The buffer is zeroed first, so the text needs no explicit terminator.
  std::memset(buf, 0, static_cast<size_t>(size));
  const int lines = bxr_GetVisibleVarCount();
  if (lines <= 0) return 0;
  std::string text;
  for (int line = 0; line < lines; ++line) {
    if (editable_only && cells.EditMode(line) == 0) continue;
    const std::string title = cells.Text(line, kTitleCell);
    if (IsBlankText(title.c_str())) continue;
    const std::string entry = title + "=" + cells.Text(line, kValueCell) + separator;
    // The strict < leaves room for the zero, and a later, shorter entry may still fit. Example:
    // size 10, 6 bytes written, a 4-byte entry: 10 is not < 10, so it is skipped.
    if (text.size() + entry.size() < static_cast<size_t>(size)) text += entry;
  }
  std::memcpy(buf, text.data(), text.size());
  return static_cast<int>(text.size());
}

int VarIDValueText(GridCells& cells, int url_encode, char separator, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const int lines = bxr_GetVisibleVarCount();
  if (lines <= 0) return 0;
  struct Pair {
    int id;
    std::string value;
  };
  std::vector<Pair> pairs;
  for (int line = 0; line < lines; ++line) {
    if (cells.EditMode(line) == 0) continue;
    // Lines are mapped back to variables through the show indexes set by BuildLines. An unmapped
    // line is skipped.
    const int var = bxr_GetVarIndexByOpShowIndex(line);
    if (var < 0) continue;
    pairs.push_back({bxr_GetVarID(var), CutAtCharacter(cells.Text(line, kValueCell), kCellTextSize - 1)});
  }
  // Stable, so lines sharing an ID keep their line order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.id < b.id; });
  std::string text;
  for (const Pair& p : pairs) {
    std::string value = p.value;
    if (url_encode) {
      char encoded[kCellTextSize] = {};
      // The raw value is kept when bxrUrlEncode reports no output.
      if (bxrUrlEncode(value.c_str(), encoded, sizeof encoded) > 0) value = encoded;
    }
    // Example: ID 7, value "1.5", separator '&' gives "VAR7=1.5&".
    const std::string field = "VAR" + std::to_string(p.id) + "=" + value + separator;
    if (text.size() + field.size() < static_cast<size_t>(size)) text += field;
  }
  std::memcpy(buf, text.data(), text.size());
  return static_cast<int>(text.size());
}

size_t PartsInfoCapacity(int visible_vars) {
  // Example: 5 visible variables give 8 × 1024 = 8192 bytes; a negative count gives 3 × 1024.
  return (static_cast<size_t>(std::max(visible_vars, 0)) + 3) * kCellTextSize;
}

std::string PartsInfoText(GridCells& cells, const PartsInfoSource& source, size_t capacity) {
  std::string text;
  auto append = [&](const std::string& line) {
    if (text.size() + line.size() < capacity) text += line;
  };
  // With a model name, the header is three lines (maker, path, model). Otherwise it is one path
  // line. Each grid line follows as title, tab, value, CRLF.
  if (!source.model_name.empty()) {
    append(source.maker_label + "\t" + source.maker_name + "\r\n");
    append(source.path_below_maker + "\r\n");
    append(source.model_label + "\t" + source.model_name + "\r\n");
  } else {
    append(source.path_to_maker + "\r\n");
  }
  const int lines = bxr_GetVisibleVarCount();
  for (int line = 0; line < lines; ++line)
    append(cells.Text(line, kTitleCell) + "\t" + cells.Text(line, kValueCell) + "\r\n");
  return text;
}

// ---- Layout -----------------------------------------------------------------

ColumnWidths LayoutColumns(int width) {
  const int w = std::abs(width);
  // Integer division of |width|. Example: 220 gives 120 and 100; 100 gives 54 and 45.
  return {w * 12 / 22, w * 10 / 22};
}

WindowLayout LayoutWindow(int w, int h, bool buttons) {
  WindowLayout l;
  // The buttons take a 20-pixel row at the top: boxes at x 0, 60 and 130, widths 60, 70 and 60.
  // The grid sits below it with h - 20.
  if (buttons) {
    l.grid = {0, 20, std::abs(w), std::abs(h - 20)};
    l.open = {0, 0, 60, 20};
    l.emphasis = {60, 0, 70, 20};
    l.back = {130, 0, 60, 20};
  } else {
    l.grid = {0, 0, std::abs(w), std::abs(h)};
  }
  return l;
}

}  // namespace krvargrid
