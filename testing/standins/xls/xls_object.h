// The stand-in spreadsheet's automation objects: the base of every object
// (IDispatch over a table of member names, each call logged) and the
// argument and result helpers they share.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "xls_model.h"

namespace xlsstandin {

// An empty path turns logging off.
extern std::wstring g_log_path;
// Raised in Object's constructor and lowered in its destructor. The application is an Object too,
// so it is counted here as well.
extern LONG g_live_objects;  // objects other than the application, alive now

inline void Log(const std::string& line) {
  if (g_log_path.empty()) return;
  // The file is opened and closed for each line, so every line is on disk once Log returns. "ab"
  // appends without turning "\n" into CRLF.
  FILE* f = _wfopen(g_log_path.c_str(), L"ab");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

// A text on one log line: line breaks, tabs and backslashes escaped.
inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

inline std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    // A null BSTR logs as empty text. Texts are quoted and escaped, e.g. a line break inside a
    // value logs as "a\nb".
    case VT_BSTR: return "\"" + Escaped(Narrow(v.bstrVal ? v.bstrVal : L"")) + "\"";
    case VT_I4: return std::to_string(v.lVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    // std::to_string prints six decimals, so 2.5 logs as "2.500000".
    case VT_R8: return std::to_string(v.dblVal);
    case VT_EMPTY: return "empty";
    case VT_DISPATCH: return v.pdispVal ? "object" : "nothing";
    // Any other type logs as its VARTYPE number, e.g. a VT_DATE value as "vt7".
    default: return "vt" + std::to_string(v.vt);
  }
}

inline const char* KindName(WORD flags) {
  // A put is reported as "put" regardless of the other bits. Callers by name often send GET and
  // METHOD together, which logs as "get|call".
  if (flags & DISPATCH_PROPERTYPUT) return "put";
  if (flags & DISPATCH_PROPERTYGET && !(flags & DISPATCH_METHOD)) return "get";
  if (flags & DISPATCH_METHOD && !(flags & DISPATCH_PROPERTYGET)) return "call";
  return "get|call";
}

// A number argument of any integer or floating kind.
inline bool ArgInt(const VARIANT& v, int* out) {
  VARIANT copy;
  VariantInit(&copy);
  // Anything VariantChangeType can turn into VT_I4 is accepted, numeric text included. Values it
  // cannot convert, or that are out of range, fail.
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I4))) return false;
  *out = copy.lVal;
  return true;
}

inline bool ArgText(const VARIANT& v, std::wstring* out) {
  VARIANT copy;
  VariantInit(&copy);
  // Numbers are accepted too, as their text form. The converted copy is freed once its text has
  // been taken.
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return false;
  *out = copy.bstrVal ? copy.bstrVal : L"";
  VariantClear(&copy);
  return true;
}

// The 1-based index argument of an "Item" into a collection of `count`.
inline bool ArgIndex(const std::vector<VARIANT>& args, size_t count, int* i) {
  // Exactly one argument within 1..count. For a count of 3, only 1, 2 and 3 pass; 0 and 4 fail.
  return args.size() == 1 && ArgInt(args[0], i) && *i >= 1 && *i <= static_cast<int>(count);
}

inline void SetText(VARIANT* result, const std::wstring& text) {
  // A null result means the caller wants no value, so nothing is written.
  if (!result) return;
  result->vt = VT_BSTR;
  // The length-counted copy keeps embedded null characters.
  result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

inline void SetInt(VARIANT* result, int value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

// The error the spreadsheet answers for a bad address or argument.
inline constexpr HRESULT kBadCall = static_cast<HRESULT>(0x800A03ECL);

// Every object of the stand-in: IDispatch over a table of member names.
class Object : public IDispatch {
 public:
  // Each object starts with one reference (refs_ is 1), which belongs to whoever created it, and
  // counts itself as alive.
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
    // The object deletes itself at zero references. The virtual destructor reaches the derived
    // class.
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
      // Only the first name is looked up, case-insensitively. Its DISPID is its 1-based position
      // in Members(), so the order of each table fixes the ids. Named-argument ids get
      // DISPID_UNKNOWN.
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
    // Only ids from 1 to the table's size are valid, matching what GetIDsOfNames hands out.
    if (id < 1 || id > static_cast<DISPID>(members.size())) return DISP_E_MEMBERNOTFOUND;
    const std::string member = Narrow(members[id - 1]);
    // Arguments first parameter first; a put's value apart.
    std::vector<VARIANT> args;
    // Stays VT_EMPTY unless this call is a put.
    VARIANT value;
    VariantInit(&value);
    UINT positional = params ? params->cArgs : 0;
    if (flags & DISPATCH_PROPERTYPUT) {
      // A put must carry exactly one named argument, DISPID_PROPERTYPUT, and that value sits at
      // rgvarg[0].
      if (!params || params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
          params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || params->cArgs < 1) {
        Log("put " + name_ + "." + member + " without DISPID_PROPERTYPUT");
        return DISP_E_PARAMNOTOPTIONAL;
      }
      value = params->rgvarg[0];
      positional = params->cArgs - 1;
      // rgvarg holds arguments last first, so index cArgs-1 is the first parameter and index 0
      // (the put value) is skipped. For example, put Item(2) = "x" with cArgs 2 gives args [2] and
      // value "x".
      for (UINT i = 0; i < positional; ++i) args.push_back(params->rgvarg[params->cArgs - 1 - i]);
    } else {
      // Reverses into call order: Borders(7) with cArgs 1 gives args[0] = rgvarg[0].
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
    // The result is initialized before Call, so members that set nothing return VT_EMPTY.
    if (result) VariantInit(result);
    // If Call throws, hr keeps this failure code.
    HRESULT hr = E_OUTOFMEMORY;
    try {
      hr = Call(member, flags, args, value, result);
    } catch (...) {
      // Nothing thrown may reach the caller in the other process.
    }
    // Every failure is logged, an unknown member included.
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
    // Prints the code as eight lower-case hex digits.
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(hr));
    return text;
  }
  // Takes ownership of one reference to object. The reference goes to the caller, or is released
  // when there is no result slot. A null object gives VT_DISPATCH null, which Describe logs as
  // "nothing".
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


}  // namespace xlsstandin
