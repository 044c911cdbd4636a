// AutoWrap and the spreadsheet wrapper CExcelApp.
#include "excel_app.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "sheet_cells.h"

namespace krpartslist {

namespace {

constexpr LCID kLocale = 0x0800;  // LOCALE_SYSTEM_DEFAULT
constexpr size_t kErrorSize = 4096;

// The message is cut at 4096 bytes; a null error leaves it unformatted.
void SetError(std::string* error, const char* format, ...) {
  if (!error) return;
  char text[kErrorSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *error = text;
}

// A null object, or one holding the uninitialised-memory pattern, is none.
bool IsObject(const VARIANT& v) {
  if (v.vt != VT_DISPATCH || !v.pdispVal) return false;
  return reinterpret_cast<uintptr_t>(v.pdispVal) != static_cast<uintptr_t>(0xCCCCCCCCu);
}


// VT_BOOL becomes its raw value, so VARIANT_TRUE is -1. Types not listed, such as empty, dates or
// errors, leave c as default-constructed.
CellValue ToCellValue(const VARIANT& v) {
  CellValue c;
  switch (v.vt) {
    case VT_I2: c.kind = CellValue::kInteger; c.integer = v.iVal; break;
    case VT_I4: c.kind = CellValue::kInteger; c.integer = v.lVal; break;
    case VT_BOOL: c.kind = CellValue::kInteger; c.integer = v.boolVal; break;
    case VT_I1: c.kind = CellValue::kInteger; c.integer = v.cVal; break;
    case VT_UI1: c.kind = CellValue::kInteger; c.integer = v.bVal; break;
    case VT_UI2: c.kind = CellValue::kInteger; c.integer = v.uiVal; break;
    case VT_UI4: c.kind = CellValue::kInteger; c.integer = v.ulVal; break;
    case VT_I8: c.kind = CellValue::kInteger; c.integer = v.llVal; break;
    case VT_UI8: c.kind = CellValue::kInteger; c.integer = static_cast<int64_t>(v.ullVal); break;
    case VT_INT: c.kind = CellValue::kInteger; c.integer = v.intVal; break;
    case VT_UINT: c.kind = CellValue::kInteger; c.integer = v.uintVal; break;
    case VT_R4: c.kind = CellValue::kFloating; c.floating = v.fltVal; break;
    case VT_R8: c.kind = CellValue::kFloating; c.floating = v.dblVal; break;
    case VT_BSTR: c.kind = CellValue::kText; c.text = ToMultiByte(v.bstrVal); break;
    default: break;
  }
  return c;
}

std::string LoadText(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

}  // namespace

// The VARIANT owns a new BSTR. Passed to AutoWrap, it is freed there, because AutoWrap clears
// every argument that is not an object.
VARIANT TextArg(const char* text) {
  VARIANT v;
  VariantInit(&v);
  const std::wstring w = ToWide(text);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
  return v;
}

VARIANT IntArg(int n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// Two passes with the system ANSI code page. The first count includes the terminator, which resize
// drops: "AB" gives n 3 and a length of 2. Null or empty text gives an empty string.
std::wstring ToWide(const char* text) {
  if (!text || !*text) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, w.data(), n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

std::string ToMultiByte(const wchar_t* text) {
  if (!text || !*text) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

// The arguments are VARIANTs passed by value. kind holds DISPATCH_ flags such as kAutoGet,
// kAutoPut or kAutoMethod. The result is -1 when object is null or an exception is caught,
// otherwise the HRESULT of the failing or last COM call.
HRESULT AutoWrap(std::string* error, int kind, VARIANT* result, IDispatch* object,
                 const char* name, int count, ...) {
  if (error) error->clear();
  if (count < 0) count = 0;
  std::vector<VARIANT> args(static_cast<size_t>(count));
  va_list list;
  va_start(list, count);
  for (int i = 0; i < count; ++i) args[static_cast<size_t>(i)] = va_arg(list, VARIANT);
  va_end(list);
  HRESULT hr = -1;
  try {
    if (!object) {
      SetError(error, "NULL IDispatch passed to AutoWrap()");
    } else {
      wchar_t wide[1024] = {};
      // Names longer than 1023 wide characters are cut.
      MultiByteToWideChar(CP_ACP, 0, name ? name : "", -1, wide, 1024);
      wide[1023] = 0;
      LPOLESTR names[1] = {wide};
      DISPID id = 0;
      hr = object->GetIDsOfNames(IID_NULL, names, 1, kLocale, &id);
      if (FAILED(hr)) {
        SetError(error, "IDispatch::GetIDsOfNames(\"%s\") failed w/err 0x%08lx", name ? name : "",
                 static_cast<unsigned long>(hr));
      } else {
        // The argument array runs last parameter first: the order given.
        DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr,
                             static_cast<UINT>(count), 0};
        DISPID put = DISPID_PROPERTYPUT;
        // A property put must pass its value as the named argument DISPID_PROPERTYPUT, as
        // IDispatch::Invoke requires.
        if (kind & DISPATCH_PROPERTYPUT) {
          params.cNamedArgs = 1;
          params.rgdispidNamedArgs = &put;
        }
        hr = object->Invoke(id, IID_NULL, kLocale, static_cast<WORD>(kind), &params, result,
                            nullptr, nullptr);
        if (FAILED(hr))
          SetError(error, "IDispatch::Invoke(\"%s\"=%08lx) failed w/err 0x%08lx", name ? name : "",
                   static_cast<unsigned long>(id), static_cast<unsigned long>(hr));
      }
    }
  } catch (...) {
    SetError(error, "unkown erros");
    hr = -1;
  }
  // The caller's object arguments stay the caller's.
  for (VARIANT& v : args)
    if (v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) VariantClear(&v);
  return hr;
}

// --- CEventSink -------------------------------------------------------------

HRESULT CEventSink::QueryInterface(REFIID iid, void** out) {
  // Besides IUnknown and IDispatch, it answers kAppEvents, the application events interface it is
  // advised on in AdviseEvents.
  if (!out) return E_POINTER;
  static const IID kAppEvents = {
      0x00024413, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kAppEvents) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CEventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

// The sink deletes itself at zero. CExcelApp keeps one reference in sink_ and drops it in
// UnadviseEvents.
ULONG CEventSink::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

// No type information is given; events are told apart by DISPID alone.
HRESULT CEventSink::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT CEventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

// Event DISPIDs are compared to the kEvent constants and others are ignored. S_OK is returned in
// every case, including when there is no callback.
HRESULT CEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                           EXCEPINFO*, UINT*) {
  // Nothing thrown may reach the caller in the other process.
  try {
    if (!callback_) return S_OK;
    switch (id) {
      case kEventSheetSelectionChange: {
        // The range is the event's second argument, first in the array.
        if (!params || params->cArgs < 1) break;
        const VARIANT& target = params->rgvarg[0];
        IDispatch* range = nullptr;
        // The range may arrive by value or by reference. The callback gets it without an added
        // reference, so it is valid only during the call.
        if (target.vt == VT_DISPATCH)
          range = target.pdispVal;
        else if (target.vt == (VT_DISPATCH | VT_BYREF) && target.ppdispVal)
          range = *target.ppdispVal;
        if (range) callback_(user_, id, range, 0);
        break;
      }
      case kEventSheetActivate:
      case kEventNewWorkbook:
      case kEventWorkbookActivate:
      case kEventWorkbookBeforeClose:
        callback_(user_, id, nullptr, 0);
        break;
      default:
        break;
    }
  } catch (...) {
  }
  return S_OK;
}

// --- CExcelApp --------------------------------------------------------------

CExcelApp::CExcelApp(int mode) {
  // com_ records whether this object's CoInitialize succeeded, so the destructor uninitialises
  // only in that case.
  com_ = SUCCEEDED(CoInitialize(nullptr));
  Connect(mode);
}

// Workbooks are closed and the application is quit only when Connect ran without kConnectAttach.
// With attach in the mode the application is left running, even if it had to be started.
CExcelApp::~CExcelApp() {
  UnadviseEvents();
  if (!attached_) {
    if (workbooks_) AutoWrap(&error_, kAutoMethod, nullptr, workbooks_, "Close", 0);
    if (app_) AutoWrap(&error_, kAutoMethod, nullptr, app_, "Quit", 0);
  }
  if (workbooks_) workbooks_->Release();
  if (app_) app_->Release();
  workbooks_ = app_ = nullptr;
  if (com_) CoUninitialize();
}

// Returns -1 when the program id is unknown or Workbooks cannot be read, and -2 when no
// application object was obtained.
int CExcelApp::Connect(int mode) {
  error_.clear();
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid))) {
    error_ = "CLSIDFromProgID() failed";
    return -1;
  }
  bool started_last = false;
  if (mode & kConnectAttach) {
    attached_ = true;
    IUnknown* running = nullptr;
    if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
      running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app_));
      running->Release();
    }
  } else {
    attached_ = false;
  }
  // A new instance is started only when attaching found none or was not asked for.
  if (!app_ && (mode & kConnectStart)) {
    started_last = true;
    CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(&app_));
  }
  if ((mode & (kConnectAttach | kConnectStart)) && !app_) {
    // The error text is resource 24617 after a failed start and 24621 when only attaching was
    // tried.
    error_ = LoadText(started_last ? 24617 : 24621);
    return -2;
  }
  // With neither mode flag, app_ stays null, AutoWrap fails on the null object, and the result is
  // -1.
  workbooks_ = GetObjectProperty(app_, "Workbooks");
  // The result code of the last call; the error text says whether it failed.
  return workbooks_ ? 0 : -1;
}

std::string CExcelApp::GetApplicationVersion() { return GetTextProperty(app_, "Version"); }

void CExcelApp::SetVisible(int visible) {
  AutoWrap(&error_, kAutoPut, nullptr, app_, "Visible", 1, IntArg(visible));
}

IDispatch* CExcelApp::GetObjectProperty(IDispatch* object, const char* name) {
  VARIANT result;
  VariantInit(&result);
  AutoWrap(&error_, kAutoGet, &result, object, name, 0);
  // The caller owns the returned reference and must Release it; results that are not objects are
  // freed here.
  if (IsObject(result)) return result.pdispVal;  // the reference goes to the caller
  VariantClear(&result);
  return nullptr;
}

std::string CExcelApp::GetTextProperty(IDispatch* object, const char* name) {
  VARIANT result;
  VariantInit(&result);
  AutoWrap(&error_, kAutoGet, &result, object, name, 0);
  // Only string results count as text, so a numeric property gives an empty string.
  std::string text = result.vt == VT_BSTR ? ToMultiByte(result.bstrVal) : std::string();
  VariantClear(&result);
  return text;
}

// The result is converted in place to VT_I4. On any failure it is 0, so loops over the items run
// zero times.
int CExcelApp::GetCountProperty(IDispatch* object) {
  VARIANT result;
  VariantInit(&result);
  int count = 0;
  if (SUCCEEDED(AutoWrap(&error_, kAutoGet, &result, object, "Count", 0)) &&
      SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4)))
    count = result.lVal;
  VariantClear(&result);
  return count;
}

// Item indexes start at 1, as FindWorkbook and FindWorksheet use them.
IDispatch* CExcelApp::GetItemObject(IDispatch* object, int i) {
  VARIANT result;
  VariantInit(&result);
  AutoWrap(&error_, kAutoGet, &result, object, "Item", 1, IntArg(i));
  if (IsObject(result)) return result.pdispVal;
  VariantClear(&result);
  return nullptr;
}

IDispatch* CExcelApp::GetPropertyWithText(IDispatch* object, const char* name, const char* text) {
  VARIANT result;
  VariantInit(&result);
  AutoWrap(&error_, kAutoGet, &result, object, name, 1, TextArg(text));
  if (IsObject(result)) return result.pdispVal;
  VariantClear(&result);
  return nullptr;
}

// Uses the Hwnd of the object's Application. If that cannot be read or converted, it falls back to
// the first top-level window of class "XLMAIN".
HWND CExcelApp::GetApplicationWindow(IDispatch* object) {
  IDispatch* app = GetObjectProperty(object, "Application");
  if (!app) return nullptr;
  VARIANT result;
  VariantInit(&result);
  HWND window = nullptr;
  if (SUCCEEDED(AutoWrap(&error_, kAutoGet, &result, app, "Hwnd", 0)) &&
      SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4)))
    window = reinterpret_cast<HWND>(static_cast<INT_PTR>(result.lVal));
  else
    window = FindWindowA("XLMAIN", nullptr);
  VariantClear(&result);
  app->Release();
  return window;
}

// Null when there is no active cell, which OpenSheetDialog and FindInputWorkbook take to mean no
// workbook is open.
HWND CExcelApp::GetActiveCellWindow() {
  IDispatch* cell = GetObjectProperty(app_, "ActiveCell");
  if (!cell) return nullptr;
  HWND window = GetApplicationWindow(cell);
  cell->Release();
  return window;
}

IDispatch* CExcelApp::OpenWorkbook(const char* path, bool flag) {
  VARIANT result;
  VariantInit(&result);
  VARIANT b;
  VariantInit(&b);
  b.vt = VT_BOOL;
  // The call becomes Open(path, flag), since the variants are given last parameter first. The
  // caller releases the returned workbook.
  b.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  // The first variant given is the member's last parameter.
  AutoWrap(&error_, kAutoMethod, &result, workbooks_, "Open", 2, b, TextArg(path));
  if (IsObject(result)) return result.pdispVal;
  VariantClear(&result);
  return nullptr;
}

// FullName must match exactly. The matching workbook is returned with its reference for the caller
// to release; every other item is released.
IDispatch* CExcelApp::FindWorkbook(const char* full_name) {
  const int count = GetCountProperty(workbooks_);
  for (int i = 1; i <= count; ++i) {
    IDispatch* book = GetItemObject(workbooks_, i);
    if (!book) continue;
    if (GetTextProperty(book, "FullName") == (full_name ? full_name : "")) return book;
    book->Release();
  }
  return nullptr;
}

IDispatch* CExcelApp::FindWorksheet(IDispatch* workbook, const char* name) {
  IDispatch* sheets = GetObjectProperty(workbook, "Worksheets");
  if (!sheets) return nullptr;
  IDispatch* found = nullptr;
  const int count = GetCountProperty(sheets);
  // The loop stops at the first sheet whose Name matches exactly. The Worksheets collection is
  // released in every case.
  for (int i = 1; i <= count && !found; ++i) {
    IDispatch* sheet = GetItemObject(sheets, i);
    if (!sheet) continue;
    if (GetTextProperty(sheet, "Name") == (name ? name : ""))
      found = sheet;
    else
      sheet->Release();
  }
  sheets->Release();
  return found;
}

// Falls back to the active sheet when no sheet has that name. The caller releases the sheet that
// is returned.
IDispatch* CExcelApp::SelectSheet(IDispatch* workbook, const char* name) {
  IDispatch* sheet = FindWorksheet(workbook, name);
  if (!sheet) sheet = GetObjectProperty(workbook, "ActiveSheet");
  if (sheet) AutoWrap(&error_, kAutoMethod, nullptr, sheet, "Select", 0);
  return sheet;
}

// Reads the value of Range(address) and formats it with CellValueText. An address that gives no
// range yields an empty string.
std::string CExcelApp::ReadCell(IDispatch* sheet, const char* address, bool whole_numbers) {
  IDispatch* range = GetPropertyWithText(sheet, "Range", address);
  if (!range) return {};
  VARIANT result;
  VariantInit(&result);
  AutoWrap(&error_, kAutoGet, &result, range, "value", 0);
  std::string text = CellValueText(ToCellValue(result), whole_numbers);
  VariantClear(&result);
  range->Release();
  return text;
}

void CExcelApp::WriteCell(IDispatch* sheet, const char* address, const char* text) {
  IDispatch* range = GetPropertyWithText(sheet, "Range", address);
  if (!range) return;
  AutoWrap(&error_, kAutoPut, nullptr, range, "value", 1, TextArg(text));
  range->Release();
}

// Returns 1 only when the sink is advised. Each failure path releases what it has taken and
// returns 0. On success the connection point, sink and cookie are kept until UnadviseEvents.
int CExcelApp::AdviseEvents(ExcelEventCallback callback, void* user) {
  if (!app_) return 0;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(app_->QueryInterface(IID_IConnectionPointContainer,
                                  reinterpret_cast<void**>(&container))) ||
      !container)
    return 0;
  static const IID kAppEvents = {
      0x00024413, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  IConnectionPoint* point = nullptr;
  const HRESULT found = container->FindConnectionPoint(kAppEvents, &point);
  container->Release();
  if (FAILED(found) || !point) return 0;
  CEventSink* sink = new (std::nothrow) CEventSink(callback, user);
  if (!sink) {
    point->Release();
    return 0;
  }
  DWORD cookie = 0;
  if (FAILED(point->Advise(static_cast<IDispatch*>(sink), &cookie))) {
    point->Release();
    sink->Release();
    return 0;
  }
  point_ = point;
  sink_ = sink;
  cookie_ = cookie;
  return 1;
}

// Resets all three members, so a later call, as from the destructor, finds nothing to undo.
void CExcelApp::UnadviseEvents() {
  if (point_) {
    point_->Unadvise(cookie_);
    point_->Release();
  }
  if (sink_) sink_->Release();
  point_ = nullptr;
  sink_ = nullptr;
  cookie_ = 0;
}

// The row of the active cell, starting at 1; 0 when there is none or the row cannot be read.
int CExcelApp::GetActiveRow() {
  IDispatch* cell = GetObjectProperty(app_, "ActiveCell");
  if (!cell) return 0;
  VARIANT result;
  VariantInit(&result);
  int row = 0;
  if (SUCCEEDED(AutoWrap(&error_, kAutoGet, &result, cell, "Row", 0)) &&
      SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4)))
    row = result.lVal;
  VariantClear(&result);
  cell->Release();
  return row;
}

// The Address of the merged area that holds the cell. Empty when the range or the area cannot be
// got.
std::string CExcelApp::GetMergeAreaAddress(IDispatch* sheet, const char* address) {
  IDispatch* range = GetPropertyWithText(sheet, "Range", address);
  if (!range) return {};
  std::string text;
  if (IDispatch* area = GetObjectProperty(range, "MergeArea")) {
    text = GetTextProperty(area, "Address");
    area->Release();
  }
  range->Release();
  return text;
}

// An empty or null name leaves the sheet unchanged.
void CExcelApp::SetSheetName(IDispatch* sheet, const char* name) {
  if (!name || !*name) return;
  AutoWrap(&error_, kAutoPut, nullptr, sheet, "name", 1, TextArg(name));
}

// An existing file that is not a directory is the template. Otherwise a blank workbook is added
// and its active sheet renamed, unless sheet_name is empty or equals resource string 24610. The
// caller releases the returned workbook.
IDispatch* CExcelApp::AddWorkbook(const char* template_path, const char* sheet_name) {
  VARIANT result;
  VariantInit(&result);
  const DWORD attributes =
      template_path && *template_path ? GetFileAttributesA(template_path) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AutoWrap(&error_, kAutoGet, &result, workbooks_, "Add", 1, TextArg(template_path));
  } else {
    AutoWrap(&error_, kAutoGet, &result, workbooks_, "Add", 0);
    const std::string blank_name = LoadText(24610);
    if (IsObject(result) && sheet_name && *sheet_name && blank_name != sheet_name) {
      if (IDispatch* sheet = GetObjectProperty(result.pdispVal, "ActiveSheet")) {
        SetSheetName(sheet, sheet_name);
        sheet->Release();
      }
    }
  }
  if (IsObject(result)) return result.pdispVal;
  VariantClear(&result);
  return nullptr;
}

}  // namespace krpartslist
