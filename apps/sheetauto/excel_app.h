// Late-bound automation of the spreadsheet application: the one call
// function AutoWrap, the wrapper CExcelApp that attaches to or starts the
// application and offers what the spreadsheet dialogs need, and the event
// sink CEventSink that hands five application events to a dialog.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include <string>

namespace krpartslist {

// Call kinds of AutoWrap.
constexpr int kAutoMethod = DISPATCH_METHOD;       // 1
constexpr int kAutoGet = DISPATCH_PROPERTYGET;     // 2
constexpr int kAutoPut = DISPATCH_PROPERTYPUT;     // 4

// Calls `name` on `object` with `count` VARIANT arguments given first
// parameter last (as the member's parameter list read backwards is not: the
// first variant given is the member's last parameter). Fills `error` on
// failure; returns the result code (-1 without an object or on an exception).
HRESULT AutoWrap(std::string* error, int kind, VARIANT* result, IDispatch* object,
                 const char* name, int count, ...);

// Application event ids handed to the callback.
constexpr int kEventSheetSelectionChange = 1558;
constexpr int kEventSheetActivate = 1561;
constexpr int kEventNewWorkbook = 1565;
constexpr int kEventWorkbookActivate = 1568;
constexpr int kEventWorkbookBeforeClose = 1570;

// (user data, event id, object or null, 0); the result is ignored.
using ExcelEventCallback = int (*)(void* user, int event, IDispatch* object, int reserved);

class CEventSink : public IDispatch {
 public:
  CEventSink(ExcelEventCallback callback, void* user) : callback_(callback), user_(user) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override;

 private:
  virtual ~CEventSink() = default;
  LONG refs_ = 1;
  ExcelEventCallback callback_;
  void* user_;
};

// Connect modes: bit 2 attach to a running instance, bit 1 start a new one.
constexpr int kConnectStart = 1;
constexpr int kConnectAttach = 2;

class CExcelApp {
 public:
  explicit CExcelApp(int mode);
  ~CExcelApp();
  CExcelApp(const CExcelApp&) = delete;
  CExcelApp& operator=(const CExcelApp&) = delete;

  int Connect(int mode);
  const std::string& error() const { return error_; }
  void ClearError() { error_.clear(); }
  IDispatch* application() const { return app_; }
  IDispatch* workbooks() const { return workbooks_; }

  std::string GetApplicationVersion();
  void SetVisible(int visible);
  // Returned objects are new references that the caller releases.
  IDispatch* GetObjectProperty(IDispatch* object, const char* name);
  std::string GetTextProperty(IDispatch* object, const char* name);
  int GetCountProperty(IDispatch* object);
  IDispatch* GetItemObject(IDispatch* object, int i);
  IDispatch* GetPropertyWithText(IDispatch* object, const char* name, const char* text);
  HWND GetApplicationWindow(IDispatch* object);
  HWND GetActiveCellWindow();
  IDispatch* OpenWorkbook(const char* path, bool flag);
  IDispatch* FindWorkbook(const char* full_name);
  IDispatch* FindWorksheet(IDispatch* workbook, const char* name);
  IDispatch* SelectSheet(IDispatch* workbook, const char* name);
  std::string ReadCell(IDispatch* sheet, const char* address, bool whole_numbers);
  void WriteCell(IDispatch* sheet, const char* address, const char* text);
  int AdviseEvents(ExcelEventCallback callback, void* user);
  void UnadviseEvents();

  // Used by the placement program.
  int GetActiveRow();
  std::string GetMergeAreaAddress(IDispatch* sheet, const char* address);
  void SetSheetName(IDispatch* sheet, const char* name);
  IDispatch* AddWorkbook(const char* template_path, const char* sheet_name);

 private:
  std::string error_;
  IDispatch* app_ = nullptr;
  IDispatch* workbooks_ = nullptr;
  bool attached_ = false;
  IConnectionPoint* point_ = nullptr;
  CEventSink* sink_ = nullptr;
  DWORD cookie_ = 0;
  bool com_ = false;
};

// Argument variants of AutoWrap: a text (multibyte, current code page) and
// a 4-byte integer.
VARIANT TextArg(const char* text);
VARIANT IntArg(int n);

// Multibyte (current code page) and UTF-16 conversions of the wrapper.
std::wstring ToWide(const char* text);
std::string ToMultiByte(const wchar_t* text);

}  // namespace krpartslist
