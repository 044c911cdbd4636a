// Rules of the drawing program editor that need no window.
#include "prg_rules.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "kr_port.h"
#include "kr_safe_format.h"
#include "bxrbase/expr.h"
#include "bxrbase/data_records.h"
#include "bxrbase/program_records.h"

namespace kredit {

// Parses like strtol in base 10: leading blanks and a sign are accepted and parsing stops at the
// first non-digit, so " 12abc" gives 12 and "abc" gives 0. Values beyond int are clamped rather
// than wrapped.
int LeadingInt(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// A nonzero colour is always kept and only 0 is replaced, by type. For example, a line command
// with colour 0 is written with 10, while a type not listed keeps its 0.
int PrgDefaultColor(int type, int colour) {
  if (colour != 0) return colour;
  switch (type) {
    case BXR_PRG_LINE:
    case BXR_PRG_POINT:
    case BXR_PRG_CIRCLE:
    case BXR_PRG_ARC:
    case BXR_PRG_TEXT:
    case BXR_PRG_RECT_CHAMFER:
    case BXR_PRG_RECT_ROUND:
    case BXR_PRG_ELLIPSE:
    case BXR_PRG_ELLARC:
      return 10;
    case BXR_PRG_SETCMD:
      return -1;
    case BXR_PRG_MESSAGE:
      return 9;
    default:
      return colour;
  }
}

namespace {

// The stored form of an expression cell; its conversion result is ORed in.
std::string stored(const std::string& text, const bxrdata* data, int* result) {
  // Zero-filled so the result is terminated even if the conversion writes nothing; the returned
  // string stops at the first NUL. The conversion result is ORed in even though the text is still
  // returned and written.
  std::vector<char> buf(BXR_CALC_STR_MAX, 0);
  *result |= bxrCalcStrChange(text.c_str(), buf.data(), const_cast<bxrdata*>(data));
  return buf.data();
}

}  // namespace

int PrgGridLineText(const PrgCells& cells, int line, const char* sep, const bxrdata* data,
                    const PrgExtColor& ext_color, std::string* out) {
  if (!out) return BXR_CALC_ERR_MEMORY;
  out->clear();
  // Every refusal leaves out empty. A valid line always produces thirteen fields: number, type,
  // ten field cells and the "//" comment.
  if (!data || !data->loaded || line < 0 || line >= cells.Lines()) return BXR_CALC_ERR_SYNTAX;
  const std::string s = sep ? sep : ",";
  const int type = LeadingInt(cells.Text(line, 0));
  const auto field = [&](const std::string& value) { *out += s + value; };
  *out = std::to_string(line + 1) + s + std::to_string(type);
  int result = 0;
  if (type == BXR_PRG_MESSAGE || type == BXR_PRG_SHOWVAR) {
    // Texts: the message format and variable names stay as typed.
    field(cells.Text(line, 1));
    if (type == BXR_PRG_MESSAGE) {
      const int colour = LeadingInt(cells.Text(line, 2));
      // A message with colour 0 gets 9, the same default PrgDefaultColor gives.
      field(std::to_string(colour == 0 ? 9 : colour));
    } else {
      field(cells.Text(line, 2));
    }
    for (int cell = 3; cell <= 10; ++cell) field(cells.Text(line, cell));
  } else {
    // Cell 1 is normalised to its leading integer, so " 3x" is written as "3".
    field(std::to_string(LeadingInt(cells.Text(line, 1))));
    int colour = PrgDefaultColor(type, LeadingInt(cells.Text(line, 2)));
    // The extension hook sees the colour after the default has been applied, and only for types
    // above BXR_PRG_SHOWVAR or negative.
    if ((type > BXR_PRG_SHOWVAR || type < 0) && ext_color) ext_color(line, &colour);
    field(std::to_string(colour));
    field(stored(cells.Text(line, 3), data, &result));
    // The goto cell is copied as typed; it is not converted to stored form.
    field(cells.Text(line, kPrgGotoCell));
    for (int cell = 5; cell <= 10; ++cell) field(stored(cells.Text(line, cell), data, &result));
  }
  *out += s + "//" + cells.Text(line, kPrgCommentCell);
  return result;
}

void PrgRenumber(PrgCells& cells, int delta, int changed) {
  const int n = cells.Lines();
  for (int i = 0; i < n; ++i) {
    // Target d in the cell becomes d + delta when changed < d. Range cells shift whenever that
    // holds; other targets shift only when also d > 0 and i + 1 < d + delta. Example: delta +1,
    // changed 4, line i = 1 with goto 6: 4 < 6 and 2 < 7, so it becomes 7. A goto 3 stays.
    const auto shift = [&](int cell, bool range) {
      const int d = LeadingInt(cells.Text(i, cell));
      if (changed < d && (range || (d > 0 && i + 1 < d + delta)))
        cells.SetText(i, cell, std::to_string(d + delta));
    };
    const int type = LeadingInt(cells.Text(i, 0));
    if (type == BXR_PRG_CONDITION) {
      shift(1, false);
      shift(2, false);
      // Conditions jump through cells 1 and 2, so their goto cell is cleared rather than shifted.
      cells.SetText(i, kPrgGotoCell, "");
      continue;
    }
    shift(kPrgGotoCell, false);
    if (type == BXR_PRG_COPY || type == BXR_PRG_LOOP) {
      shift(8, true);
      shift(9, true);
    }
  }
}

namespace {

bool repeats(int type) { return type == BXR_PRG_COPY || type == BXR_PRG_LOOP; }

bool draws(int type) {
  return (type >= BXR_PRG_LINE && type <= BXR_PRG_RECT_ROUND) || type == BXR_PRG_SETCMD ||
         type == BXR_PRG_ELLIPSE || type == BXR_PRG_ELLARC;
}

}  // namespace

// Checks run in order: equal types, then an extended new type decided only by ext_keeps, then
// copy/loop only from copy/loop, then drawing types only from drawing types. Every other change
// loses the cells.
bool PrgTypeChangeKeeps(int new_type, int old_type, bool ext_keeps) {
  if (new_type == old_type) return true;
  if (new_type > BXR_PRG_SHOWVAR) return ext_keeps;
  if (repeats(new_type)) return repeats(old_type);
  if (draws(new_type)) return draws(old_type);
  return false;
}

// With no jump the next line is k + 2, the 1-based number of the line after k.
int PrgNextStepLine(int goto_line, int k) { return goto_line > 0 ? goto_line : k + 2; }

PrgStep PrgStepFrom(int goto_line, int k, int n) {
  const int next = PrgNextStepLine(goto_line, k);
  PrgStep step;
  // Example with n = 5: k = 1 and no jump gives next 3, so runLines 3 and current 2. k = 4 gives
  // next 6, which is past the end, so runLines is 1 and current is 0.
  step.runLines = next > n ? 1 : next;
  step.current = (next < 1 || next > n) ? 0 : next - 1;
  return step;
}

// Example: 800 x 600 with the toolbar bottom at 30 gives t 35, h 565 and side 650, so list {650,
// 35, 150, 282}, view {0, 35, 650, 282} and grid {0, 317, 800, 282}. abs keeps sizes non-negative
// when the area is shorter than the toolbar or narrower than 150.
PrgLayout PrgEditLayout(int width, int height, int toolbar_bottom) {
  const int t = toolbar_bottom + 5;
  const int h = std::abs(height - t);
  const int side = std::abs(width - 150);
  PrgLayout l;
  l.list = {side, t, 150, h / 2};
  l.view = {0, t, side, h / 2};
  l.grid = {0, (height + t) / 2, width, h / 2};
  return l;
}

std::string PrgMessageText(const char* format, const char* const values[4]) {
  char buf[BXR_PRG_TEXT_SIZE] = {};
  const char* v[4];
  // A missing value, or a missing values array, becomes empty text, so the formatter always gets
  // four strings.
  for (int i = 0; i < 4; ++i) v[i] = values && values[i] ? values[i] : "";
  kr_safe_format(buf, sizeof buf, format ? format : "", "ssss", v[0], v[1], v[2], v[3]);
  return buf;
}

std::string VarListItem(const char* name, const char* value) {
  std::string item = std::string(name ? name : "") + "=" + (value ? value : "");
  constexpr size_t kMax = 1023;
  if (item.size() <= kMax) return item;
  size_t end = 0;
  // Advances by whole characters, taking a lead byte and its trail byte together. It stops before
  // a two-byte character would cross 1023 bytes, so such an item ends at 1022 bytes.
  while (end < kMax) {
    const size_t step = kr_is_lead_byte(item[end]) ? 2 : 1;
    if (end + step > kMax) break;
    end += step;
  }
  item.resize(end);
  return item;
}

std::string ExCmdLibPath(const char* app_folder, const char* name) {
  const auto blank = [](const char* t) {
    for (; t && *t; ++t)
      if (*t != ' ' && *t != '\t') return false;
    return true;
  };
  // blank treats null, empty and only-space-or-tab texts alike, so path.back() below always sees a
  // non-empty folder.
  if (blank(app_folder) || blank(name)) return {};
  std::string path = app_folder;
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  // A path over 255 bytes yields an empty string rather than a cut path.
  return path.size() <= 255 ? path : std::string();
}

}  // namespace kredit
