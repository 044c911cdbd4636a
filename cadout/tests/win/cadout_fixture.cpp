// Windows test helpers of the CAD output (see cadout_fixture.h).
#include "cadout_fixture.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cctype>
#include <sstream>

#include "catalog_path.h"
#include "krcad/krcad.h"
#include "krcad_state.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "krlayer_settings/settings_store.h"

namespace cadtest {

namespace {

// `WaitPumping`, `ChildRunning` and `WaitForDialogOf` each stop after this many milliseconds.
constexpr DWORD kGuard = 60000;  // a wait this long means a fault

// The buffer fits the largest environment value. An unset or empty variable gives 0, and one too
// long returns its needed size; both yield "".
std::string env(const char* name) {
  char value[32768] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? value : "";
}

// An empty value deletes the variable, so restoring a saved "" leaves it unset as it was before.
void set_env(const char* name, const std::string& value) {
  SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
}

// CRLF endings lose their '\r', and a last line without a newline is still kept.
std::vector<std::string> lines_of(const std::string& path) {
  const std::vector<unsigned char> bytes = krtest::read_file(path);
  std::vector<std::string> lines;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool copy(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

// Process id plus a counter make the name unique across processes and calls, e.g.
// "KrCadOutTest_started_1234_0". These names reach the started programs through the environment or
// the command line.
std::string unique_name(const char* what) {
  static std::atomic<unsigned> counter{0};
  return std::string("KrCadOutTest_") + what + "_" + std::to_string(GetCurrentProcessId()) + "_" +
         std::to_string(counter++);
}

struct DialogSearch {
  DWORD pid;
  HWND except;
  HWND found;
};

// A match is a visible window of the process with the standard dialog class, other than `except`.
// Returning `FALSE` stops `EnumWindows` at the first match.
BOOL CALLBACK find_dialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[16] = {};
  GetClassNameA(window, cls, sizeof cls);
  if (pid == search->pid && window != search->except && lstrcmpA(cls, "#32770") == 0 &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string BinFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  // With no backslash, `find_last_of` gives npos, +1 wraps to 0, and the result is empty.
  return p.substr(0, p.find_last_of('\\') + 1);
}

std::string StandinsFolder() { return BinFolder() + "..\\standins\\"; }

// A return of `WAIT_OBJECT_0` means the handle is signaled, and `WAIT_OBJECT_0 + 1` means messages
// arrived, which are pumped before waiting again. A timeout, a failure or more than `kGuard` in
// total returns false; the unsigned tick difference stays right across a wrap.
bool WaitPumping(HANDLE handle) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, kGuard, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1 || GetTickCount() - start > kGuard) return false;
    krtest::PumpMessages();
  }
}

// The id is written as four little-endian bytes, e.g. 301 (0x12D) becomes {0x2D, 0x01, 0, 0}.
void StoreCadTypeId(int id) {
  const uint32_t v = static_cast<uint32_t>(id);
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 24)};
  ASSERT_GT(bxrWriteSettingofBinary("KRCAD", "CADTYPEID", bytes, sizeof bytes), 0);
}

void SetUserValue(const char* key, const char* name, const char* text) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  // The size counts the terminating null, as `REG_SZ` data carries it.
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(k);
}

// The KRCAD key is removed under both hives, and the three user trees the tests write to are
// removed too, so no value reaches the next test.
void ClearRegistry() {
  const std::string krcad_key = std::string(krlayer::kProductKey) + "\\KRCAD";
  RegDeleteTreeA(HKEY_CURRENT_USER, krcad_key.c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, krcad_key.c_str());
  for (const char* key : {"Software\\Pellam", "Software\\Autodesk", "Software\\ZWSOFT"})
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
}

// FILETIME counts 100 ns units, so 10,000,000 make a second. The start is rounded down to a whole
// second and the end is included, with at most 600 entries. E.g. 10:00:00.7 to 10:00:02.1 gives
// :00, :01 and :02.
std::vector<krcad::LocalTime> SecondsBetween(const SYSTEMTIME& before, const SYSTEMTIME& after) {
  std::vector<krcad::LocalTime> seconds;
  FILETIME a, b;
  SystemTimeToFileTime(&before, &a);
  SystemTimeToFileTime(&after, &b);
  ULARGE_INTEGER from = {{a.dwLowDateTime, a.dwHighDateTime}};
  ULARGE_INTEGER to = {{b.dwLowDateTime, b.dwHighDateTime}};
  const uint64_t second = 10000000;
  from.QuadPart -= from.QuadPart % second;
  for (uint64_t t = from.QuadPart; t <= to.QuadPart && seconds.size() < 600; t += second) {
    FILETIME ft = {static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    SYSTEMTIME st;
    FileTimeToSystemTime(&ft, &st);
    seconds.push_back({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond});
  }
  return seconds;
}

Process::Process(const std::string& program, const std::string& parameters) {
  // Quoting the program keeps a folder with blanks as one argument. `CreateProcessA` may write
  // into the command buffer, hence the writable `data()`.
  std::string command = "\"" + program + "\" " + parameters;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info_))
    info_ = {};
}

// The snapshot is polled until a child of this process runs the named file. With several matches,
// the last in snapshot order wins. The caller owns the returned object, whose thread handle stays
// null; if `OpenProcess` fails, `started()` is false.
Process* Process::ChildRunning(const char* program_name) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kGuard) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
      if (entry.th32ParentProcessID == GetCurrentProcessId() &&
          lstrcmpiA(entry.szExeFile, program_name) == 0)
        found = entry.th32ProcessID;
    CloseHandle(snapshot);
    if (found) {
      auto* process = new Process();
      process->info_.dwProcessId = found;
      process->info_.hProcess =
          OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, found);
      return process;
    }
    krtest::PumpMessages();
    Sleep(10);
  }
  return nullptr;
}

Process::~Process() {
  if (info_.hProcess) {
    // A program still running is ended with code 99, so a test that stops midway leaves nothing
    // running.
    if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hProcess);
    if (info_.hThread) CloseHandle(info_.hThread);
  }
}

int Process::Wait() {
  // -1 covers both a process that never started and one still running after `kGuard`.
  if (!info_.hProcess || !WaitPumping(info_.hProcess)) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return static_cast<int>(code);
}

HWND WaitForDialogOf(const Process& process, HWND except) {
  const DWORD start = GetTickCount();
  HANDLE handle = process.handle();
  while (GetTickCount() - start < kGuard) {
    DialogSearch search = {process.id(), except, nullptr};
    EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    // An exited process can show no more dialogs, so the search ends with null.
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return nullptr;
    // A condition in another process: look again after its next messages.
    if (MsgWaitForMultipleObjects(1, &handle, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
      krtest::PumpMessages();
  }
  return nullptr;
}

std::string WindowText(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The message text sits in the box's child control with id 0xFFFF.
std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

DdeCad::DdeCad(const std::string& service, const std::string& topic) : log_(dir_.file("ddecad.log")) {
  const std::string events = unique_name("ddecad");
  // `signal_` is auto-reset, so each signal releases one wait, one per command. `quit_` is
  // manual-reset and stays set once raised.
  signal_ = CreateEventA(nullptr, FALSE, FALSE, (events + "_signal").c_str());
  quit_ = CreateEventA(nullptr, TRUE, FALSE, (events + "_quit").c_str());
  process_ = new Process(StandinsFolder() + "ddecad.exe",
                         "\"" + service + "\" \"" + topic + "\" \"" + log_ + "\" " + events);
  ready_ = process_->started() && WaitPumping(signal_);
}

DdeCad::~DdeCad() {
  SetEvent(quit_);
  process_->Wait();
  delete process_;
  CloseHandle(signal_);
  CloseHandle(quit_);
}

std::string DdeCad::NextCommand() {
  if (!WaitPumping(signal_)) return {};
  const std::string all = Received();
  // Only bytes appended since the last call are returned, e.g. log "AB" then "ABCD" gives "AB"
  // then "CD". A shorter log gives "" and moves `taken_` back.
  const std::string next = all.substr(taken_ < all.size() ? taken_ : all.size());
  taken_ = all.size();
  return next;
}

std::string DdeCad::Received() const {
  const std::vector<unsigned char> bytes = krtest::read_file(log_);
  return std::string(bytes.begin(), bytes.end());
}

void CadOutTest::SetUp() {
  app_ = dir_.file("app") + "\\";
  temp_ = dir_.file("temp") + "\\";
  ASSERT_TRUE(CreateDirectoryA(app_.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(temp_.c_str(), nullptr));
  // The old TMP and TEMP are kept for `TearDown`, then both point at the test's temp folder.
  saved_tmp_ = env("TMP");
  saved_temp_ = env("TEMP");
  set_env("TMP", dir_.file("temp"));
  set_env("TEMP", dir_.file("temp"));
  // krout and the stand-ins started from the application folder find the
  // layer and the core in the programs' folder.
  const std::string path = env("PATH");
  // `rfind` at 0 tests for a prefix, so the folder is put in front only once.
  if (path.rfind(BinFolder(), 0) != 0) set_env("PATH", BinFolder() + ";" + path);
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, app_, 0);
  set_env("KR_FAKEDXF_LOG", dir_.file("dxf.log"));
  set_env("KR_FAKEDXF_FAIL", "");
  set_env("KR_STANDIN_LOG", dir_.file("started.log"));
  set_env("KR_STANDIN_APL01", "");
  const std::string event = unique_name("started");
  // Auto-reset, so each `WaitForStart` consumes one start signal.
  started_ = CreateEventA(nullptr, FALSE, FALSE, event.c_str());
  set_env("KR_STANDIN_EVENT", event);
  ClearRegistry();
  path_.Drop();
  krcad::SetCurrentId(1);
}

void CadOutTest::TearDown() {
  for (const char* name : {"KR_FAKEDXF_LOG", "KR_FAKEDXF_FAIL", "KR_STANDIN_LOG", "KR_STANDIN_APL01",
                           "KR_STANDIN_EVENT"})
    set_env(name, "");
  // A value that was unset is saved as "", and restoring it removes the variable again.
  set_env("TMP", saved_tmp_);
  set_env("TEMP", saved_temp_);
  krlayer::SetTestPlatform(nullptr, nullptr, nullptr, "", 0);
  ClearRegistry();
  path_.Drop();
  krcad::SetCurrentId(1);
  if (started_) CloseHandle(started_);
}

std::string CadOutTest::owner_text() const {
  // The handle is written as a signed decimal number, the form the DXF log lines are compared
  // against.
  return std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(owner())));
}

void CadOutTest::AddDxfLibrary(const char* form) {
  // The form picks the folder, e.g. "noattr" copies `standins\bxrdxf_noattr\bxrdxf.dll`.
  ASSERT_TRUE(copy(StandinsFolder() + "bxrdxf_" + form + "\\bxrdxf.dll", app_ + "bxrdxf.dll"));
}

void CadOutTest::AddConverter() {
  ASSERT_TRUE(copy(StandinsFolder() + "QVP2DV.exe", app_ + krcad::kConverterName));
}

void CadOutTest::AddKrout(bool real) {
  ASSERT_TRUE(copy((real ? BinFolder() : StandinsFolder()) + "krout.exe", app_ + krcad::kKroutName));
  // The real program takes its texts from the language libraries beside it.
  if (!real) return;
  for (const char* library : {"krresjp.dll", "krrescn.dll"})
    ASSERT_TRUE(copy(BinFolder() + library, app_ + library));
}

void CadOutTest::WriteMainIni(const std::string& text) {
  ASSERT_TRUE(krtest::write_file(app_ + "bxrinfo.ini", text));
}

std::vector<std::string> CadOutTest::DxfCalls() const { return lines_of(dir_.file("dxf.log")); }

std::vector<std::string> CadOutTest::Started() const { return lines_of(dir_.file("started.log")); }

bool CadOutTest::WaitForStart() { return WaitPumping(started_); }

std::vector<std::string> CadOutTest::ArgumentsOfTheStart() {
  EXPECT_TRUE(WaitForStart());
  const std::vector<std::string> starts = Started();
  EXPECT_EQ(starts.size(), 1u);
  // Any count other than one has already failed above; the empty result spares indexing a missing
  // line.
  if (starts.size() != 1) return {};
  const std::vector<std::string> args = SplitCommandLine(starts[0]);
  // The program name is dropped; an empty split gives an empty list.
  return std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end());
}

void CadOutTest::MakeCurrent(int id) {
  // The id goes through `KRCADSettingSetCADTypeID`, the library's own path, using a single
  // selected item carrying it.
  HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 200, owner(),
                             nullptr, nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  SendMessageA(combo, CB_SETITEMDATA, 0, static_cast<LPARAM>(id));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(KRCADSettingSetCADTypeID(combo), 1);
  DestroyWindow(combo);
  ASSERT_EQ(krcad::CurrentId(), id);
}

// E.g. "AB-12.5 X" becomes "AB-12_5X".
std::string SampleBlockModel(const std::string& model) {
  std::string out;
  for (char c : model) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '.') << model;
    if (c != ' ') out += c == '.' ? '_' : c;
  }
  return out;
}

std::string Resource(int id) {
  char text[1024] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

bool OneOf(const std::string& bytes, const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (c == bytes) return true;
  return false;
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  // `CommandLineToArgvW` takes only wide text. Each byte gives at most one UTF-16 unit, so size +
  // 1 units hold the text and its null.
  std::wstring wide(line.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, wide.data(),
                                                      static_cast<int>(wide.size()))));
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(wide.c_str(), &n);
  std::vector<std::string> out;
  for (int i = 0; args && i < n; ++i) {
    char text[4096] = {};
    // Each argument is converted back to ANSI, cut to at most 4095 bytes.
    WideCharToMultiByte(CP_ACP, 0, args[i], -1, text, sizeof text, nullptr, nullptr);
    out.push_back(text);
  }
  LocalFree(args);
  return out;
}

}  // namespace cadtest
