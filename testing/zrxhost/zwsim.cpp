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
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    dialogs.push_back(utf8_of_acp(caption));
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  HMODULE plugin = LoadLibraryA(argv[1]);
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
      std::printf("%s", zrxhost::DumpDrawing().c_str());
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
    } else {
      std::printf("unknown line\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
