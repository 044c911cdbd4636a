// Addresses, the data model and the fixture reader of the stand-in spreadsheet.
#include "xls_model.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace xlsstandin {

std::wstring ColumnName(int col) { return Widen(xlsbook::ColumnName(col)); }

// Any character at or above 128 is rejected before narrowing, so only ASCII text reaches
// xlsbook::ParseRange. When parsing fails, *area is left as it was.
bool ParseArea(const std::wstring& text, Area* area) {
  for (wchar_t c : text)
    if (c >= 128) return false;
  xlsbook::Range r;
  if (!xlsbook::ParseRange(Narrow(text), &r)) return false;
  *area = {r.col1, r.row1, r.col2, r.row2};
  return true;
}

std::wstring FormatArea(const Area& a) {
  // A whole-column area (row1 0) prints column letters only. A single column still prints both
  // ends, e.g. column 2 alone gives "$B:$B".
  if (a.row1 == 0) return L"$" + ColumnName(a.col1) + L":$" + ColumnName(a.col2);
  std::wstring first = L"$" + ColumnName(a.col1) + L"$" + std::to_wstring(a.row1);
  // A one-cell area prints one corner only: (2,7,2,7) gives "$B$7". A larger area prints both
  // corners, e.g. "$B$7:$C$9".
  if (a.col1 == a.col2 && a.row1 == a.row2) return first;
  return first + L":$" + ColumnName(a.col2) + L"$" + std::to_wstring(a.row2);
}

Area Sheet::MergeAreaOf(int col, int row) const {
  // The first merge in the list that contains the cell is returned. Overlapping merges are not
  // looked at further.
  for (const Area& m : merges)
    if (m.Contains(col, row)) return m;
  return {col, row, col, row};
}

std::shared_ptr<Workbook> Model::ActiveBook() const {
  // An active_book of -1 (nothing loaded, or all books closed) or any index past the end yields
  // null instead of reading out of range.
  if (active_book < 0 || active_book >= static_cast<int>(books.size())) return nullptr;
  return books[active_book];
}

std::shared_ptr<Sheet> Model::ActiveSheet() const {
  auto book = ActiveBook();
  // Null when there is no active book or when its active_sheet does not index a sheet, e.g. in a
  // workbook with no sheets.
  if (!book || book->active_sheet < 0 ||
      book->active_sheet >= static_cast<int>(book->sheets.size()))
    return nullptr;
  return book->sheets[book->active_sheet];
}

std::shared_ptr<Workbook> Model::AddBook(const std::wstring& full_name) {
  auto book = std::make_shared<Workbook>();
  book->full_name = full_name;
  // Only a backslash separates: "C:\a\b.xlsx" gives the name "b.xlsx". A text without a backslash
  // is used whole as the name.
  const size_t slash = full_name.find_last_of(L'\\');
  book->name = slash == std::wstring::npos ? full_name : full_name.substr(slash + 1);
  books.push_back(book);
  // The book just added becomes active, so after a fixture is loaded, the last "book" line names
  // the active workbook.
  active_book = static_cast<int>(books.size()) - 1;
  return book;
}

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures the UTF-16 length. The second call fills a string of exactly that
  // size.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  // Uses the same two passes as Widen: first measure the UTF-8 size, then convert into a string of
  // that size.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), s.data(), n,
                      nullptr, nullptr);
  return s;
}

xlsbook::BookData BookData(const Workbook& book) {
  xlsbook::BookData data;
  data.title = Narrow(book.title);
  for (const auto& sheet : book.sheets) {
    // Starts from the sheet's layout data, so frame lines, fills, widths and page settings carry
    // over. Only the name and the cells are set here.
    xlsbook::SheetData d = sheet->layout;
    d.name = Narrow(sheet->name);
    for (const auto& [at, value] : sheet->cells) {
      std::string text;
      char number[64];
      switch (value.kind) {
        case CellValue::kText: text = Narrow(value.text); break;
        case CellValue::kEmpty: case CellValue::kError: break;
        default:
          // Every numeric kind, bool included, prints with %g. So 1.5 gives "1.5", true gives "1",
          // and 1234567 gives "1.23457e+06" (six significant digits).
          std::snprintf(number, sizeof number, "%g", value.number);
          text = number;
          break;
      }
      // The model keys cells (col, row); the shared model's map is filled with the pair swapped,
      // as (row, col).
      d.cells[{at.second, at.first}] = text;
    }
    data.sheets.push_back(d);
  }
  return data;
}

bool LoadFixture(const std::wstring& path, Model* model, std::string* error) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) {
    *error = "fixture not readable";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The file is read in binary mode, so a CRLF line end leaves '\r' on the line. It is removed
    // here so it cannot end up in names or texts.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word, arg;
    // word is the command and arg the first token after it. rest is the remainder of the line with
    // one leading space removed, so a text value keeps its inner spaces.
    words >> word >> arg;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    auto fail = [&](const char* why) {
      *error = "fixture line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (word == "version") {
      model->version = Widen(arg);
      continue;
    }
    if (word == "book") {
      // A workbook's full name may contain spaces: arg and rest are joined again with a single
      // space.
      model->AddBook(Widen(arg + (rest.empty() ? "" : " " + rest)));
      continue;
    }
    auto book = model->ActiveBook();
    // Every line other than version and book needs a workbook. Such lines go to the active book,
    // which is the last one added.
    if (!book) return fail("no book");
    if (word == "sheet") {
      auto sheet = std::make_shared<Sheet>();
      sheet->name = Widen(arg);
      book->sheets.push_back(sheet);
      continue;
    }
    if (book->sheets.empty()) return fail("no sheet");
    Sheet& sheet = *book->sheets.back();
    Area area;
    // The address is checked before the word, so an unknown word with a bad address reports "bad
    // address".
    if (!ParseArea(Widen(arg), &area)) return fail("bad address");
    if (word == "merge") {
      sheet.merges.push_back(area);
      continue;
    }
    if (word == "active") {
      sheet.active = area;
      continue;
    }
    CellValue value;
    if (word == "text") {
      value.kind = CellValue::kText;
      value.text = Widen(rest);
    } else if (word == "number" || word == "date" || word == "currency" || word == "integer" ||
               word == "bool") {
      value.kind = word == "number"     ? CellValue::kNumber
                   : word == "date"     ? CellValue::kDate
                   : word == "currency" ? CellValue::kCurrency
                   : word == "integer"  ? CellValue::kInteger
                                        : CellValue::kBool;
      // strtod gives 0 for text it cannot read, without reporting a failure.
      value.number = std::strtod(rest.c_str(), nullptr);
    } else if (word == "error") {
      value.kind = CellValue::kError;
    } else {
      return fail("unknown word");
    }
    // Only the top-left corner of the address takes the value. A repeated address overwrites the
    // earlier value.
    sheet.cells[{area.col1, area.row1}] = value;
  }
  return true;
}

}  // namespace xlsstandin
