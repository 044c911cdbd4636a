// The spreadsheet application of the native tests: every call of the parts
// report lands in the stand-in spreadsheet's workbook model (texts turned
// from code page 932 into UTF-8), so cells, formulas with the values they
// show, frame lines and page breaks can be compared as a dump. A failure can
// be set up for one member.
#pragma once

#include <iconv.h>

#include <string>
#include <vector>

#include "sheet_app.h"
#include "sheet_book.h"
#include "tool_run.h"

namespace tooltest {

// Converts in a single iconv call. If the converter cannot be opened or any input fails to
// convert, the input is returned unchanged.
inline std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  // Four bytes of output per input byte, plus 16 bytes of slack.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* o = out.data();
  size_t out_left = out.size();
  const size_t rc = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return text;
  // Shrinks the output to the bytes iconv actually wrote.
  out.resize(out.size() - out_left);
  return out;
}
// Texts from the tool are CP932; the workbook model stores them as UTF-8.
inline std::string Utf8(const std::string& cp932) { return Convert(cp932, "UTF-8", "CP932"); }
// Texts read back from the model are turned into CP932 before they go to the tool.
inline std::string Cp932(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }

// One entry per SaveAs call. The dump is taken at save time, so later edits to the book do not
// change it.
struct SavedBook {
  std::string path;  // UTF-8
  int format = 0;
  std::string dump;
};

// Sheet numbers run across all books: sheets_ maps each number to its (book, index) pair, and
// first_ holds each book's first sheet number. Every member except Quit goes through Call, so the
// member named by fail_member throws StepError after it is logged.
class RecordingSheets : public krtool::SheetApp {
 public:
  // Everything a run left behind, for the test to look at.
  struct Record {
    std::vector<xlsbook::BookData> books;
    std::vector<SavedBook> saved;
    bool quit = false;
    std::vector<std::string> calls;  // member names in call order
  };

  RecordingSheets(Record* record, std::string fail_member)
      : r_(record), fail_(std::move(fail_member)) {}

  // For example, the first AddBook gives book 0 and sheet 0. AddSheet(0) then gives sheet 1, named
  // "Sheet2". A second AddBook gives book 1, whose first sheet is number 2.
  int AddBook() override {
    Call("AddBook");
    xlsbook::BookData book;
    book.sheets.push_back({});
    book.sheets.back().name = "Sheet1";
    r_->books.push_back(book);
    const int id = static_cast<int>(r_->books.size()) - 1;
    sheets_.push_back({id, 0});
    first_.push_back(static_cast<int>(sheets_.size()) - 1);
    return id;
  }
  // at throws for a book number that AddBook never returned.
  int FirstSheet(int book) override { return first_.at(static_cast<size_t>(book)); }
  int AddSheet(int book) override {
    Call("AddSheet");
    auto& sheets = r_->books.at(static_cast<size_t>(book)).sheets;
    sheets.push_back({});
    // The name follows the book's own sheet count, so the second sheet is "Sheet2".
    sheets.back().name = "Sheet" + std::to_string(sheets.size());
    sheets_.push_back({book, static_cast<int>(sheets.size()) - 1});
    return static_cast<int>(sheets_.size()) - 1;
  }
  void SetBookTitle(int book, const std::string& title) override {
    Call("SetBookTitle");
    r_->books.at(static_cast<size_t>(book)).title = Utf8(title);
  }
  void SetSheetName(int sheet, const std::string& name) override {
    Call("SetSheetName");
    // The spreadsheet refuses what a sheet name may not be.
    if (name.empty() || name.size() > 62 || name.find_first_of(":\\/?*[]") != std::string::npos)
      throw krtool::StepError{"sheet name refused"};
    Sheet(sheet).name = Utf8(name);
  }
  void SetCell(int sheet, const std::string& cell, const std::string& value) override {
    Call("SetCell");
    const xlsbook::Range r = Parse(cell);
    // Only the top-left cell of the parsed address is set.
    Sheet(sheet).cells[{r.row1, r.col1}] = Utf8(value);
  }
  std::string CellText(int sheet, const std::string& cell) override {
    Call("CellText");
    const xlsbook::Range r = Parse(cell);
    const auto [book, index] = sheets_.at(static_cast<size_t>(sheet));
    // xlsbook::CellText takes the column before the row.
    return Cp932(xlsbook::CellText(r_->books.at(static_cast<size_t>(book)),
                                   static_cast<size_t>(index), r.col1, r.row1));
  }
  void SetBorder(int sheet, const std::string& range, int edge, int weight) override {
    Call("SetBorder");
    Sheet(sheet).SetBorder(Parse(range), edge, weight);
  }
  void SetFill(int sheet, const std::string& range, int colour) override {
    Call("SetFill");
    Sheet(sheet).SetFill(Parse(range), colour);
  }
  void Merge(int sheet, const std::string& range) override {
    Call("Merge");
    const xlsbook::Range r = Parse(range);
    Sheet(sheet).merges.insert({r.row1, r.col1, r.row2, r.col2});
  }
  void SetAlign(int sheet, const std::string& range, int align) override {
    Call("SetAlign");
    Sheet(sheet).SetAlign(Parse(range), align);
  }
  void SetColumn(int sheet, const std::string& column, double width, int align) override {
    Call("SetColumn");
    char w[32];
    std::snprintf(w, sizeof w, "%g", width);
    // The width is kept as text formatted with %g, so 12.5 is stored as "12.5".
    Sheet(sheet).columns[Parse(column).col1] = {w, align};
  }
  void SetPage(int sheet, const krtool::PageLayout& page) override {
    Call("SetPage");
    auto& p = Sheet(sheet).page;
    p["Orientation"] = std::to_string(page.orientation);
    auto margin = [&](const char* name, double cm) {
      // A negative margin leaves that entry unset. Centimetres become points: 2.54 cm is 72, and 1
      // cm is about 28.3465.
      if (cm < 0) return;
      char t[32];
      std::snprintf(t, sizeof t, "%g", cm * 72 / 2.54);
      p[name] = t;
    };
    margin("LeftMargin", page.left_cm);
    margin("RightMargin", page.right_cm);
    margin("TopMargin", page.top_cm);
    margin("BottomMargin", page.bottom_cm);
    p["CenterHeader"] = Utf8(page.header);
    p["CenterFooter"] = Utf8(page.footer);
  }
  void PageBreakBefore(int sheet, int row) override {
    Call("PageBreakBefore");
    Sheet(sheet).breaks.insert(row);
  }
  void SaveAs(int book, const std::string& path, int format) override {
    Call("SaveAs");
    // The saved path is converted to UTF-8 like every other text.
    r_->saved.push_back({Utf8(path), format, xlsbook::Dump(r_->books.at(static_cast<size_t>(book)))});
  }
  // Quit does not go through Call, so it can never be made to fail, though it is still recorded in
  // calls.
  void Quit() override {
    r_->calls.push_back("Quit");
    r_->quit = true;
  }

 private:
  void Call(const char* member) {
    r_->calls.push_back(member);
    // The member is logged before it throws, so a failed call still shows in calls.
    if (fail_ == member) throw krtool::StepError{std::string(member) + " failed"};
  }
  static xlsbook::Range Parse(const std::string& text) {
    xlsbook::Range r;
    // An address that xlsbook cannot parse throws StepError naming the text.
    if (!xlsbook::ParseRange(text, &r)) throw krtool::StepError{"bad address " + text};
    return r;
  }
  xlsbook::SheetData& Sheet(int sheet) {
    const auto [book, index] = sheets_.at(static_cast<size_t>(sheet));
    return r_->books.at(static_cast<size_t>(book)).sheets.at(static_cast<size_t>(index));
  }

  Record* r_;
  std::string fail_;
  std::vector<std::pair<int, int>> sheets_;  // sheet number: (book, index)
  std::vector<int> first_;
};

}  // namespace tooltest
