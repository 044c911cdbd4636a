// The browser's process of the hand-over tests: a program that loads
// bxrlayer.dll as the standalone program and the CAD plug-ins do, so that it
// shares the layer's data section with the list program of the tests
// (testing/listpeer). Copied into the test's application folder, it takes
// that folder for its settings and resources.
//
//   layer_browser_peer list OUT          the browser on the sample bolt row;
//        presses the command panel's parts list button (the list program
//        named by SET/PARTSLISTEXENAME) and keeps answering until the list
//        program's record (KR_LIST_PEER_OUT) is written;
//   layer_browser_peer shell OUT PEER    the browser in the modal shell; the
//        list program PEER stores a bearing row, then a search text, and
//        asks the shell to show them;
//   layer_browser_peer showup OUT PEER   the browser's host minimised, then
//        an editor's window set as current: PEER raises each with
//        BxrShowUpCmd.
// OUT receives name=value items, each ended by a NUL byte. Exit code 0 when
// OUT was written.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kr_peer_record.h"
#include "bxrlayer/shared.h"

extern "C" {
HWND BxrCreateCmdEx(HWND host, HWND owner, int app_code, int mode, const char* partsid,
                    const char* search);
int BxrCreateKestrel(HWND owner, int app_code, char* partsid);
BOOL BxrExitCmd(void);
int KRSetKRMainModuleFileName(const char* name);
int bxrGetCurSelectedCatID(void);
int bxrGetCurPartsID(char* buf, int size);
int bxrGetMakerID(void);
int bxrGetMakerName(char* buf, int size);
int bxrGetMakerPartsNameEx(char* buf, int size, const char* separator, int exclude_maker,
                           int from_parent);
int bxrGetPartsModelName(char* buffer, int size);
int bxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator, int editable_only);
int bxrGetCurrentCatURL(char* url, int size, char* program, int program_size);
}

namespace {

constexpr int kLocalCode = 0x21080023;  // the standalone edition on a local catalog
constexpr char kBoltRow[] = "CATID=4\tDTID=3\t";
constexpr char kBearingRow[] = "CATID=11\tDTID=2\t";
constexpr char kWashersTitle[] = "Plain washers ISO 7089 (JIS B 1256)";
constexpr int kPartsListButton = 1235;

krtest::PeerRecord g_out;

void put(const char* name, const std::string& value) { g_out.Put(name, value); }
void put_number(const char* name, unsigned long long value) { g_out.PutNumber(name, value); }
void put_window(const char* name, HWND window) {
  put_number(name, reinterpret_cast<uintptr_t>(window));
}

int write_out(const char* file) { return g_out.Write(file) ? 0 : 2; }

template <class Getter>
std::string text_of(Getter get, int size = 1024) {
  std::string buf(static_cast<size_t>(size), '\0');
  get(buf.data(), size);
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Keeps answering messages until `done` holds or 60 s have passed.
template <class Done>
bool pump_until(Done done) {
  const ULONGLONG end = GetTickCount64() + 60000;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    pump();
  }
  return true;
}

// Runs the list program with `args`, answering messages meanwhile.
int run_peer(const std::string& peer, const std::string& args) {
  std::string cmd = "\"" + peer + "\" " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return -1;
  CloseHandle(pi.hThread);
  const bool ended = pump_until([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; });
  DWORD code = static_cast<DWORD>(-1);
  if (ended) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// The value of one item of the list program's record.
std::string peer_item(const std::string& name) {
  char file[MAX_PATH] = {};
  GetEnvironmentVariableA("KR_LIST_PEER_OUT", file, sizeof file);
  auto record = krtest::ReadPeerRecord(file);
  return record[name];
}

LRESULT CALLBACK host_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_SIZE) {
    HWND main = GetWindow(window, GW_CHILD);
    if (main) MoveWindow(main, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

HWND make_window(const char* title) {
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = host_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "KrBrowserPeerHost";
    atom = RegisterClassA(&wc);
  }
  HWND w = CreateWindowA("KrBrowserPeerHost", title, WS_OVERLAPPEDWINDOW, 0, 0, 1000, 760,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  return w;
}

// The command panel: the main dialog's child that holds the parts list
// button.
HWND command_panel(HWND main) {
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, kPartsListButton)) return child;
  return nullptr;
}

// The parts line the current part makes, from the browser's own answers.
std::string expected_line() {
  const std::string items =
      text_of([](char* b, int n) { return bxrGetMakerPartsNameEx(b, n, "/", 1, 0); });
  const std::string option =
      text_of([](char* b, int n) { return bxrGetCurPartsOptionDataStr(b, n, "\r\n", 0); }, 3072);
  const std::string link =
      text_of([](char* b, int n) { return bxrGetCurrentCatURL(b, n, nullptr, 0); });
  return "1:" + std::to_string(bxrGetMakerID()) + ";2:" + text_of(bxrGetMakerName) + ";4:" +
         items + ";3:" + text_of(bxrGetPartsModelName) + ";5:" + text_of(bxrGetCurPartsID) +
         ";6:" + option + ";7:" + link + ";8:1\n";
}

int list_mode() {
  HWND host = make_window("browser");
  HWND main = BxrCreateCmdEx(host, nullptr, kLocalCode, 0, kBoltRow, nullptr);
  pump();
  put_window("main", main);
  put_number("msg", KRGetKRListMsgID(nullptr));
  put_number("cat", static_cast<unsigned long long>(bxrGetCurSelectedCatID()));
  put_number("maker_id", static_cast<unsigned long long>(bxrGetMakerID()));
  put("parts_id", text_of(bxrGetCurPartsID));
  put("line", expected_line());
  HWND panel = command_panel(main);
  put_window("panel", panel);
  if (panel)
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kPartsListButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel, kPartsListButton)));
  put_number("answered", pump_until([] { return !peer_item("end").empty(); }) ? 1 : 0);
  BxrExitCmd();
  return 0;
}

HWND g_shell = nullptr;
std::string g_peer;

void CALLBACK shell_steps(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // The shell is the browser's current command window.
  g_shell = static_cast<HWND>(BxrSetCurhWnd(nullptr));
  BxrSetCurhWnd(g_shell);
  put_number("before", static_cast<unsigned long long>(bxrGetCurSelectedCatID()));
  ShowWindow(g_shell, SW_MINIMIZE);
  put_number("show_exit", static_cast<unsigned long long>(
                              run_peer(g_peer, std::string("show \"") + kBearingRow + "\"")));
  pump_until([] { return bxrGetCurSelectedCatID() == 11; });
  put_number("shown", static_cast<unsigned long long>(bxrGetCurSelectedCatID()));
  put_number("iconic", IsIconic(g_shell) ? 1 : 0);
  put_number("visible", IsWindowVisible(g_shell) ? 1 : 0);
  put_number("topmost", (GetWindowLongA(g_shell, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
  put_number("search_exit", static_cast<unsigned long long>(
                                run_peer(g_peer, std::string("search \"") + kWashersTitle + "\"")));
  pump_until([] { return bxrGetCurSelectedCatID() == 10; });
  put_number("searched", static_cast<unsigned long long>(bxrGetCurSelectedCatID()));
  char left[1024] = {};
  KR_CommPartsData_GetSearchStr(left, sizeof left);
  put("search_left", left);
  PostMessageA(g_shell, WM_CLOSE, 0, 0);
}

int shell_mode(const char* peer) {
  g_peer = peer;
  char partsid[1024] = {};
  std::snprintf(partsid, sizeof partsid, "%s", kBoltRow);
  SetTimer(nullptr, 0, 200, shell_steps);
  put_number("result", static_cast<unsigned long long>(BxrCreateKestrel(nullptr, kLocalCode, partsid)));
  return 0;
}

int showup_mode(const char* peer) {
  HWND host = make_window("browser");
  BxrCreateCmdEx(host, nullptr, kLocalCode, 0, kBoltRow, nullptr);
  pump();
  HWND editor = make_window("editor");
  put_window("host", host);
  put_window("editor", editor);
  struct Case {
    const char* name;
    HWND current;  // null: as the browser set it
    HWND raised;
  } cases[] = {{"host", nullptr, host}, {"editor", editor, editor}, {"back", host, host}};
  for (const Case& c : cases) {
    if (c.current) BxrSetCurhWnd(c.current);
    ShowWindow(c.raised, SW_MINIMIZE);
    pump();
    const int code = run_peer(peer, "showup");
    pump();
    put((std::string(c.name) + "_shown").c_str(), code == 0 ? peer_item("shown") : "failed");
    put_number((std::string(c.name) + "_iconic").c_str(), IsIconic(c.raised) ? 1 : 0);
  }
  BxrExitCmd();
  DestroyWindow(editor);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  const char* name = std::strrchr(self, '\\');
  KRSetKRMainModuleFileName(name ? name + 1 : self);
  char layer[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("bxrlayer.dll"), layer, sizeof layer);
  put("layer_file", layer);
  if (argc < 3) return 1;
  const std::string mode = argv[1];
  int rc = 1;
  if (mode == "list") rc = list_mode();
  if (mode == "shell" && argc == 4) rc = shell_mode(argv[3]);
  if (mode == "showup" && argc == 4) rc = showup_mode(argv[3]);
  if (rc != 0) return rc;
  return write_out(argv[2]);
}
