/*
 * Drives a spreadsheet application through IDispatch automation behind the SheetApp interface.
 * StartExcelSheets starts an instance and hands its wrapper to ExcelSheets. ExcelSheets keeps a
 * reference to each workbook and worksheet it creates and returns indices into books_ and sheets_,
 * which later calls take as arguments. Every automation call goes through Check, which turns a
 * failed HRESULT into StepError, and objects come through Obj, which also throws when the result
 * is not an object. Quit, also run by the destructor, releases the held pointers before resetting
 * the wrapper.
 */
#include "excel_sheets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "excel_app.h"
#include "tool_run.h"

namespace krtool {

namespace {

using krpartslist::AutoWrap;
using krpartslist::CExcelApp;
using krpartslist::kAutoGet;
using krpartslist::kAutoMethod;
using krpartslist::kAutoPut;

VARIANT Text(const std::string& text) { return krpartslist::TextArg(text.c_str()); }
VARIANT Int(int n) { return krpartslist::IntArg(n); }

VARIANT Real(double d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}

VARIANT Object(IDispatch* d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = d;
  return v;
}

// An optional parameter left out.
VARIANT Missing() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// A dispatch reference released at the end of its scope.
class Ref {
 public:
  explicit Ref(IDispatch* d = nullptr) : d_(d) {}
  ~Ref() {
    if (d_) d_->Release();
  }
  // Copying is disabled, so each reference is released exactly once.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  IDispatch* get() const { return d_; }

 private:
  IDispatch* d_;
};

class ExcelSheets : public SheetApp {
 public:
  explicit ExcelSheets(std::unique_ptr<CExcelApp> app) : x_(std::move(app)) {}
  ~ExcelSheets() override { Quit(); }

  int AddBook() override {
    IDispatch* book = Obj(x_->workbooks(), kAutoMethod, "Add", 0);
    books_.push_back(book);
    Ref sheets(Obj(book, kAutoGet, "Worksheets", 0));
    // The new book's first worksheet becomes a sheets_ entry, and first_ records its index. For
    // example, a second book added after one extra sheet gets first_[1] = 2.
    sheets_.push_back(Obj(sheets.get(), kAutoGet, "Item", 1, Int(1)));
    first_.push_back(static_cast<int>(sheets_.size()) - 1);
    return static_cast<int>(books_.size()) - 1;
  }
  int FirstSheet(int book) override { return first_.at(static_cast<size_t>(book)); }
  int AddSheet(int book) override {
    Ref sheets(Obj(books_.at(static_cast<size_t>(book)), kAutoGet, "Worksheets", 0));
    // Worksheet items are numbered from 1, so Item(count) is the last sheet, and the new sheet is
    // added after it.
    const int count = x_->GetCountProperty(sheets.get());
    Ref last(Obj(sheets.get(), kAutoGet, "Item", 1, Int(count)));
    // Add(Before, After): the arguments go last parameter first.
    sheets_.push_back(Obj(sheets.get(), kAutoMethod, "Add", 2, Object(last.get()), Missing()));
    return static_cast<int>(sheets_.size()) - 1;
  }
  void SetBookTitle(int book, const std::string& title) override {
    Check(AutoWrap(&error_, kAutoPut, nullptr, books_.at(static_cast<size_t>(book)), "Title", 1,
                   Text(title)));
  }
  void SetSheetName(int sheet, const std::string& name) override {
    Check(AutoWrap(&error_, kAutoPut, nullptr, Sheet(sheet), "Name", 1, Text(name)));
  }
  void SetCell(int sheet, const std::string& cell, const std::string& value) override {
    Ref range(Range(sheet, cell));
    Check(AutoWrap(&error_, kAutoPut, nullptr, range.get(), "Value", 1, Text(value)));
  }
  std::string CellText(int sheet, const std::string& cell) override {
    Ref range(Range(sheet, cell));
    VARIANT v;
    VariantInit(&v);
    Check(AutoWrap(&error_, kAutoGet, &v, range.get(), "Text", 0));
    // Only a string result is converted; any other type gives an empty text.
    std::string text = v.vt == VT_BSTR ? krpartslist::ToMultiByte(v.bstrVal) : std::string();
    VariantClear(&v);
    return text;
  }
  void SetBorder(int sheet, const std::string& range, int edge, int weight) override {
    Ref r(Range(sheet, range));
    Ref border(Obj(r.get(), kAutoGet, "Borders", 1, Int(edge)));
    Check(AutoWrap(&error_, kAutoPut, nullptr, border.get(), "LineStyle", 1, Int(1)));
    Check(AutoWrap(&error_, kAutoPut, nullptr, border.get(), "Weight", 1, Int(weight)));
  }
  void SetFill(int sheet, const std::string& range, int colour) override {
    Ref r(Range(sheet, range));
    Ref interior(Obj(r.get(), kAutoGet, "Interior", 0));
    Check(AutoWrap(&error_, kAutoPut, nullptr, interior.get(), "ColorIndex", 1, Int(colour)));
  }
  void Merge(int sheet, const std::string& range) override {
    Ref r(Range(sheet, range));
    Check(AutoWrap(&error_, kAutoMethod, nullptr, r.get(), "Merge", 0));
  }
  void SetAlign(int sheet, const std::string& range, int align) override {
    Ref r(Range(sheet, range));
    Check(AutoWrap(&error_, kAutoPut, nullptr, r.get(), "HorizontalAlignment", 1, Int(align)));
  }
  void SetColumn(int sheet, const std::string& column, double width, int align) override {
    Ref r(Range(sheet, column));
    Check(AutoWrap(&error_, kAutoPut, nullptr, r.get(), "ColumnWidth", 1, Real(width)));
    Check(AutoWrap(&error_, kAutoPut, nullptr, r.get(), "HorizontalAlignment", 1, Int(align)));
  }
  void SetPage(int sheet, const PageLayout& page) override {
    Ref setup(Obj(Sheet(sheet), kAutoGet, "PageSetup", 0));
    Check(AutoWrap(&error_, kAutoPut, nullptr, setup.get(), "Orientation", 1, Int(page.orientation)));
    const std::pair<const char*, double> margins[] = {{"LeftMargin", page.left_cm},
                                                      {"RightMargin", page.right_cm},
                                                      {"TopMargin", page.top_cm},
                                                      {"BottomMargin", page.bottom_cm}};
    for (const auto& [name, cm] : margins) {
      // A negative margin leaves that margin unchanged.
      if (cm < 0) continue;
      // The application converts centimetres to points.
      VARIANT points;
      VariantInit(&points);
      Check(AutoWrap(&error_, kAutoMethod, &points, x_->application(), "CentimetersToPoints", 1,
                     Real(cm)));
      Check(AutoWrap(&error_, kAutoPut, nullptr, setup.get(), name, 1, points));
    }
    Check(AutoWrap(&error_, kAutoPut, nullptr, setup.get(), "CenterHeader", 1, Text(page.header)));
    Check(AutoWrap(&error_, kAutoPut, nullptr, setup.get(), "CenterFooter", 1, Text(page.footer)));
  }
  void PageBreakBefore(int sheet, int row) override {
    char cell[32];
    // The row becomes a column-A address such as "A25", and the break goes above that row.
    std::snprintf(cell, sizeof cell, "A%d", row);
    Ref r(Range(sheet, cell));
    Ref breaks(Obj(Sheet(sheet), kAutoGet, "HPageBreaks", 0));
    // The returned break object is held only so that it gets released.
    Ref added(Obj(breaks.get(), kAutoMethod, "Add", 1, Object(r.get())));
  }
  void SaveAs(int book, const std::string& path, int format) override {
    // SaveAs(Filename, FileFormat): last parameter first.
    Check(AutoWrap(&error_, kAutoMethod, nullptr, books_.at(static_cast<size_t>(book)), "SaveAs", 2,
                   Int(format), Text(path)));
  }
  void Quit() override {
    // Sheets are released before their books, and the wrapper goes last.
    for (IDispatch* d : sheets_)
      if (d) d->Release();
    for (IDispatch* d : books_)
      if (d) d->Release();
    sheets_.clear();
    books_.clear();
    // The wrapper closes the workbooks of the instance it started and quits it.
    x_.reset();
  }

 private:
  void Check(HRESULT hr) {
    // error_ holds the text that AutoWrap wrote for the failed call.
    if (FAILED(hr)) throw StepError{error_};
  }
  // A property or method result that must be an object.
  template <typename... Args>
  IDispatch* Obj(IDispatch* from, int kind, const char* name, int count, Args... args) {
    VARIANT v;
    VariantInit(&v);
    Check(AutoWrap(&error_, kind, &v, from, name, count, args...));
    // A missing or non-object result is cleared and reported under the member's name, for example
    // "Range: no object".
    if (v.vt != VT_DISPATCH || !v.pdispVal) {
      VariantClear(&v);
      throw StepError{std::string(name) + ": no object"};
    }
    // The caller owns the returned reference: a Ref, books_ or sheets_ releases it.
    return v.pdispVal;
  }
  IDispatch* Sheet(int sheet) { return sheets_.at(static_cast<size_t>(sheet)); }
  IDispatch* Range(int sheet, const std::string& address) {
    return Obj(Sheet(sheet), kAutoGet, "Range", 1, Text(address));
  }

  std::unique_ptr<CExcelApp> x_;
  std::string error_;
  std::vector<IDispatch*> books_, sheets_;
  std::vector<int> first_;
};

}  // namespace

std::unique_ptr<SheetApp> StartExcelSheets() {
  auto app = std::make_unique<CExcelApp>(krpartslist::kConnectStart);
  // Returns nullptr when the application or its Workbooks collection could not be reached.
  if (!app->application() || !app->workbooks()) return nullptr;
  return std::make_unique<ExcelSheets>(std::move(app));
}

}  // namespace krtool
