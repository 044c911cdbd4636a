// Stand-in of the spreadsheet application for the tests: an automation
// server reached by member name through IDispatch, with workbooks, sheets and
// ranges over the data of a fixture file, the application events connection
// point, and a log of every call (UTF-8, one line each).
//
// Command line: xlstandin.exe FIXTURE LOG [-Embedding]. "-" as FIXTURE starts
// without workbooks. The process registers its class object and puts the
// application in the running object table; it stays until Quit.
#include <olectl.h>
#include <ocidl.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "xls_layout.h"
#include "xls_model.h"
#include "xls_object.h"
#include "xls_standin.h"

using namespace xlsstandin;

namespace xlsstandin {
// Set from the second positional argument in wWinMain.
std::wstring g_log_path;
LONG g_live_objects = 0;
}  // namespace xlsstandin

namespace {

// The one model that every object reads and writes. Objects hold shared_ptrs to its books and
// sheets, so those stay alive after being dropped from it, e.g. by Workbooks.Close.
Model g_model;
HWND g_main_window = nullptr;
// Mirrors the Visible property. The window is created without WS_VISIBLE and is only shown when
// Visible is put to a nonzero value.
bool g_visible = false;
bool g_quit = false;

// Declared ahead because Range and SheetObject hand out the application before Application is
// defined.
IDispatch* NewApplicationRef();

class Range : public Object {
 public:
  Range(std::shared_ptr<Sheet> sheet, Area area)
      : Object("Range(" + Narrow(FormatArea(area)) + ")"), sheet_(std::move(sheet)), area_(area) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {
        L"Value", L"MergeArea", L"Address", L"Row", L"Application", L"Text", L"Borders",
        L"Interior", L"Merge", L"HorizontalAlignment", L"ColumnWidth"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Text") {
      // Text, Value and Row all use the top-left cell. A whole-column area (row1 0) uses row 1.
      SetText(result, ShownText(g_model, sheet_, area_.col1, area_.row1 ? area_.row1 : 1));
      return S_OK;
    }
    if (member == "Borders") {
      int edge = 0;
      // Needs exactly one integer edge from 7 to 10; any other value fails with kBadCall.
      if (args.size() != 1 || !ArgInt(args[0], &edge) || edge < 7 || edge > 10) return kBadCall;
      SetObject(result, NewBorder(sheet_, area_, edge));
      return S_OK;
    }
    if (member == "Interior") {
      SetObject(result, NewInterior(sheet_, area_));
      return S_OK;
    }
    // These three members go to RangeLayout with only the put value; flags and result are not
    // passed on.
    if (member == "Merge" || member == "HorizontalAlignment" || member == "ColumnWidth")
      return RangeLayout(*sheet_, area_, member, value);
    if (member == "Value") {
      const std::pair<int, int> at = {area_.col1, area_.row1 ? area_.row1 : 1};
      if (flags & DISPATCH_PROPERTYPUT) {
        std::wstring text;
        // Any value that converts to text is accepted, and the cell is always stored as text. So
        // putting the number 5 reads back as the text "5".
        if (!ArgText(value, &text)) return kBadCall;
        CellValue cell;
        cell.kind = CellValue::kText;
        cell.text = text;
        sheet_->cells[at] = cell;
        return S_OK;
      }
      auto it = sheet_->cells.find(at);
      // A cell never written, or a call without a result slot, leaves the result VT_EMPTY.
      if (it == sheet_->cells.end() || !result) return S_OK;
      const CellValue& c = it->second;
      switch (c.kind) {
        case CellValue::kEmpty: break;
        case CellValue::kText: SetText(result, c.text); break;
        case CellValue::kNumber: result->vt = VT_R8; result->dblVal = c.number; break;
        case CellValue::kDate: result->vt = VT_DATE; result->date = c.number; break;
        case CellValue::kCurrency:
          result->vt = VT_CY;
          // CY stores the value scaled by 10000, so 12.34 becomes 123400. The cast truncates
          // anything beyond four decimal places.
          result->cyVal.int64 = static_cast<LONGLONG>(c.number * 10000);
          break;
        // Every error cell reads back as the same SCODE, as VT_ERROR.
        case CellValue::kError: result->vt = VT_ERROR; result->scode = static_cast<SCODE>(0x800A07E7L); break;
        // The cast truncates toward zero, so 3.9 reads back as 3.
        case CellValue::kInteger: SetInt(result, static_cast<int>(c.number)); break;
        // Any nonzero number is true.
        case CellValue::kBool: result->vt = VT_BOOL; result->boolVal = c.number ? VARIANT_TRUE : VARIANT_FALSE; break;
      }
      return S_OK;
    }
    if (member == "MergeArea") {
      // A whole-column range is its own merge area. Otherwise this is the merge holding the
      // top-left cell, or just that cell.
      const Area m = area_.row1 ? sheet_->MergeAreaOf(area_.col1, area_.row1) : area_;
      SetObject(result, new Range(sheet_, m));
      return S_OK;
    }
    if (member == "Address") {
      SetText(result, FormatArea(area_));
      return S_OK;
    }
    if (member == "Row") {
      SetInt(result, area_.row1 ? area_.row1 : 1);
      return S_OK;
    }
    if (member == "Application") {
      // Gives nothing (VT_DISPATCH null) if called before the application exists.
      SetObject(result, NewApplicationRef());
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
  Area area_;
};

class SheetObject : public Object {
 public:
  explicit SheetObject(std::shared_ptr<Sheet> sheet)
      : Object("Sheet(" + Narrow(sheet->name) + ")"), sheet_(std::move(sheet)) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"Name",      L"Select",     L"Range",
                                                  L"Application", L"PageSetup", L"HPageBreaks"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Name") {
      if (flags & DISPATCH_PROPERTYPUT) {
        std::wstring text;
        // Empty names are refused. A name already used by another sheet is accepted.
        if (!ArgText(value, &text) || text.empty()) return kBadCall;
        sheet_->name = text;
        return S_OK;
      }
      SetText(result, sheet_->name);
      return S_OK;
    }
    if (member == "PageSetup") {
      SetObject(result, NewPageSetup(sheet_));
      return S_OK;
    }
    if (member == "HPageBreaks") {
      SetObject(result, NewPageBreaks(sheet_));
      return S_OK;
    }
    if (member == "Select") {
      // Makes the sheet active in whichever book holds it; the active book does not change. A
      // sheet no longer in any book changes nothing.
      for (auto& book : g_model.books)
        for (size_t i = 0; i < book->sheets.size(); ++i)
          if (book->sheets[i] == sheet_) book->active_sheet = static_cast<int>(i);
      return S_OK;
    }
    if (member == "Range") {
      std::wstring text;
      Area area;
      // Takes exactly one address text. For example, "B7:C9" gives the area (2,7,3,9) on this
      // sheet.
      if (args.size() != 1 || !ArgText(args[0], &text) || !ParseArea(text, &area)) return kBadCall;
      SetObject(result, new Range(sheet_, area));
      return S_OK;
    }
    if (member == "Application") {
      SetObject(result, NewApplicationRef());
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<Sheet> sheet_;
};

class Worksheets : public Object {
 public:
  explicit Worksheets(std::shared_ptr<Workbook> book)
      : Object("Worksheets(" + Narrow(book->name) + ")"), book_(std::move(book)) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"Count", L"Item", L"Add"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD, const std::vector<VARIANT>& args, const VARIANT&,
               VARIANT* result) override {
    if (member == "Count") {
      SetInt(result, static_cast<int>(book_->sheets.size()));
      return S_OK;
    }
    if (member == "Add") {
      // Add(Before, After): behind the last sheet when After is given, else
      // in front of the first.
      const bool after = args.size() >= 2 && args[1].vt == VT_DISPATCH && args[1].pdispVal;
      auto sheet = std::make_shared<Sheet>();
      // The name comes from the count before insertion, so a book with 2 sheets gets "Sheet3".
      sheet->name = L"Sheet" + std::to_wstring(book_->sheets.size() + 1);
      book_->sheets.insert(after ? book_->sheets.end() : book_->sheets.begin(), sheet);
      SetObject(result, new SheetObject(sheet));
      return S_OK;
    }
    // Count, Item and Add are the only members, so only Item reaches this point.
    int i = 0;
    if (!ArgIndex(args, book_->sheets.size(), &i)) return DISP_E_BADINDEX;
    SetObject(result, new SheetObject(book_->sheets[i - 1]));
    return S_OK;
  }

 private:
  std::shared_ptr<Workbook> book_;
};

class WorkbookObject : public Object {
 public:
  explicit WorkbookObject(std::shared_ptr<Workbook> book)
      : Object("Workbook(" + Narrow(book->name) + ")"), book_(std::move(book)) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"FullName", L"Name",   L"Worksheets",
                                                  L"ActiveSheet", L"Title", L"SaveAs"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Title") {
      // A put converts the value straight into the title; if conversion fails, kBadCall is
      // returned.
      if (flags & DISPATCH_PROPERTYPUT) return ArgText(value, &book_->title) ? S_OK : kBadCall;
      SetText(result, book_->title);
      return S_OK;
    }
    if (member == "SaveAs") {
      // SaveAs(Filename, FileFormat): the file gets the workbook's dump.
      std::wstring path;
      int format = 0;
      // The file name is required and must not be empty. The format is optional, is only logged,
      // and stays 0 when it is not an integer.
      if (args.empty() || !ArgText(args[0], &path) || path.empty()) return kBadCall;
      if (args.size() > 1) ArgInt(args[1], &format);
      const HRESULT hr = SaveDump(*book_, path);
      if (SUCCEEDED(hr)) {
        book_->full_name = path;
        // FullName and Name follow the new path only after a successful save. A path without a
        // backslash becomes the whole name, since npos + 1 wraps to 0.
        book_->name = path.substr(path.find_last_of(L'\\') + 1);
        Log("saved " + Narrow(path) + " format " + std::to_string(format));
      }
      return hr;
    }
    if (member == "FullName") {
      SetText(result, book_->full_name);
    } else if (member == "Name") {
      SetText(result, book_->name);
    } else if (member == "Worksheets") {
      SetObject(result, new Worksheets(book_));
    } else if (member == "ActiveSheet") {
      // An out-of-range active_sheet gives nothing (VT_DISPATCH null) rather than failing.
      if (book_->active_sheet < 0 || book_->active_sheet >= static_cast<int>(book_->sheets.size()))
        SetObject(result, nullptr);
      else
        SetObject(result, new SheetObject(book_->sheets[book_->active_sheet]));
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
  }

 private:
  std::shared_ptr<Workbook> book_;
};

// Adds a book with one sheet, "Sheet1", and makes it active through AddBook. The added counter is
// left alone.
std::shared_ptr<Workbook> NewBlankBook(const std::wstring& name) {
  auto book = g_model.AddBook(name);
  auto sheet = std::make_shared<Sheet>();
  sheet->name = L"Sheet1";
  book->sheets.push_back(sheet);
  return book;
}

class Workbooks : public Object {
 public:
  Workbooks() : Object("Workbooks") {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"Count", L"Item", L"Open", L"Add", L"Close"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD, const std::vector<VARIANT>& args, const VARIANT&,
               VARIANT* result) override {
    if (member == "Count") {
      SetInt(result, static_cast<int>(g_model.books.size()));
      return S_OK;
    }
    if (member == "Item") {
      int i = 0;
      if (!ArgIndex(args, g_model.books.size(), &i)) return DISP_E_BADINDEX;
      SetObject(result, new WorkbookObject(g_model.books[i - 1]));
      return S_OK;
    }
    if (member == "Open") {
      std::wstring path;
      if (args.empty() || !ArgText(args[0], &path) || path.empty()) return kBadCall;
      // No file is read: the new book is empty, its full name is the path, and its name is the
      // part after the last backslash.
      SetObject(result, new WorkbookObject(NewBlankBook(path)));
      return S_OK;
    }
    if (member == "Add") {
      // The counter advances before the template argument is checked, so a refused call still uses
      // up a number: Book1, then Book3.
      std::wstring name = L"Book" + std::to_wstring(++g_model.added);
      std::wstring template_path;
      if (!args.empty() && (!ArgText(args[0], &template_path) || template_path.empty()))
        return kBadCall;
      // A template path must be non-empty text, but its contents are not used; the new book is
      // blank.
      SetObject(result, new WorkbookObject(NewBlankBook(name)));
      return S_OK;
    }
    if (member == "Close") {
      // Drops every book at once. Workbook objects already handed out keep their books through
      // shared_ptr.
      g_model.books.clear();
      g_model.active_book = -1;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

// The application object: one per process, with the events connection point.
class Application;
// Set once in wWinMain before the class object is registered, and never cleared.
Application* g_app = nullptr;

class ConnectionPoint : public IConnectionPoint {
 public:
  // Holds the container without a reference of its own; the point is a member of the container.
  explicit ConnectionPoint(IConnectionPointContainer* container) : container_(container) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
      *out = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives as long as the application.
  ULONG STDMETHODCALLTYPE AddRef() override { return container_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return container_->Release(); }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = kAppEventsIid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (!out) return E_POINTER;
    container_->AddRef();
    *out = container_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    IDispatch* dispatch = nullptr;
    // The sink must offer IDispatch. That reference is kept until Unadvise or DropAll releases it.
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ||
        !dispatch) {
      Log("advise refused: no IDispatch");
      return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = ++last_cookie_;
    sinks_.push_back({*cookie, dispatch});
    Log("advise " + std::to_string(*cookie));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (it->first == cookie) {
        IDispatch* sink = it->second;
        sinks_.erase(it);
        sink->Release();
        Log("unadvise " + std::to_string(cookie));
        return S_OK;
      }
    }
    Log("unadvise " + std::to_string(cookie) + " unknown");
    return CONNECT_E_NOCONNECTION;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // Calls every sink with the event; the number called.
  int Fire(DISPID id, std::vector<VARIANT>& args_last_first) {
    // Works on a copy, so a sink that calls Advise or Unadvise during its event cannot disturb the
    // loop. The extra AddRef keeps each sink alive during its call.
    const auto sinks = sinks_;
    int called = 0;
    for (const auto& s : sinks) {
      s.second->AddRef();
      // The same last-first array goes to every sink with no named arguments. A sink writing
      // through a by-reference argument is seen by the sinks after it.
      DISPPARAMS params = {args_last_first.data(), nullptr,
                           static_cast<UINT>(args_last_first.size()), 0};
      const HRESULT hr =
          s.second->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
      Log("event " + std::to_string(id) + " to sink " + std::to_string(s.first) + ": 0x" +
          [&] {
            char t[16];
            std::snprintf(t, sizeof t, "%08lx", static_cast<unsigned long>(hr));
            return std::string(t);
          }());
      s.second->Release();
      // Counts each sink called, including those whose Invoke failed.
      ++called;
    }
    return called;
  }
  void DropAll() {
    for (auto& s : sinks_) s.second->Release();
    sinks_.clear();
  }
  size_t count() const { return sinks_.size(); }

 private:
  IConnectionPointContainer* container_;
  std::vector<std::pair<DWORD, IDispatch*>> sinks_;
  DWORD last_cookie_ = 0;
};

class Application : public Object, public IConnectionPointContainer {
 public:
  // The point's AddRef and Release forward to this object, so both interfaces share one count.
  Application() : Object("Application"), point_(this) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IConnectionPointContainer) {
      *out = static_cast<IConnectionPointContainer*>(this);
      // The container interface uses Object's count, like IDispatch.
      Object::AddRef();
      return S_OK;
    }
    return Object::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return Object::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return Object::Release(); }
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != kAppEventsIid) {
      Log("find connection point: other interface");
      return CONNECT_E_NOCONNECTION;
    }
    Log("find connection point: application events");
    // This reference lands on the application's count, keeping the point valid while the caller
    // holds it.
    point_.AddRef();
    *out = &point_;
    return S_OK;
  }

  // Must run before the last Release in wWinMain so the sinks are released.
  void Shutdown() { point_.DropAll(); }

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {
        L"Version",    L"Visible",     L"Workbooks", L"ActiveWorkbook",   L"ActiveSheet",
        L"ActiveCell", L"Hwnd",        L"Application", L"Quit",           L"StandinFireEvent",
        L"StandinSinkCount", L"StandinProcessId", L"StandinLiveObjects", L"CentimetersToPoints"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Version") {
      SetText(result, g_model.version);
    } else if (member == "Visible") {
      if (flags & DISPATCH_PROPERTYPUT) {
        int v = 0;
        if (!ArgInt(value, &v)) return kBadCall;
        g_visible = v != 0;
        // Any nonzero integer shows the window, e.g. VARIANT_TRUE converted to -1; zero hides it.
        ShowWindow(g_main_window, g_visible ? SW_SHOWNORMAL : SW_HIDE);
      } else if (result) {
        result->vt = VT_BOOL;
        result->boolVal = g_visible ? VARIANT_TRUE : VARIANT_FALSE;
      }
    } else if (member == "Workbooks") {
      // Each get returns a new Workbooks object over the same model.
      SetObject(result, new Workbooks());
    } else if (member == "ActiveWorkbook") {
      auto book = g_model.ActiveBook();
      SetObject(result, book ? new WorkbookObject(book) : nullptr);
    } else if (member == "ActiveSheet") {
      auto sheet = g_model.ActiveSheet();
      SetObject(result, sheet ? new SheetObject(sheet) : nullptr);
    } else if (member == "ActiveCell") {
      auto sheet = g_model.ActiveSheet();
      if (!sheet) {
        SetObject(result, nullptr);
      } else {
        const Area& a = sheet->active;
        // The active cell is the top-left of the active area, with row 1 for a whole-column area.
        const int row = a.row1 ? a.row1 : 1;
        SetObject(result, new Range(sheet, {a.col1, row, a.col1, row}));
      }
    } else if (member == "Hwnd") {
      // Truncates the window handle to int.
      SetInt(result, static_cast<int>(reinterpret_cast<INT_PTR>(g_main_window)));
    } else if (member == "Application") {
      // AddRef first, because SetObject hands one reference to the caller.
      Object::AddRef();
      SetObject(result, static_cast<Object*>(this));
    } else if (member == "Quit") {
      g_quit = true;
      // Only ends the message loop in wWinMain, which then does the cleanup. This call still
      // returns S_OK first.
      PostQuitMessage(0);
    } else if (member == "CentimetersToPoints") {
      VARIANT cm;
      VariantInit(&cm);
      if (args.size() != 1 || FAILED(VariantChangeType(&cm, const_cast<VARIANT*>(&args[0]), 0, VT_R8)))
        return kBadCall;
      if (result) {
        result->vt = VT_R8;
        // 72 points per 2.54 cm: 2.54 gives 72, and 1 cm gives about 28.35.
        result->dblVal = cm.dblVal * 72.0 / 2.54;
      }
    } else if (member == "StandinLiveObjects") {
      // Subtracts one because the application itself is counted in g_live_objects.
      SetInt(result, static_cast<int>(g_live_objects) - 1);  // less the application
    } else if (member == "StandinProcessId") {
      SetInt(result, static_cast<int>(GetCurrentProcessId()));
    } else if (member == "StandinSinkCount") {
      SetInt(result, static_cast<int>(point_.count()));
    } else if (member == "StandinFireEvent") {
      int id = 0;
      std::wstring text;
      if (args.empty() || !ArgInt(args[0], &id)) return kBadCall;
      // The text argument is optional. If it cannot be converted, it stays empty.
      if (args.size() > 1) ArgText(args[1], &text);
      return Fire(id, text, result);
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
  }

 private:
  HRESULT Fire(int id, const std::wstring& text, VARIANT* result) {
    // Each object pushed here carries one reference, which is released after firing.
    std::vector<VARIANT> args;  // last parameter first
    auto object = [](IDispatch* d) {
      VARIANT v;
      VariantInit(&v);
      v.vt = VT_DISPATCH;
      v.pdispVal = d;
      return v;
    };
    VARIANT_BOOL cancel = VARIANT_FALSE;
    if (id == 1558) {
      auto sheet = g_model.ActiveSheet();
      Area area;
      // The text must be an address. It becomes the active sheet's active area, and the event gets
      // the sheet as first parameter and the range as second.
      if (!sheet || !ParseArea(text, &area)) return kBadCall;
      sheet->active = area;
      args.push_back(object(new Range(sheet, area)));
      args.push_back(object(new SheetObject(sheet)));
    } else if (id == 1561) {
      auto sheet = g_model.ActiveSheet();
      if (!sheet) return kBadCall;
      args.push_back(object(new SheetObject(sheet)));
    } else if (id == 1565 || id == 1568 || id == 1570) {
      // One id adds a book (named Book<n> when text is empty), which becomes active. Another
      // activates the book whose name equals text, and changes nothing if none matches. All three
      // then pass the active workbook.
      if (id == 1565) NewBlankBook(text.empty() ? L"Book" + std::to_wstring(++g_model.added) : text);
      if (id == 1568)
        for (size_t i = 0; i < g_model.books.size(); ++i)
          if (g_model.books[i]->name == text) g_model.active_book = static_cast<int>(i);
      auto book = g_model.ActiveBook();
      if (!book) return kBadCall;
      if (id == 1570) {
        VARIANT c;
        VariantInit(&c);
        // A by-reference bool that sinks may set. It is pushed before the workbook, so the
        // workbook is the first parameter and the flag the second.
        c.vt = VT_BOOL | VT_BYREF;
        c.pboolVal = &cancel;
        args.push_back(c);
      }
      args.push_back(object(new WorkbookObject(book)));
    } else {
      // Any other id is refused before any sink is called.
      return kBadCall;
    }
    const int called = point_.Fire(id, args);
    // Releases the references the argument objects were created with. A sink that kept an object
    // has added its own.
    for (VARIANT& v : args)
      if (v.vt == VT_DISPATCH && v.pdispVal) v.pdispVal->Release();
    SetInt(result, called);
    return S_OK;
  }

  ConnectionPoint point_;
};

IDispatch* NewApplicationRef() {
  // Null before wWinMain has created the application.
  if (!g_app) return nullptr;
  IDispatch* d = static_cast<Object*>(g_app);
  d->AddRef();
  return d;
}

class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory lives on wWinMain's stack. AddRef and Release do nothing, so its lifetime is that
  // function's.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    Log("create instance");
    // No new object is made: every CreateInstance returns the one application with a new
    // reference.
    return static_cast<Object*>(g_app)->QueryInterface(iid, out);
  }
  // Locks are ignored; only Quit ends the process.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Default handling only. The window exists so Hwnd and Visible have something to report and
  // show.
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> positional;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != L'-' || argv[i][1] == 0) positional.push_back(argv[i]);
  // Without a second positional argument, logging stays off.
  if (positional.size() > 1) g_log_path = positional[1];
  Log("start " + std::to_string(GetCurrentProcessId()));
  // With no FIXTURE or with "-", the model starts with no workbooks.
  if (!positional.empty() && positional[0] != L"-") {
    std::string error;
    if (!LoadFixture(positional[0], &g_model, &error)) {
      Log("fixture: " + error);
      // Exits before any COM registration, so no client can reach a half-loaded model.
      return 2;
    }
  }

  WNDCLASSW wc = {};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"XLMAIN";
  RegisterClassW(&wc);
  g_main_window = CreateWindowExW(0, L"XLMAIN", L"Stand-in spreadsheet", WS_OVERLAPPEDWINDOW, 40,
                                  40, 640, 400, nullptr, nullptr, instance, nullptr);

  // A single-threaded apartment, so calls from clients arrive through the message loop below.
  if (FAILED(CoInitialize(nullptr))) return 3;
  g_app = new Application();
  Factory factory;
  DWORD class_cookie = 0, rot_cookie = 0;
  // With REGCLS_SINGLEUSE, once one client has connected, COM starts a new process for the next
  // activation.
  HRESULT hr = CoRegisterClassObject(kXlsStandinClsid, &factory, CLSCTX_LOCAL_SERVER,
                                     REGCLS_SINGLEUSE, &class_cookie);
  if (FAILED(hr)) Log("class object not registered: " + std::to_string(hr));
  // ACTIVEOBJECT_STRONG makes the running object table hold a reference until RevokeActiveObject.
  hr = RegisterActiveObject(static_cast<Object*>(g_app), kXlsStandinClsid, ACTIVEOBJECT_STRONG,
                            &rot_cookie);
  if (FAILED(hr)) Log("not in the running object table: " + std::to_string(hr));
  Log("ready");

  MSG msg;
  // Runs until Quit posts WM_QUIT (GetMessageW returns 0) or GetMessageW fails (returns -1).
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Log("quit");
  // Registrations are withdrawn first so no new client can arrive. Then the sinks are dropped and
  // remote connections cut.
  if (rot_cookie) RevokeActiveObject(rot_cookie, nullptr);
  if (class_cookie) CoRevokeClassObject(class_cookie);
  g_app->Shutdown();
  // Cuts the references remote clients still hold, so the Release below can bring the count to
  // zero.
  CoDisconnectObject(static_cast<Object*>(g_app), 0);
  // Gives up the reference that new Application() started with.
  static_cast<Object*>(g_app)->Release();
  CoUninitialize();
  DestroyWindow(g_main_window);
  LocalFree(argv);
  return 0;
}
