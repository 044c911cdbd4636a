// zwsim: the stand-in CAD host as a program. It loads a plug-in DLL, sends
// it the host's entry messages, runs commands and timers by script and
// prints what the host recorded (command line, texts sent for execution,
// message boxes shown, commands, drawing, settings).
//
//   zwsim PLUGIN.dll SCRIPT
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   load | unload              send entry message 1 or 2, print the result
//   command NAME               run a registered command
//   timer                      fire every live timer once
//   setstr SECTION NAME TEXT   store a text setting ("-" for the root section;
//                              the rest of the line is the text)
//   setint SECTION NAME N      store a 4-byte setting
//   getstr SECTION NAME        print a text setting
//   delete SECTION             remove a settings key of the product
//   commands | drawing | records   print the registered commands, the drawing,
//                              or the command line, sent texts, message boxes
//                              and dialogs shown (then cleared; dialogs are
//                              cancelled when they open)
//   input LINE                 queue a line of user input for the host (see
//                              host_state.h); the lines below are also taken
//                              as input lines while a command waits
//   fake KEY VALUE             script the stand-ins of the core libraries
//   core                       print what the stand-ins were asked
//   newdrawing                 start a new empty drawing
//   ini SECTION KEY VALUE      write a value of the main ini file beside the
//                              application layer
//   preview                    print what the jig's preview drew (last redraw)
//   getint | getdouble SECTION NAME   print a 4-byte or 8-byte setting
//   click ID | type ID TEXT | focus ID | query MSG | visible | shot NAME
//                              on the placement options dialog: a button
//                              click, typing into a combo box one character
//                              at a time, the keyboard focus, a message sent
//                              (its answer printed), its visibility, a
//                              screenshot into the artifacts folder
//   press ID KEY | tip ID      in the edit field of a combo box of the
//                              dialog: a key pressed and released ("enter"
//                              or a letter or digit), the tool-tip text it
//                              gives for its text
//   active                     which window is active (main, the options
//                              dialog, none or another)
//   hooked CLASS               the windows of a class ("*" for all) whose
//                              window procedure lies in the plug-in, and
//                              those that were destroyed while it did (since
//                              the last "hooked")
// The parts list dialog takes, when it opens, the queued input lines up to
// "close": rows, select N, csv PATH, click ID, wait FILE (prints the file
// when a started program has written it), shot NAME, drawing, highlighted.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <commctrl.h>

#include "host_state.h"
#include "kr_win_harness.h"

namespace {

constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";

using EntryPoint = int (*)(int, void*);

std::string key_of(const std::string& section) {
  return section == "-" ? kProductKey : std::string(kProductKey) + "\\" + section;
}

// Settings go to the machine and the current user, as the plug-in writes them.
void set_value(const std::string& section, const std::string& name, DWORD kind, const void* data,
               DWORD size) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, key_of(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      continue;
    RegSetValueExA(key, name.c_str(), 0, kind, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
}

std::string get_text(const std::string& section, const std::string& name) {
  char buf[2048] = {};
  DWORD size = sizeof buf - 1, kind = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_of(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<missing>";
  const LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &kind, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? "\"" + std::string(buf) + "\"" : "<missing>";
}

// Code page text of the settings as UTF-8 for printing.
std::string utf8_of_acp(const std::string& text) {
  wchar_t wide[2048] = {};
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 2048);
  return zrxhost::ToUtf8(reinterpret_cast<const char16_t*>(wide));
}

std::string acp_of_utf8(const std::string& text) {
  const std::u16string w = zrxhost::FromUtf8(text);
  char mb[2048] = {};
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(w.c_str()), -1, mb, sizeof mb,
                      nullptr, nullptr);
  return mb;
}

std::string escaped(const std::u16string& text) {
  std::string out;
  for (char c : zrxhost::ToUtf8(text)) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

HWND g_main = nullptr;

// The plug-in's image in memory: a window procedure inside it is the
// plug-in's subclass.
const char* g_plugin_begin = nullptr;
const char* g_plugin_end = nullptr;

void set_plugin_image(HMODULE module) {
  const auto* base = reinterpret_cast<const char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  g_plugin_begin = base;
  g_plugin_end = base + nt->OptionalHeader.SizeOfImage;
}

bool hooked_by_plugin(HWND window) {
  // Read with the window's own character set, so that the procedure itself
  // comes back and not a conversion handle.
  const auto* proc = reinterpret_cast<const char*>(IsWindowUnicode(window)
                                                       ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                                       : GetWindowLongPtrA(window, GWLP_WNDPROC));
  return proc >= g_plugin_begin && proc < g_plugin_end;
}

std::string class_of(HWND window) {
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  return cls;
}

// "Edit 1001 of 1006": class, control id and the id of the control it lies in.
std::string describe(HWND window) {
  std::string text = class_of(window) + " " + std::to_string(GetDlgCtrlID(window));
  HWND parent = GetParent(window);
  if (parent && (GetWindowLongW(parent, GWL_STYLE) & WS_CHILD))
    text += " of " + std::to_string(GetDlgCtrlID(parent));
  return text;
}

// Windows that got WM_DESTROY while the plug-in's procedure was theirs.
std::vector<std::string> g_destroyed_hooked;

LRESULT CALLBACK watch_destroy(int code, WPARAM wparam, LPARAM lparam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && call->message == WM_DESTROY && hooked_by_plugin(call->hwnd))
    g_destroyed_hooked.push_back(describe(call->hwnd));
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

BOOL CALLBACK collect_window(HWND window, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
  return TRUE;
}

void print_hooked(const std::string& cls) {
  auto wanted = [&cls](const std::string& text) {
    return cls == "*" || text.compare(0, cls.size() + 1, cls + " ") == 0;
  };
  std::vector<std::string> lines;
  for (const std::string& d : g_destroyed_hooked)
    if (wanted(d)) lines.push_back("destroyed while hooked: " + d);
  g_destroyed_hooked.clear();
  std::vector<HWND> tops, all;
  EnumThreadWindows(GetCurrentThreadId(), collect_window, reinterpret_cast<LPARAM>(&tops));
  for (HWND top : tops) {
    all.push_back(top);
    EnumChildWindows(top, collect_window, reinterpret_cast<LPARAM>(&all));
  }
  for (HWND w : all)
    if (hooked_by_plugin(w) && wanted(describe(w))) lines.push_back("hooked " + describe(w));
  if (lines.empty()) lines.push_back("hooked none");
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
}

// The drawing with the record keys (made from the clock and random numbers)
// written as <key>.
std::string stable_dump() {
  return std::regex_replace(zrxhost::DumpDrawing(), std::regex("[0-9]{14}-[0-9]{4}"), "<key>");
}
std::string g_csv_path;

// The modeless options dialog of this thread, found by its caption.
HWND options_dialog() {
  struct Find {
    static BOOL CALLBACK each(HWND w, LPARAM out) {
      wchar_t caption[64] = {};
      GetWindowTextW(w, caption, 64);
      if (std::wstring(caption) != L"配置ｵﾌﾟｼｮﾝ") return TRUE;
      *reinterpret_cast<HWND*>(out) = w;
      return FALSE;
    }
  };
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), Find::each, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The file's text (code page bytes) as UTF-8, CR LF shown as "\r".
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  for (const char c : utf8_of_acp(raw)) {
    if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Waits for a file that another process writes, handling this thread's
// messages meanwhile; gives up after a generous bound.
bool wait_for(const std::string& path) {
  for (int i = 0; i < 400; ++i) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    krtest::PumpMessages();
    Sleep(50);
  }
  return false;
}

void screenshot(HWND window, const std::string& name) {
  ShowWindow(window, SW_SHOW);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  krtest::PumpMessages();
  krtest::PixelProbe probe(window);
  std::printf("shot %s\n", probe.ok() && !probe.SaveArtifact(name).empty() ? "saved" : "failed");
}

// What the stand-ins of the core were asked, or the last preview drawing.
void print_side(const std::string& verb) {
  if (verb == "core") {
    for (const char* name : {"bxrbase.dll", "bxrlayer.dll"}) {
      using Report = const char* (*)();
      HMODULE m = GetModuleHandleA(name);
      Report report = m ? reinterpret_cast<Report>(reinterpret_cast<void*>(GetProcAddress(m, "zwfake_report"))) : nullptr;
      if (report) std::printf("%s", utf8_of_acp(report()).c_str());
    }
    return;
  }
  std::vector<std::string> last;
  for (const std::string& l : zrxhost::PreviewLog()) {
    if (l == "redraw") last.clear();
    else last.push_back(l);
  }
  for (const std::string& l : last) std::printf("%s\n", l.c_str());
}

// Lines that act on the options dialog (and the printing verbs that make
// sense while a command runs); false for other lines.
bool options_action(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "core" || verb == "preview") {
    std::printf("(%s)\n", line.c_str());
    print_side(verb);
    return true;
  }
  if (verb != "visible") std::printf("(%s)\n", line.c_str());
  HWND dialog = options_dialog();
  if (verb == "visible") {
    std::printf("options dialog %s\n", !dialog ? "none" : (IsWindowVisible(dialog) ? "shown" : "hidden"));
    return true;
  }
  if (verb == "active") {
    HWND active = GetActiveWindow();
    const char* name = active == g_main   ? "main"
                       : !active          ? "none"
                       : active == dialog ? "options dialog"
                                          : "other";
    std::printf("active %s\n", name);
    return true;
  }
  if (verb == "hooked") {
    std::string cls = "*";
    in >> cls;
    print_hooked(cls);
    return true;
  }
  if (verb != "click" && verb != "type" && verb != "focus" && verb != "query" && verb != "shot" &&
      verb != "press" && verb != "tip")
    return false;
  if (!dialog) {
    std::printf("no options dialog\n");
    return true;
  }
  if (verb == "shot") {
    std::string name;
    in >> name;
    screenshot(dialog, name);
    return true;
  }
  if (verb == "query") {
    std::string msg;
    in >> msg;
    std::printf("answer %lld\n", static_cast<long long>(SendMessageW(dialog, std::strtoul(msg.c_str(), nullptr, 0), 0, 0)));
    return true;
  }
  int id = 0;
  in >> id;
  HWND control = GetDlgItem(dialog, id);
  if (verb == "press" || verb == "tip") {
    HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr);
    if (!edit) {
      std::printf("no edit field\n");
      return true;
    }
    if (verb == "tip") {
      NMTTDISPINFOA request = {};
      request.hdr.hwndFrom = edit;
      request.hdr.code = TTN_GETDISPINFOA;
      SendMessageA(edit, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
      std::printf("tip %s\n", request.lpszText ? utf8_of_acp(request.lpszText).c_str() : "none");
      return true;
    }
    std::string key;
    in >> key;
    const WPARAM vk =
        key == "enter" ? VK_RETURN : static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(key[0])));
    SendMessageW(edit, WM_KEYDOWN, vk, 1);
    SendMessageW(edit, WM_KEYUP, vk, 0xC0000001);
  } else if (verb == "click") {
    SendMessageW(control, BM_CLICK, 0, 0);
  } else if (verb == "focus") {
    SetFocus(control);
  } else {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    const std::u16string text = zrxhost::FromUtf8(rest);
    for (size_t n = 1; n <= text.size(); ++n) {
      SetWindowTextW(control, reinterpret_cast<const wchar_t*>(text.substr(0, n).c_str()));
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(control));
    }
  }
  krtest::PumpMessages();
  return true;
}

void print_rows(HWND list) {
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int r = -1; r < rows; ++r) {
    std::string line = r < 0 ? "header" : "row";
    for (int c = 0; c < columns; ++c) {
      wchar_t text[1024] = {};
      if (r < 0) {
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = 1024;
        SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
      } else {
        LVITEMW item = {};
        item.iSubItem = c;
        item.pszText = text;
        item.cchTextMax = 1024;
        SendMessageW(list, LVM_GETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
      }
      line += " | " + zrxhost::ToUtf8(reinterpret_cast<const char16_t*>(text));
    }
    std::printf("%s\n", line.c_str());
  }
}

// Drives the parts list dialog by the queued lines up to "close".
void drive_parts_list(HWND dialog) {
  HWND list = GetDlgItem(dialog, 1079);
  std::string line;
  while (zrxhost::NextInput(&line)) {
    std::printf("list> %s\n", line.c_str());
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "close") break;
    if (verb == "rows") {
      print_rows(list);
    } else if (verb == "select") {
      const int row = std::atoi(arg.c_str()) - 1;
      LVITEMW item = {};
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      item.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    } else if (verb == "csv") {
      // The save dialog starts in a folder of its own: the full path is typed.
      char full[MAX_PATH] = {};
      GetFullPathNameA(arg.c_str(), MAX_PATH, full, nullptr);
      g_csv_path = utf8_of_acp(full);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1080, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1080)));
      g_csv_path.clear();
    } else if (verb == "click") {
      const int id = std::atoi(arg.c_str());
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    } else if (verb == "wait") {
      if (wait_for(arg)) {
        std::printf("%s\n", file_text(arg).c_str());
        DeleteFileA(arg.c_str());
      } else {
        std::printf("%s not written\n", arg.c_str());
      }
    } else if (verb == "shot") {
      screenshot(dialog, arg);
    } else if (verb == "drawing") {
      std::printf("%s", stable_dump().c_str());
    } else if (verb == "highlighted") {
      std::istringstream dump(stable_dump());
      for (std::string l; std::getline(dump, l);)
        if (l.find(" highlighted") != std::string::npos) std::printf("%s\n", l.c_str());
    } else {
      std::printf("unknown list line\n");
    }
    std::fflush(stdout);
  }
  krtest::DialogDriver::Click(dialog, IDOK);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zwsim PLUGIN.dll SCRIPT\n");
    return 2;
  }
  std::ifstream script(argv[2]);
  if (!script) {
    std::fprintf(stderr, "zwsim: cannot read %s\n", argv[2]);
    return 2;
  }
  zrxhost::Reset();
  krtest::MessageBoxCatcher boxes;
  // Other modal dialogs are recorded by caption and cancelled.
  std::vector<std::string> dialogs;
  krtest::DialogDriver driver([&](HWND dialog) {
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    const std::string title = utf8_of_acp(caption);
    if (title == "部品表") {
      drive_parts_list(dialog);
      return;
    }
    if (title == "配置ｵﾌﾟｼｮﾝ") return;  // modeless: driven by its own lines
    if (!g_csv_path.empty()) {
      // The save-file dialog of the CSV output: the name typed, then OK.
      const std::u16string path = zrxhost::FromUtf8(g_csv_path);
      SetDlgItemTextW(dialog, 1148, reinterpret_cast<const wchar_t*>(path.c_str()));
      krtest::DialogDriver::Click(dialog, IDOK);
      return;
    }
    dialogs.push_back(title);
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  // The host's main window: it owns the browser and takes the activation.
  g_main = CreateWindowW(L"STATIC", L"ZWCAD", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  zrxhost::SetMainWindow(g_main);
  zrxhost::SetActionHandler(options_action);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // Relative paths of the script (CSV files, files written by started
  // programs) are those of the plug-in's folder, the application folder.
  {
    std::string folder = argv[1];
    const size_t slash = folder.find_last_of("\\/");
    if (slash != std::string::npos) SetCurrentDirectoryA(folder.substr(0, slash).c_str());
  }
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (plugin) set_plugin_image(plugin);
  SetWindowsHookExW(WH_CALLWNDPROC, watch_destroy, nullptr, GetCurrentThreadId());
  EntryPoint entry =
      plugin ? reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(plugin, "zcrxEntryPoint"))) : nullptr;
  if (!entry) {
    std::printf("plug-in not loadable: %s\n", argv[1]);
    return 1;
  }
  std::string line;
  size_t boxes_seen = 0, dialogs_seen = 0;
  while (std::getline(script, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::printf("> %s\n", line.c_str());
    if (verb == "load" || verb == "unload") {
      std::printf("result %d\n", entry(verb == "load" ? 1 : 2, plugin));
    } else if (verb == "command") {
      std::string name;
      in >> name;
      if (!zrxhost::RunCommand(zrxhost::FromUtf8(name))) std::printf("unknown command\n");
    } else if (verb == "timer") {
      std::printf("fired %d\n", zrxhost::FireTimers());
    } else if (verb == "setstr" || verb == "setint") {
      std::string section, name, rest;
      in >> section >> name;
      std::getline(in, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      if (verb == "setstr") {
        const std::string text = acp_of_utf8(rest);
        set_value(section, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
      } else {
        const int value = std::atoi(rest.c_str());
        set_value(section, name, REG_BINARY, &value, 4);
      }
    } else if (verb == "getint" || verb == "getdouble") {
      std::string section, name;
      in >> section >> name;
      unsigned char buf[8] = {};
      DWORD size = sizeof buf, kind = 0;
      HKEY key = nullptr;
      LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, key_of(section).c_str(), 0, KEY_READ, &key);
      if (rc == ERROR_SUCCESS) {
        rc = RegQueryValueExA(key, name.c_str(), nullptr, &kind, buf, &size);
        RegCloseKey(key);
      }
      if (rc != ERROR_SUCCESS) {
        std::printf("<missing>\n");
      } else if (verb == "getint") {
        int32_t v = 0;
        std::memcpy(&v, buf, 4);
        std::printf("%d\n", v);
      } else {
        double v = 0;
        std::memcpy(&v, buf, 8);
        std::printf("%g (%lu bytes)\n", v, static_cast<unsigned long>(size));
      }
    } else if (verb == "getstr") {
      std::string section, name;
      in >> section >> name;
      std::printf("%s\n", utf8_of_acp(get_text(section, name)).c_str());
    } else if (verb == "delete") {
      std::string section;
      in >> section;
      for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RegDeleteTreeA(root, key_of(section).c_str());
    } else if (verb == "commands") {
      for (const zrxhost::Command& c : zrxhost::Commands())
        std::printf("%s %s %s flags=%d\n", zrxhost::ToUtf8(c.group).c_str(),
                    zrxhost::ToUtf8(c.global_name).c_str(), zrxhost::ToUtf8(c.local_name).c_str(),
                    c.flags);
      std::printf("reactors %d timers %zu\n", zrxhost::ReactorCount(), zrxhost::Timers().size());
    } else if (verb == "drawing") {
      std::printf("%s", stable_dump().c_str());
    } else if (verb == "records") {
      std::printf("command line \"%s\"\n", escaped(zrxhost::CommandLine()).c_str());
      for (const std::u16string& text : zrxhost::SentTexts())
        std::printf("sent \"%s\"\n", escaped(text).c_str());
      for (; boxes_seen < boxes.boxes().size(); ++boxes_seen)
        std::printf("box \"%s\" \"%s\"\n", utf8_of_acp(boxes.boxes()[boxes_seen].caption).c_str(),
                    utf8_of_acp(boxes.boxes()[boxes_seen].text).c_str());
      for (; dialogs_seen < dialogs.size(); ++dialogs_seen)
        std::printf("dialog \"%s\"\n", dialogs[dialogs_seen].c_str());
      zrxhost::ClearRecords();
    } else if (verb == "input") {
      std::string rest;
      std::getline(in, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      zrxhost::QueueInput(rest);
    } else if (verb == "fake") {
      std::string key, value;
      in >> key;
      std::getline(in, value);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      for (const char* name : {"bxrbase.dll", "bxrlayer.dll"}) {
        using Set = void (*)(const char*, const char*);
        HMODULE m = GetModuleHandleA(name);
        Set set = m ? reinterpret_cast<Set>(reinterpret_cast<void*>(GetProcAddress(m, "zwfake_set"))) : nullptr;
        if (set) set(key.c_str(), value.c_str());
      }
    } else if (verb == "core" || verb == "preview") {
      print_side(verb);
    } else if (verb == "ini") {
      // A value of the main ini file in the application folder.
      std::string section, key, value;
      in >> section >> key;
      std::getline(in, value);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      char path[MAX_PATH] = {};
      GetModuleFileNameA(GetModuleHandleA("bxrlayer.dll"), path, MAX_PATH);
      std::string ini = path;
      ini = ini.substr(0, ini.find_last_of("\\/") + 1) + "bxrinfo.ini";
      WritePrivateProfileStringA(section.c_str(), key.c_str(), acp_of_utf8(value).c_str(), ini.c_str());
    } else if (verb == "newdrawing") {
      zrxhost::ClearDrawing();
    } else if (verb == "document") {
      int n = 0;
      in >> n;
      zrxhost::ActivateDocument(n);
    } else if (!options_action(line)) {
      std::printf("unknown line\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
