// The stand-in host's services: the service registry with the dynamic linker
// and the command stack, the document manager with its reactors and
// resource handles, the frame and main window, the command line, thread
// timers, and the records that the driver program and the tests read.
#include <algorithm>
#include <cstring>

#include "host_model.h"
#include "host_state.h"

// Services are told apart only by this class name, which zcrxServiceIsA compares exactly, case
// included.
struct ZcRxObject {
  std::u16string class_name;
};
struct ZcApDocument {
  int number = 1;
};
// Reactors are kept in the order they were added, and duplicates are allowed. Resources form a
// stack of module handles that is pushed and popped from the back.
struct ZcApDocManager {
  std::vector<ZcApDocManagerReactor*> reactors;
  std::vector<void*> resources;
};

namespace zrxhost {

namespace {

// These two objects are the only services. The linker and command stack calls accept a service
// only by comparing its pointer to one of them.
ZcRxObject g_linker{u"ZcRxDynamicLinker"};
ZcRxObject g_stack{u"ZcEdCommandStack"};
// The two documents are fixed, and g_current always points at one of them.
ZcApDocument g_documents[2] = {{1}, {2}};
ZcApDocument* g_current = &g_documents[0];
ZcApDocManager g_doc_manager;
Options g_options;
// Commands stay in registration order, and their global names are unique ignoring case.
std::vector<Command> g_commands;
std::vector<Timer> g_timers;
// Timer ids start at 1 and Reset does not rewind them, so zcSetThreadTimer can use 0 for failure
// and ids stay distinct across resets.
uintptr_t g_next_timer = 1;
std::u16string g_command_line;
std::vector<std::u16string> g_sent;
std::vector<std::u16string> g_unlocked;
void* g_main_window = nullptr;

// Names compare ignoring case by upper-casing both sides, so "line" matches "LINE".
bool same_name(const std::u16string& a, const std::u16string& b) { return Upper(a) == Upper(b); }

}  // namespace

// The main window and the timer id counter survive a Reset.
void Reset() {
  g_options = Options();
  g_commands.clear();
  g_timers.clear();
  g_doc_manager = ZcApDocManager();
  g_current = &g_documents[0];
  g_unlocked.clear();
  ResetInput();
  ClearRecords();
  NewDrawing();
}

Options& HostOptions() { return g_options; }
void SetMainWindow(void* window) { g_main_window = window; }
const std::vector<Command>& Commands() { return g_commands; }
const std::vector<Timer>& Timers() { return g_timers; }
int ReactorCount() { return static_cast<int>(g_doc_manager.reactors.size()); }
int ResourceDepth() { return static_cast<int>(g_doc_manager.resources.size()); }
const std::vector<std::u16string>& UnlockedApps() { return g_unlocked; }
const std::u16string& CommandLine() { return g_command_line; }
const std::vector<std::u16string>& SentTexts() { return g_sent; }

void ClearRecords() {
  g_command_line.clear();
  g_sent.clear();
  ClearPreviewLog();
}

// Numbers outside 1..2 give null, and ActivateDocument then does nothing.
ZcApDocument* DocumentByNumber(int number) {
  return number >= 1 && number <= 2 ? &g_documents[number - 1] : nullptr;
}

int CurrentDocumentNumber() { return g_current->number; }

void ActivateDocument(int number) {
  ZcApDocument* doc = DocumentByNumber(number);
  if (!doc || doc == g_current) return;
  // Works on a copy, so a reactor that adds or removes reactors during a notification does not
  // disturb this loop. The notifications that fire still go to the old list.
  const std::vector<ZcApDocManagerReactor*> reactors = g_doc_manager.reactors;
  for (ZcApDocManagerReactor* r : reactors)
    if (r->documentToBeDeactivated) r->documentToBeDeactivated(r->self, g_current);
  for (ZcApDocManagerReactor* r : reactors)
    if (r->documentToBeActivated) r->documentToBeActivated(r->self, doc);
  // The switch happens between the two phases: documentToBeActivated still sees the old current
  // document, and documentActivated sees the new one.
  g_current = doc;
  for (ZcApDocManagerReactor* r : reactors)
    if (r->documentActivated) r->documentActivated(r->self, doc);
}

// The first name match wins, and a match without a function still counts as found.
bool RunCommand(const std::u16string& name) {
  for (const Command& c : g_commands) {
    if (!same_name(c.global_name, name)) continue;
    if (c.func) c.func();
    return true;
  }
  return false;
}

int FireTimers() {
  // Uses a snapshot, so timers added or killed by a procedure do not change this pass. A timer
  // killed by an earlier procedure still fires once, and the count includes it.
  const std::vector<Timer> live = g_timers;
  for (const Timer& t : live)
    if (t.proc) t.proc(t.id);
  return static_cast<int>(live.size());
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    // A high surrogate joins with the next unit. For example, D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = U+1F600. A high surrogate in the last position is written as three bytes.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    uint32_t c = b;
    int more = 0;
    // The lead byte decides how many continuation bytes follow. A sequence cut short by the end of
    // the text uses only the bytes present. A byte below 0xC0 passes through as its own value.
    if (b >= 0xF0) {
      c = b & 0x07;
      more = 3;
    } else if (b >= 0xE0) {
      c = b & 0x0F;
      more = 2;
    } else if (b >= 0xC0) {
      c = b & 0x1F;
      more = 1;
    }
    ++i;
    for (; more > 0 && i < text.size(); --more, ++i)
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // Code points above the basic plane split into surrogates. For example, U+1F600 minus 0x10000
    // is 0xF600, which gives D83D and DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace zrxhost

using namespace zrxhost;

extern "C" {

ZcRxObject* zcrxServiceAt(const char16_t* name) {
  const std::u16string n = u16(name);
  // Each service exists only while its option is on; otherwise the caller gets null.
  if (n == u"DynamicLinker" && g_options.has_dynamic_linker) return &g_linker;
  if (n == u"ZCAD_REGISTERED_COMMANDS" && g_options.has_command_stack) return &g_stack;
  return nullptr;
}

int zcrxServiceIsA(const ZcRxObject* service, const char16_t* class_name) {
  return service && service->class_name == u16(class_name) ? 1 : 0;
}

int zcrxDynamicLinkerUnlockApplication(ZcRxObject* linker, void* app) {
  if (linker != &g_linker) return 0;
  // Records "unlock app" or "unlock null". This call reports success as 1 and failure as 0, not as
  // a status code.
  g_unlocked.push_back(u"unlock " + FromUtf8(app ? "app" : "null"));
  return 1;
}

int zcrxDynamicLinkerRegisterAppMDIAware(ZcRxObject* linker, void* app) {
  if (linker != &g_linker) return eInvalidInput;
  g_unlocked.push_back(u"mdi-aware " + FromUtf8(app ? "app" : "null"));
  return eOk;
}

int zcedCommandStackAddCommand(ZcRxObject* stack, const char16_t* group, const char16_t* global_name,
                               const char16_t* local_name, int flags, ZcCommandFunc func,
                               void* /*context*/, int /*func_code*/, void* resource) {
  // The context and function code are ignored. An empty global name is refused, but an empty group
  // or local name is accepted.
  if (stack != &g_stack || !group || !global_name || !local_name || !*global_name)
    return eInvalidInput;
  for (const Command& c : g_commands)
    if (same_name(c.global_name, global_name)) return eDuplicateKey;
  g_commands.push_back({group, global_name, local_name, flags, func, resource});
  return eOk;
}

int zcedCommandStackRemoveGroup(ZcRxObject* stack, const char16_t* group) {
  if (stack != &g_stack || !group) return eInvalidInput;
  const std::u16string g = u16(group);
  const size_t before = g_commands.size();
  g_commands.erase(std::remove_if(g_commands.begin(), g_commands.end(),
                                  [&](const Command& c) { return same_name(c.group, g); }),
                   g_commands.end());
  // Removes every command of the group, ignoring case, and reports eKeyNotFound only when none
  // matched.
  return g_commands.size() == before ? eKeyNotFound : eOk;
}

ZcApDocManager* zcDocManagerPtr(void) { return &g_doc_manager; }

int zcDocManagerAddReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor) {
  if (!dm || !reactor) return eInvalidInput;
  dm->reactors.push_back(reactor);
  return eOk;
}

int zcDocManagerRemoveReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor) {
  if (!dm) return eInvalidInput;
  // Removes only the first occurrence of a reactor that was added twice.
  auto it = std::find(dm->reactors.begin(), dm->reactors.end(), reactor);
  if (it == dm->reactors.end()) return eKeyNotFound;
  dm->reactors.erase(it);
  return eOk;
}

int zcDocManagerPushResourceHandle(ZcApDocManager* dm, void* module) {
  if (!dm) return eInvalidInput;
  dm->resources.push_back(module);
  return eOk;
}

int zcDocManagerPopResourceHandle(ZcApDocManager* dm) {
  // Popping an empty stack fails rather than going below zero.
  if (!dm || dm->resources.empty()) return eInvalidInput;
  dm->resources.pop_back();
  return eOk;
}

// Any non-null manager yields the host's single current document.
ZcApDocument* zcDocManagerCurDocument(ZcApDocManager* dm) { return dm ? g_current : nullptr; }

int zcDocumentFileName(const ZcApDocument* doc, char16_t* buf, int size) {
  if (!doc || !buf || size <= 0) return eInvalidInput;
  const std::u16string name = u"Drawing" + FromUtf8(std::to_string(doc->number)) + u".dwg";
  // The size counts UTF-16 units including the terminator, so "Drawing1.dwg" (12 units) needs a
  // size of at least 13.
  if (static_cast<int>(name.size()) >= size) return eInvalidInput;
  std::memcpy(buf, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  return eOk;
}

int zcDocManagerSendStringToExecute(ZcApDocManager* dm, ZcApDocument* doc, const char16_t* text,
                                    int /*activate*/, int /*wrap_up_inactive_doc*/, int /*echo*/) {
  if (!dm || !doc || !text) return eInvalidInput;
  // The text is always recorded, but it is typed into a waiting input request only when the
  // configured result is 0. That configured value is what the caller gets back.
  g_sent.push_back(text);
  // While an input request waits, the text is what the user typed there.
  if (g_options.send_string_result == 0) TypeIntoWaitingInput(text);
  return g_options.send_string_result;
}

// Both calls return the same window, which is null until SetMainWindow is called.
void* zcedGetZcadFrame(void) { return g_main_window; }
void* zdsw_zcadMainWnd(void) { return g_main_window; }

int zcutPrintf(const char16_t* text) {
  // Texts are concatenated as given, with no line break added.
  if (text) g_command_line += text;
  return eOk;
}

uintptr_t zcSetThreadTimer(unsigned milliseconds, ZcTimerProc proc) {
  if (!proc) return 0;
  // The interval is stored but FireTimers ignores it.
  g_timers.push_back({g_next_timer, milliseconds, proc});
  return g_next_timer++;
}

int zcKillThreadTimer(uintptr_t timer_id) {
  auto it = std::find_if(g_timers.begin(), g_timers.end(),
                         [&](const Timer& t) { return t.id == timer_id; });
  // Returns 0 for an unknown id and 1 once the timer is removed.
  if (it == g_timers.end()) return 0;
  g_timers.erase(it);
  return 1;
}

}  // extern "C"
