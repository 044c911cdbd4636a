// Ranges, formula evaluation and the dump of the stand-in's workbooks.
#include "sheet_book.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xlsbook {

namespace {

// Parses one cell reference with an optional '$' before the letters and before the digits; columns
// count in bijective base 26, so "AB" gives 1*26+2 = 28. At most three letters and seven digits
// keep c and r within int. No digits gives row 0, the whole-column form; a written row 0 ("A0"),
// missing letters or any leftover character fails.
bool ParseRef(const std::string& t, int* col, int* row) {
  size_t i = 0;
  if (i < t.size() && t[i] == '$') ++i;
  int c = 0, letters = 0;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) {
    c = c * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
    if (++letters > 3) return false;
    ++i;
  }
  if (i < t.size() && t[i] == '$') ++i;
  int r = 0, digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    r = r * 10 + (t[i] - '0');
    if (++digits > 7) return false;
    ++i;
  }
  if (i != t.size() || letters == 0 || (digits > 0 && r == 0)) return false;
  *col = c;
  *row = r;
  return true;
}

// Escapes newline, carriage return, quote and backslash, so every dumped item stays on one line
// and its closing quote is unambiguous.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

std::string Number(double v) {
  // Values within 1e-9 of a whole number print as that integer (2.9999999999 gives "3"); others
  // use %g, six significant digits.
  if (std::fabs(v - std::round(v)) < 1e-9) {
    char t[32];
    std::snprintf(t, sizeof t, "%lld", static_cast<long long>(std::llround(v)));
    return t;
  }
  char t[32];
  std::snprintf(t, sizeof t, "%g", v);
  return t;
}

// Formula evaluation over the workbook.
class Eval {
 public:
  // depth is how many formulas deep this evaluation sits; it is passed on to every referenced
  // cell.
  Eval(const BookData& book, size_t sheet, int depth) : book_(book), sheet_(sheet), depth_(depth) {}

  // The whole text must be one expression yielding exactly one value: trailing characters fail,
  // and so does a bare multi-cell range such as "=A1:A2", which yields two values.
  bool Run(const std::string& formula, double* out) {
    text_ = formula;
    at_ = 1;  // after "="
    std::vector<double> values;
    if (!Expr(&values) || at_ != text_.size() || values.size() != 1) return false;
    *out = values[0];
    return true;
  }

 private:
  // One expression; a range gives all its cells' values.
  bool Expr(std::vector<double>* values) {
    // A quoted prefix such as 'Sheet 2'!B3 switches the sheet for this expression only; a doubled
    // quote inside the name stands for one quote.
    size_t sheet = sheet_;
    if (at_ < text_.size() && text_[at_] == '\'') {
      std::string name;
      ++at_;
      for (;;) {
        if (at_ >= text_.size()) return false;
        if (text_[at_] == '\'') {
          if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
            name += '\'';
            at_ += 2;
            continue;
          }
          ++at_;
          break;
        }
        name += text_[at_++];
      }
      if (at_ >= text_.size() || text_[at_] != '!') return false;
      ++at_;
      // The sheet count marks "not found"; when names repeat, the last matching sheet wins.
      sheet = book_.sheets.size();
      for (size_t i = 0; i < book_.sheets.size(); ++i)
        if (book_.sheets[i].name == name) sheet = i;
      if (sheet == book_.sheets.size()) return false;
    }
    size_t start = at_;
    // The word takes letters, digits, '$' and ':', so it is either a function name or a whole
    // range like $A$1:B3; operators and spaces are not parsed and make the formula fail.
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '$' || text_[at_] == ':'))
      ++at_;
    const std::string word = text_.substr(start, at_ - start);
    // Each argument appends all its values to args, so SUM(A1:A3,B1) adds four cells.
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      std::vector<double> args;
      for (;;) {
        if (!Expr(&args)) return false;
        if (at_ < text_.size() && text_[at_] == ',') {
          ++at_;
          continue;
        }
        if (at_ < text_.size() && text_[at_] == ')') {
          ++at_;
          break;
        }
        return false;
      }
      double v = 0;
      if (word == "SUM") {
        for (double a : args) v += a;
      } else if (word == "MAX") {
        // MAX starts from the first value, so all-negative arguments give the largest of them
        // rather than 0.
        for (size_t i = 0; i < args.size(); ++i) v = i == 0 || args[i] > v ? args[i] : v;
      } else {
        // Any name other than SUM and MAX fails the formula, which CellTextAt then shows as
        // "#REF!".
        return false;
      }
      values->push_back(v);
      return true;
    }
    Range r;
    // Whole-column ranges are refused here, as they have no end row to iterate to.
    if (!ParseRange(word, &r) || r.row1 == 0) return false;
    for (int row = r.row1; row <= r.row2; ++row)
      for (int col = r.col1; col <= r.col2; ++col) {
        // Each reference lookup goes one level deeper, so a cell referring to itself stops once
        // the innermost lookup passes depth 64.
        const std::string t = CellTextAt(book_, sheet, col, row, depth_ + 1);
        // Empty cells count as 0, and strtod reads non-numeric text such as "#REF!" as 0 too.
        values->push_back(t.empty() ? 0 : std::strtod(t.c_str(), nullptr));
      }
    return true;
  }

  static std::string CellTextAt(const BookData& book, size_t sheet, int col, int row, int depth);
  friend std::string xlsbook::CellText(const BookData&, size_t, int, int);

  const BookData& book_;
  size_t sheet_;
  int depth_;
  std::string text_;
  size_t at_ = 0;
};

std::string Eval::CellTextAt(const BookData& book, size_t sheet, int col, int row, int depth) {
  // A sheet index past the end, or nesting beyond depth 64, gives "#REF!".
  if (sheet >= book.sheets.size() || depth > 64) return "#REF!";
  const auto& cells = book.sheets[sheet].cells;
  const auto it = cells.find({row, col});
  if (it == cells.end()) return "";
  // Text not starting with '=' is shown exactly as stored, numbers included.
  if (it->second.empty() || it->second[0] != '=') return it->second;
  Eval e(book, sheet, depth);
  double v = 0;
  return e.Run(it->second, &v) ? Number(v) : "#REF!";
}

// Runs of equal values along a row (fills, alignments) as "A3:O3 value".
template <typename Map>
void RowRuns(const Map& m, const char* word, std::vector<std::string>* lines) {
  // The map is ordered by (row, col), so a row's cells arrive in column order; a run grows while
  // the next key is the adjacent column of the same row with the same value. Fills C3, D3, E3 all
  // 6 give "fill C3:E3 6"; a gap or another value starts a new line.
  auto it = m.begin();
  while (it != m.end()) {
    const int row = it->first.first, col1 = it->first.second, value = it->second;
    int col2 = col1;
    auto next = std::next(it);
    while (next != m.end() && next->first.first == row && next->first.second == col2 + 1 &&
           next->second == value) {
      ++col2;
      ++next;
    }
    std::string where = CellName(col1, row);
    if (col2 != col1) where += ":" + CellName(col2, row);
    lines->push_back(std::string(word) + " " + where + " " + std::to_string(value));
    it = next;
  }
}

}  // namespace

// A lone reference becomes a one-cell range; "A1:B" is refused because only one side has row 0.
// Corners are put in order, so "C9:B7" becomes B7:C9.
bool ParseRange(const std::string& text, Range* range) {
  const size_t colon = text.find(':');
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  if (!ParseRef(colon == std::string::npos ? text : text.substr(0, colon), &c1, &r1)) return false;
  if (colon == std::string::npos) {
    c2 = c1;
    r2 = r1;
  } else if (!ParseRef(text.substr(colon + 1), &c2, &r2)) {
    return false;
  }
  if ((r1 == 0) != (r2 == 0)) return false;
  if (c2 < c1) std::swap(c1, c2);
  if (r2 < r1) std::swap(r1, r2);
  *range = {c1, r1, c2, r2};
  return true;
}

// Bijective base 26: 28 gives (27 % 26) = 1, 'B', then col 1 gives 'A', so "AB"; 0 or less gives
// an empty name.
std::string ColumnName(int col) {
  std::string name;
  while (col > 0) {
    name.insert(name.begin(), static_cast<char>('A' + (col - 1) % 26));
    col = (col - 1) / 26;
  }
  return name;
}

std::string CellName(int col, int row) { return ColumnName(col) + std::to_string(row); }

void SheetData::SetBorder(const Range& r, int edge, int weight) {
  // A whole-column range stores no frame lines.
  if (r.row1 == 0) return;
  for (int row = r.row1; row <= r.row2; ++row)
    for (int col = r.col1; col <= r.col2; ++col) {
      // Only cells on the chosen side are stored, each keyed by edge, so inner lines are not
      // recorded and an edge number outside 7 to 10 stores nothing.
      const bool outer = (edge == 7 && col == r.col1) || (edge == 10 && col == r.col2) ||
                         (edge == 8 && row == r.row1) || (edge == 9 && row == r.row2);
      if (outer) borders[{edge, row, col}] = weight;
    }
}

void SheetData::SetFill(const Range& r, int colour) {
  // The condition on r.row1 makes whole-column ranges set nothing.
  for (int row = r.row1; row <= r.row2 && r.row1; ++row)
    for (int col = r.col1; col <= r.col2; ++col) fills[{row, col}] = colour;
}

void SheetData::SetAlign(const Range& r, int align) {
  for (int row = r.row1; row <= r.row2 && r.row1; ++row)
    for (int col = r.col1; col <= r.col2; ++col) aligns[{row, col}] = align;
}

std::string CellText(const BookData& book, size_t sheet, int col, int row) {
  return Eval::CellTextAt(book, sheet, col, row, 0);
}

std::string Dump(const BookData& book) {
  // Sheets go in order and every map and set iterates sorted, so equal workbooks give identical
  // text.
  std::string out = "book " + Quoted(book.title) + "\n";
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    const SheetData& d = book.sheets[s];
    std::vector<std::string> lines;
    out += "sheet " + Quoted(d.name) + "\n";
    for (const auto& [key, value] : d.page) out += "  page " + key + " " + Quoted(value) + "\n";
    for (const auto& [col, v] : d.columns)
      out += "  column " + ColumnName(col) + " width " + v.first + " align " +
             std::to_string(v.second) + "\n";
    for (const auto& [at, text] : d.cells) {
      std::string line = "  cell " + CellName(at.second, at.first) + " " + Quoted(text);
      // Formula cells add the text they show, so a dump records both the formula and its result.
      if (!text.empty() && text[0] == '=')
        line += " = " + Quoted(CellText(book, s, at.second, at.first));
      out += line + "\n";
    }
    for (const auto& m : d.merges)
      out += "  merge " + CellName(std::get<1>(m), std::get<0>(m)) + ":" +
             CellName(std::get<3>(m), std::get<2>(m)) + "\n";
    // Both runs share one list: all fill lines come before all align lines.
    RowRuns(d.fills, "  fill", &lines);
    RowRuns(d.aligns, "  align", &lines);
    for (const std::string& l : lines) out += l + "\n";
    // Frame lines: top and bottom as runs along a row, left and right as
    // runs down a column.
    static const char* const kEdges[] = {"left", "top", "bottom", "right"};
    for (int edge = 7; edge <= 10; ++edge) {
      const bool along_row = edge == 8 || edge == 9;
      // Left and right keys are swapped to (col, row) so the same run joining works down a column:
      // left lines at B3, B4, B5 of weight 2 give "border left B3:B5 2".
      std::map<std::pair<int, int>, int> by;  // (line, position) -> weight
      for (const auto& [k, w] : d.borders) {
        if (std::get<0>(k) != edge) continue;
        const int row = std::get<1>(k), col = std::get<2>(k);
        by[along_row ? std::make_pair(row, col) : std::make_pair(col, row)] = w;
      }
      auto it = by.begin();
      while (it != by.end()) {
        const int line = it->first.first, from = it->first.second, w = it->second;
        int to = from;
        auto next = std::next(it);
        while (next != by.end() && next->first.first == line && next->first.second == to + 1 &&
               next->second == w) {
          ++to;
          ++next;
        }
        const std::string a = along_row ? CellName(from, line) : CellName(line, from);
        const std::string b = along_row ? CellName(to, line) : CellName(line, to);
        // A one-cell run prints a single cell name, not a range.
        out += std::string("  border ") + kEdges[edge - 7] + " " + a + (a == b ? "" : ":" + b) +
               " " + std::to_string(w) + "\n";
        it = next;
      }
    }
    // breaks is a set, so rows print ascending and each once.
    for (int row : d.breaks) out += "  break " + std::to_string(row) + "\n";
  }
  return out;
}

}  // namespace xlsbook
