// Layout objects and saving of the stand-in spreadsheet.
#include "xls_layout.h"

#include <cstdio>

#include "xls_object.h"

namespace xlsstandin {

namespace {

// Area and xlsbook::Range list their fields in the same order: column, row, column, row.
xlsbook::Range ToRange(const Area& a) { return {a.col1, a.row1, a.col2, a.row2}; }

// A put value as the dump shows it.
std::string ValueText(const VARIANT& v) {
  // Strings are narrowed and floating values printed with %g; whatever ArgInt accepts becomes an
  // integer, and any other type gives an empty string.
  if (v.vt == VT_BSTR) return Narrow(v.bstrVal ? v.bstrVal : L"");
  if (v.vt == VT_R8 || v.vt == VT_R4) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", v.vt == VT_R8 ? v.dblVal : v.fltVal);
    return t;
  }
  int n = 0;
  return ArgInt(v, &n) ? std::to_string(n) : std::string();
}

// Holds the sheet by shared pointer, so a put still reaches that sheet's layout after the range
// that made this object is released.
class Border : public Object {
 public:
  Border(std::shared_ptr<Sheet> sheet, Area area, int edge)
      : Object("Border(" + std::to_string(edge) + ")"), sheet_(std::move(sheet)), area_(area),
        edge_(edge) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"LineStyle", L"Weight"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>&,
               const VARIANT& value, VARIANT*) override {
    // Only property puts are served, and both members need an integer, but only a Weight put is
    // stored; a LineStyle put succeeds without changing the layout.
    if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
    int n = 0;
    if (!ArgInt(value, &n)) return kBadCall;
    if (member == "Weight") sheet_->layout.SetBorder(ToRange(area_), edge_, n);
    return S_OK;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
  Area area_;
  int edge_;
};

class Interior : public Object {
 public:
  Interior(std::shared_ptr<Sheet> sheet, Area area)
      : Object("Interior"), sheet_(std::move(sheet)), area_(area) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"ColorIndex"};
    return m;
  }
  HRESULT Call(const std::string&, WORD flags, const std::vector<VARIANT>&, const VARIANT& value,
               VARIANT*) override {
    int n = 0;
    // A get, or a value that is not an integer, fails; a put fills every cell of the area with
    // that colour index.
    if (!(flags & DISPATCH_PROPERTYPUT) || !ArgInt(value, &n)) return kBadCall;
    sheet_->layout.SetFill(ToRange(area_), n);
    return S_OK;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
  Area area_;
};

class PageSetup : public Object {
 public:
  explicit PageSetup(std::shared_ptr<Sheet> sheet) : Object("PageSetup"), sheet_(std::move(sheet)) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {
        L"Orientation",  L"LeftMargin",   L"RightMargin",  L"TopMargin",
        L"BottomMargin", L"CenterHeader", L"CenterFooter"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>&,
               const VARIANT& value, VARIANT* result) override {
    auto& page = sheet_->layout.page;
    // Puts keep the value as text under the member's name; a get of a member never put returns an
    // empty text, as operator[] inserts it.
    if (flags & DISPATCH_PROPERTYPUT) {
      page[member] = ValueText(value);
      return S_OK;
    }
    SetText(result, Widen(page[member]));
    return S_OK;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
};

// The range object a page break is added before: its first row.
int RangeRow(const VARIANT& v) {
  // Reads the argument's Row property by late binding; a non-object argument or any failed call
  // gives 0.
  if (v.vt != VT_DISPATCH || !v.pdispVal) return 0;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(L"Row")};
  DISPID id = 0;
  if (FAILED(v.pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return 0;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT row;
  VariantInit(&row);
  if (FAILED(v.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &row, nullptr,
                                nullptr)))
    return 0;
  int n = 0;
  ArgInt(row, &n);
  return n;
}

class PageBreaks : public Object {
 public:
  explicit PageBreaks(std::shared_ptr<Sheet> sheet) : Object("HPageBreaks"), sheet_(std::move(sheet)) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"Add", L"Count"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD, const std::vector<VARIANT>& args, const VARIANT&,
               VARIANT* result) override {
    if (member == "Count") {
      SetInt(result, static_cast<int>(sheet_->layout.breaks.size()));
      return S_OK;
    }
    // Any member other than Count is handled as Add, which needs exactly one range argument; row 0
    // (unreadable) and row 1 are refused.
    const int row = args.size() == 1 ? RangeRow(args[0]) : 0;
    if (row < 2) return kBadCall;
    // Adding the same row twice keeps one break.
    sheet_->layout.breaks.insert(row);
    // The result hands out this collection itself, so it takes a reference for the caller.
    Object::AddRef();
    SetObject(result, this);
    return S_OK;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
};

}  // namespace

// The concrete classes stay private to this file; callers only get IDispatch pointers.
IDispatch* NewBorder(std::shared_ptr<Sheet> sheet, Area area, int edge) {
  return new Border(std::move(sheet), area, edge);
}
IDispatch* NewInterior(std::shared_ptr<Sheet> sheet, Area area) {
  return new Interior(std::move(sheet), area);
}
IDispatch* NewPageSetup(std::shared_ptr<Sheet> sheet) { return new PageSetup(std::move(sheet)); }
IDispatch* NewPageBreaks(std::shared_ptr<Sheet> sheet) { return new PageBreaks(std::move(sheet)); }

HRESULT RangeLayout(Sheet& sheet, const Area& area, const std::string& member,
                    const VARIANT& value) {
  // Merge ignores value and records the area twice: in the sheet's own list and in the layout that
  // the dump prints.
  if (member == "Merge") {
    sheet.merges.push_back(area);
    sheet.layout.merges.insert({area.row1, area.col1, area.row2, area.col2});
    return S_OK;
  }
  if (member == "HorizontalAlignment") {
    int n = 0;
    if (!ArgInt(value, &n)) return kBadCall;
    // A whole-column area sets each column's alignment, since SetAlign stores nothing for row 0;
    // other areas align cell by cell.
    if (area.row1 == 0) {
      for (int c = area.col1; c <= area.col2; ++c) sheet.layout.columns[c].second = n;
    } else {
      sheet.layout.SetAlign(ToRange(area), n);
    }
    return S_OK;
  }
  if (member == "ColumnWidth") {
    const std::string width = ValueText(value);
    if (width.empty()) return kBadCall;
    // The width is kept as printed text: 12.5 stays "12.5", and 10 as a double prints "10".
    for (int c = area.col1; c <= area.col2; ++c) sheet.layout.columns[c].first = width;
    return S_OK;
  }
  // Members not handled here report not found.
  return DISP_E_MEMBERNOTFOUND;
}

// Finds the book holding this sheet by pointer and evaluates there, so references to its other
// sheets resolve; a sheet in no book shows an empty text.
std::wstring ShownText(const Model& model, const std::shared_ptr<Sheet>& sheet, int col, int row) {
  for (const auto& book : model.books)
    for (size_t i = 0; i < book->sheets.size(); ++i)
      if (book->sheets[i] == sheet) return Widen(xlsbook::CellText(BookData(*book), i, col, row));
  return L"";
}

HRESULT SaveDump(const Workbook& book, const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return kBadCall;
  // The dump is built whole before writing; a short write or a failed close both give kBadCall.
  const std::string dump = xlsbook::Dump(BookData(book));
  const bool ok = std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
  return std::fclose(f) == 0 && ok ? S_OK : kBadCall;
}

}  // namespace xlsstandin
