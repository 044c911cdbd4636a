// The stand-in spreadsheet's registration, log and control for the tests.
#include "xls_standin_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "xls_standin.h"

namespace sheettest {

namespace {

// Returns the running executable's folder with its trailing backslash. If the path has no
// backslash, find_last_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string ModuleFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// Creates the key, or opens it if it exists, and writes one string value. A null name writes the
// key's default value. The size counts the terminating zero, as REG_SZ data expects. Returns false
// when the key cannot be opened or the write fails.
bool SetValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool ok = RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(k);
  return ok;
}

std::string ClsidText() {
  wchar_t text[64] = {};
  StringFromGUID2(kXlsStandinClsid, text, 64);
  char narrow[64] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
  return narrow;
}

}  // namespace

XlsStandin::XlsStandin(const std::string& fixture) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  char unique[64];
  // Process id and tick count make the folder name distinct between runs, so each fixture gets its
  // own fixture file and log.
  std::snprintf(unique, sizeof unique, "krxls_%lu_%lu\\", GetCurrentProcessId(), GetTickCount());
  folder_ = std::string(temp) + unique;
  CreateDirectoryA(folder_.c_str(), nullptr);
  log_ = folder_ + "calls.log";
  if (fixture == "-") {
    fixture_ = "-";
  } else {
    fixture_ = folder_ + "fixture.txt";
    std::ofstream(fixture_, std::ios::binary) << fixture;
  }
  exe_ = ModuleFolder() + "..\\standins\\xlstandin.exe";
  const std::string clsid = ClsidText();
  // This is the LocalServer32 command: the executable, the fixture path and the log path, each
  // quoted so that paths with spaces stay whole.
  const std::string command = "\"" + exe_ + "\" \"" + fixture_ + "\" \"" + log_ + "\"";
  SetValue(HKEY_CLASSES_ROOT, "Excel.Application\\CLSID", nullptr, clsid);
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, nullptr, "Stand-in spreadsheet");
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\ProgID", nullptr, "Excel.Application");
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\LocalServer32", nullptr, command);
  // COM is initialised only after the registration is written. The destructor balances it with
  // CoUninitialize.
  CoInitialize(nullptr);
}

// Instances are quit first, so their processes have ended before the files they use are deleted.
// The registration goes next, then the files. RemoveDirectoryA succeeds only on an empty folder,
// so it runs last.
XlsStandin::~XlsStandin() {
  QuitAll();
  // RegDeleteTreeA removes the whole ProgID key together with its subkeys.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Excel.Application");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + ClsidText()).c_str());
  CoUninitialize();
  DeleteFileA(log_.c_str());
  if (fixture_ != "-") DeleteFileA(fixture_.c_str());
  RemoveDirectoryA(folder_.c_str());
}

// Overwrites only the LocalServer32 command, pointing it at a file in the test folder that is
// never created. The next activation cannot start a server, while the rest of the registration
// stays in place.
void XlsStandin::BreakServerPath() {
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\" + ClsidText() + "\\LocalServer32", nullptr,
           "\"" + folder_ + "missing.exe\"");
}

// Re-reads the whole file on each call, so it sees lines appended since the last call. A missing
// file yields an empty vector. Lines keep any trailing '\r' because the file is read in binary
// mode and getline splits only on '\n'.
std::vector<std::string> XlsStandin::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(log_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// rfind with position 0 can match only at index 0, so this is a prefix test. An empty prefix
// matches every line.
std::vector<std::string> XlsStandin::LogStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : Log())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Counts lines that equal `line` exactly, not by prefix. Each call reads the log afresh.
int XlsStandin::Count(const std::string& line) const {
  int n = 0;
  for (const std::string& l : Log()) n += l == line;
  return n;
}

// Only an instance that has registered itself in the running object table is found. The returned
// pointer carries a reference the caller must Release. The result is null when nothing is
// registered or the object gives no IDispatch.
IDispatch* XlsStandin::Running() const {
  IUnknown* unknown = nullptr;
  if (FAILED(GetActiveObject(kXlsStandinClsid, nullptr, &unknown)) || !unknown) return nullptr;
  IDispatch* app = nullptr;
  unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app));
  unknown->Release();
  return app;
}

namespace {
// Late-bound call: resolves the name to a DISPID, then invokes it with `count` positional
// arguments and no named ones. Locale 0 is passed to both calls.
HRESULT CallByName(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count,
                   VARIANT* result) {
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  DISPPARAMS params = {args, nullptr, count, 0};
  return object->Invoke(id, IID_NULL, 0, kind, &params, result, nullptr, nullptr);
}
}  // namespace

int XlsStandin::Fire(int id, const wchar_t* text) {
  IDispatch* app = Running();
  if (!app) return -1;
  // IDispatch takes positional arguments in reverse order, so args[0] holds the text and args[1]
  // the id. For example, Fire(3, L"x") calls StandinFireEvent(3, "x").
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[0].vt = VT_BSTR;  // last parameter first
  // A null text is sent as an empty string.
  args[0].bstrVal = SysAllocString(text ? text : L"");
  args[1].vt = VT_I4;
  args[1].lVal = id;
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = CallByName(app, L"StandinFireEvent", DISPATCH_METHOD, args, 2, &result);
  // Only the string argument owns memory, so the integer argument needs no clearing.
  VariantClear(&args[0]);
  app->Release();
  // A failed call, or a result that is not a 32-bit integer, reads as -1.
  return SUCCEEDED(hr) && result.vt == VT_I4 ? result.lVal : -1;
}

int XlsStandin::LiveObjects() {
  IDispatch* app = Running();
  if (!app) return -1;
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = CallByName(app, L"StandinLiveObjects", DISPATCH_PROPERTYGET, nullptr, 0, &result);
  app->Release();
  return SUCCEEDED(hr) && result.vt == VT_I4 ? result.lVal : -1;
}

bool XlsStandin::WaitAllEnded(DWORD ms) {
  bool ended = true;
  for (const std::string& line : LogStartingWith("start ")) {
    // The pid is the text after the 6-character "start " prefix.
    const DWORD pid = static_cast<DWORD>(std::stoul(line.substr(6)));
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // A process that can no longer be opened is treated as ended.
    if (!process) continue;
    // The wait is evaluated before `&& ended`, so every process is waited on even after one has
    // timed out. Each process gets up to `ms` of its own, so the total wait can reach ms times the
    // number of starts.
    ended = WaitForSingleObject(process, ms) == WAIT_OBJECT_0 && ended;
    CloseHandle(process);
  }
  return ended;
}

void XlsStandin::QuitAll() {
  // At most eight rounds. Each round reads the process id of whichever instance is registered now,
  // calls Quit, and waits up to ten seconds for that process before looking again. The loop stops
  // once no instance is registered.
  for (int guard = 0; guard < 8; ++guard) {
    IDispatch* app = Running();
    if (!app) break;
    VARIANT pid;
    VariantInit(&pid);
    CallByName(app, L"StandinProcessId", DISPATCH_PROPERTYGET, nullptr, 0, &pid);
    // If the process id cannot be read, Quit is still sent but nothing is waited on.
    HANDLE process = pid.vt == VT_I4 ? OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid.lVal))
                                     : nullptr;
    VARIANT result;
    VariantInit(&result);
    CallByName(app, L"Quit", DISPATCH_METHOD, nullptr, 0, &result);
    app->Release();
    if (process) {
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
  }
  // Instances that never reached the table.
  for (const std::string& line : LogStartingWith("start ")) {
    // Every logged process still running after the quit rounds is ended with exit code 9.
    // Processes that have ended or cannot be opened are skipped.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                 static_cast<DWORD>(std::stoul(line.substr(6))));
    if (!process) continue;
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 9);
    CloseHandle(process);
  }
}

}  // namespace sheettest
