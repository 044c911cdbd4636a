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

#include "xls_model.h"
#include "xls_standin.h"

using namespace xlsstandin;

namespace {

std::wstring g_log_path;
Model g_model;
HWND g_main_window = nullptr;
bool g_visible = false;
bool g_quit = false;
LONG g_live_objects = 0;  // objects other than the application, alive now

void Log(const std::string& line) {
  if (g_log_path.empty()) return;
  FILE* f = _wfopen(g_log_path.c_str(), L"ab");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

// A text on one log line: line breaks, tabs and backslashes escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR: return "\"" + Escaped(Narrow(v.bstrVal ? v.bstrVal : L"")) + "\"";
    case VT_I4: return std::to_string(v.lVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_R8: return std::to_string(v.dblVal);
    case VT_EMPTY: return "empty";
    case VT_DISPATCH: return v.pdispVal ? "object" : "nothing";
    default: return "vt" + std::to_string(v.vt);
  }
}

const char* KindName(WORD flags) {
  if (flags & DISPATCH_PROPERTYPUT) return "put";
  if (flags & DISPATCH_PROPERTYGET && !(flags & DISPATCH_METHOD)) return "get";
  if (flags & DISPATCH_METHOD && !(flags & DISPATCH_PROPERTYGET)) return "call";
  return "get|call";
}

// A number argument of any integer or floating kind.
bool ArgInt(const VARIANT& v, int* out) {
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I4))) return false;
  *out = copy.lVal;
  return true;
}

bool ArgText(const VARIANT& v, std::wstring* out) {
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return false;
  *out = copy.bstrVal ? copy.bstrVal : L"";
  VariantClear(&copy);
  return true;
}

// The 1-based index argument of an "Item" into a collection of `count`.
bool ArgIndex(const std::vector<VARIANT>& args, size_t count, int* i) {
  return args.size() == 1 && ArgInt(args[0], i) && *i >= 1 && *i <= static_cast<int>(count);
}

void SetText(VARIANT* result, const std::wstring& text) {
  if (!result) return;
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetInt(VARIANT* result, int value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

// The error the spreadsheet answers for a bad address or argument.
constexpr HRESULT kBadCall = static_cast<HRESULT>(0x800A03ECL);

// Every object of the stand-in: IDispatch over a table of member names.
class Object : public IDispatch {
 public:
  explicit Object(std::string name) : name_(std::move(name)) {
    InterlockedIncrement(&g_live_objects);
  }
  virtual ~Object() { InterlockedDecrement(&g_live_objects); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    const std::vector<const wchar_t*>& members = Members();
    for (size_t i = 0; i < members.size(); ++i) {
      if (_wcsicmp(names[0], members[i]) == 0) {
        ids[0] = static_cast<DISPID>(i + 1);
        for (UINT k = 1; k < count; ++k) ids[k] = DISPID_UNKNOWN;
        return S_OK;
      }
    }
    Log("names " + name_ + "." + Narrow(names[0]) + " unknown");
    for (UINT k = 0; k < count; ++k) ids[k] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    const std::vector<const wchar_t*>& members = Members();
    if (id < 1 || id > static_cast<DISPID>(members.size())) return DISP_E_MEMBERNOTFOUND;
    const std::string member = Narrow(members[id - 1]);
    // Arguments first parameter first; a put's value apart.
    std::vector<VARIANT> args;
    VARIANT value;
    VariantInit(&value);
    UINT positional = params ? params->cArgs : 0;
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
          params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || params->cArgs < 1) {
        Log("put " + name_ + "." + member + " without DISPID_PROPERTYPUT");
        return DISP_E_PARAMNOTOPTIONAL;
      }
      value = params->rgvarg[0];
      positional = params->cArgs - 1;
      for (UINT i = 0; i < positional; ++i) args.push_back(params->rgvarg[params->cArgs - 1 - i]);
    } else {
      for (UINT i = 0; i < positional; ++i) args.push_back(params->rgvarg[positional - 1 - i]);
    }
    std::string line = std::string(KindName(flags)) + " " + name_ + "." + member;
    if (!args.empty()) {
      line += "(";
      for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Describe(args[i]);
      line += ")";
    }
    if (flags & DISPATCH_PROPERTYPUT) line += " = " + Describe(value);
    Log(line);
    if (result) VariantInit(result);
    HRESULT hr = E_OUTOFMEMORY;
    try {
      hr = Call(member, flags, args, value, result);
    } catch (...) {
      // Nothing thrown may reach the caller in the other process.
    }
    if (FAILED(hr)) Log("  failed 0x" + Hex(hr));
    return hr;
  }

  const std::string& name() const { return name_; }

 protected:
  virtual const std::vector<const wchar_t*>& Members() const = 0;
  virtual HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
                       const VARIANT& value, VARIANT* result) = 0;
  static std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(hr));
    return text;
  }
  static void SetObject(VARIANT* result, IDispatch* object) {
    if (!result) {
      if (object) object->Release();
      return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = object;  // the new reference goes to the caller
  }

 private:
  LONG refs_ = 1;
  std::string name_;
};

IDispatch* NewApplicationRef();

class Range : public Object {
 public:
  Range(std::shared_ptr<Sheet> sheet, Area area)
      : Object("Range(" + Narrow(FormatArea(area)) + ")"), sheet_(std::move(sheet)), area_(area) {}

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {L"Value", L"MergeArea", L"Address", L"Row",
                                                  L"Application"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>&,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Value") {
      const std::pair<int, int> at = {area_.col1, area_.row1 ? area_.row1 : 1};
      if (flags & DISPATCH_PROPERTYPUT) {
        std::wstring text;
        if (!ArgText(value, &text)) return kBadCall;
        CellValue cell;
        cell.kind = CellValue::kText;
        cell.text = text;
        sheet_->cells[at] = cell;
        return S_OK;
      }
      auto it = sheet_->cells.find(at);
      if (it == sheet_->cells.end() || !result) return S_OK;
      const CellValue& c = it->second;
      switch (c.kind) {
        case CellValue::kEmpty: break;
        case CellValue::kText: SetText(result, c.text); break;
        case CellValue::kNumber: result->vt = VT_R8; result->dblVal = c.number; break;
        case CellValue::kDate: result->vt = VT_DATE; result->date = c.number; break;
        case CellValue::kCurrency:
          result->vt = VT_CY;
          result->cyVal.int64 = static_cast<LONGLONG>(c.number * 10000);
          break;
        case CellValue::kError: result->vt = VT_ERROR; result->scode = static_cast<SCODE>(0x800A07E7L); break;
        case CellValue::kInteger: SetInt(result, static_cast<int>(c.number)); break;
        case CellValue::kBool: result->vt = VT_BOOL; result->boolVal = c.number ? VARIANT_TRUE : VARIANT_FALSE; break;
      }
      return S_OK;
    }
    if (member == "MergeArea") {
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
    static const std::vector<const wchar_t*> m = {L"Name", L"Select", L"Range", L"Application"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD flags, const std::vector<VARIANT>& args,
               const VARIANT& value, VARIANT* result) override {
    if (member == "Name") {
      if (flags & DISPATCH_PROPERTYPUT) {
        std::wstring text;
        if (!ArgText(value, &text) || text.empty()) return kBadCall;
        sheet_->name = text;
        return S_OK;
      }
      SetText(result, sheet_->name);
      return S_OK;
    }
    if (member == "Select") {
      for (auto& book : g_model.books)
        for (size_t i = 0; i < book->sheets.size(); ++i)
          if (book->sheets[i] == sheet_) book->active_sheet = static_cast<int>(i);
      return S_OK;
    }
    if (member == "Range") {
      std::wstring text;
      Area area;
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
    static const std::vector<const wchar_t*> m = {L"Count", L"Item"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD, const std::vector<VARIANT>& args, const VARIANT&,
               VARIANT* result) override {
    if (member == "Count") {
      SetInt(result, static_cast<int>(book_->sheets.size()));
      return S_OK;
    }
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
    static const std::vector<const wchar_t*> m = {L"FullName", L"Name", L"Worksheets",
                                                  L"ActiveSheet"};
    return m;
  }
  HRESULT Call(const std::string& member, WORD, const std::vector<VARIANT>&, const VARIANT&,
               VARIANT* result) override {
    if (member == "FullName") {
      SetText(result, book_->full_name);
    } else if (member == "Name") {
      SetText(result, book_->name);
    } else if (member == "Worksheets") {
      SetObject(result, new Worksheets(book_));
    } else if (member == "ActiveSheet") {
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
      SetObject(result, new WorkbookObject(NewBlankBook(path)));
      return S_OK;
    }
    if (member == "Add") {
      std::wstring name = L"Book" + std::to_wstring(++g_model.added);
      std::wstring template_path;
      if (!args.empty() && (!ArgText(args[0], &template_path) || template_path.empty()))
        return kBadCall;
      SetObject(result, new WorkbookObject(NewBlankBook(name)));
      return S_OK;
    }
    if (member == "Close") {
      g_model.books.clear();
      g_model.active_book = -1;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

// The application object: one per process, with the events connection point.
class Application;
Application* g_app = nullptr;

class ConnectionPoint : public IConnectionPoint {
 public:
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
    const auto sinks = sinks_;
    int called = 0;
    for (const auto& s : sinks) {
      s.second->AddRef();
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
  Application() : Object("Application"), point_(this) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IConnectionPointContainer) {
      *out = static_cast<IConnectionPointContainer*>(this);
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
    point_.AddRef();
    *out = &point_;
    return S_OK;
  }

  void Shutdown() { point_.DropAll(); }

 protected:
  const std::vector<const wchar_t*>& Members() const override {
    static const std::vector<const wchar_t*> m = {
        L"Version",    L"Visible",     L"Workbooks", L"ActiveWorkbook",   L"ActiveSheet",
        L"ActiveCell", L"Hwnd",        L"Application", L"Quit",           L"StandinFireEvent",
        L"StandinSinkCount", L"StandinProcessId", L"StandinLiveObjects"};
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
        ShowWindow(g_main_window, g_visible ? SW_SHOWNORMAL : SW_HIDE);
      } else if (result) {
        result->vt = VT_BOOL;
        result->boolVal = g_visible ? VARIANT_TRUE : VARIANT_FALSE;
      }
    } else if (member == "Workbooks") {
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
        const int row = a.row1 ? a.row1 : 1;
        SetObject(result, new Range(sheet, {a.col1, row, a.col1, row}));
      }
    } else if (member == "Hwnd") {
      SetInt(result, static_cast<int>(reinterpret_cast<INT_PTR>(g_main_window)));
    } else if (member == "Application") {
      Object::AddRef();
      SetObject(result, static_cast<Object*>(this));
    } else if (member == "Quit") {
      g_quit = true;
      PostQuitMessage(0);
    } else if (member == "StandinLiveObjects") {
      SetInt(result, static_cast<int>(g_live_objects) - 1);  // less the application
    } else if (member == "StandinProcessId") {
      SetInt(result, static_cast<int>(GetCurrentProcessId()));
    } else if (member == "StandinSinkCount") {
      SetInt(result, static_cast<int>(point_.count()));
    } else if (member == "StandinFireEvent") {
      int id = 0;
      std::wstring text;
      if (args.empty() || !ArgInt(args[0], &id)) return kBadCall;
      if (args.size() > 1) ArgText(args[1], &text);
      return Fire(id, text, result);
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
  }

 private:
  HRESULT Fire(int id, const std::wstring& text, VARIANT* result) {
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
      if (!sheet || !ParseArea(text, &area)) return kBadCall;
      sheet->active = area;
      args.push_back(object(new Range(sheet, area)));
      args.push_back(object(new SheetObject(sheet)));
    } else if (id == 1561) {
      auto sheet = g_model.ActiveSheet();
      if (!sheet) return kBadCall;
      args.push_back(object(new SheetObject(sheet)));
    } else if (id == 1565 || id == 1568 || id == 1570) {
      if (id == 1565) NewBlankBook(text.empty() ? L"Book" + std::to_wstring(++g_model.added) : text);
      if (id == 1568)
        for (size_t i = 0; i < g_model.books.size(); ++i)
          if (g_model.books[i]->name == text) g_model.active_book = static_cast<int>(i);
      auto book = g_model.ActiveBook();
      if (!book) return kBadCall;
      if (id == 1570) {
        VARIANT c;
        VariantInit(&c);
        c.vt = VT_BOOL | VT_BYREF;
        c.pboolVal = &cancel;
        args.push_back(c);
      }
      args.push_back(object(new WorkbookObject(book)));
    } else {
      return kBadCall;
    }
    const int called = point_.Fire(id, args);
    for (VARIANT& v : args)
      if (v.vt == VT_DISPATCH && v.pdispVal) v.pdispVal->Release();
    SetInt(result, called);
    return S_OK;
  }

  ConnectionPoint point_;
};

IDispatch* NewApplicationRef() {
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
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    Log("create instance");
    return static_cast<Object*>(g_app)->QueryInterface(iid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::wstring> positional;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != L'-' || argv[i][1] == 0) positional.push_back(argv[i]);
  if (positional.size() > 1) g_log_path = positional[1];
  Log("start " + std::to_string(GetCurrentProcessId()));
  if (!positional.empty() && positional[0] != L"-") {
    std::string error;
    if (!LoadFixture(positional[0], &g_model, &error)) {
      Log("fixture: " + error);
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

  if (FAILED(CoInitialize(nullptr))) return 3;
  g_app = new Application();
  Factory factory;
  DWORD class_cookie = 0, rot_cookie = 0;
  HRESULT hr = CoRegisterClassObject(kXlsStandinClsid, &factory, CLSCTX_LOCAL_SERVER,
                                     REGCLS_SINGLEUSE, &class_cookie);
  if (FAILED(hr)) Log("class object not registered: " + std::to_string(hr));
  hr = RegisterActiveObject(static_cast<Object*>(g_app), kXlsStandinClsid, ACTIVEOBJECT_STRONG,
                            &rot_cookie);
  if (FAILED(hr)) Log("not in the running object table: " + std::to_string(hr));
  Log("ready");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Log("quit");
  if (rot_cookie) RevokeActiveObject(rot_cookie, nullptr);
  if (class_cookie) CoRevokeClassObject(class_cookie);
  g_app->Shutdown();
  CoDisconnectObject(static_cast<Object*>(g_app), 0);
  static_cast<Object*>(g_app)->Release();
  CoUninitialize();
  DestroyWindow(g_main_window);
  LocalFree(argv);
  return 0;
}
