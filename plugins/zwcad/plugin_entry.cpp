// The plug-in's entry: load and unload, command registration with the
// optional name prefix, the one-shot menu timer and the command KRDOC.
#include "plugin_entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "acad_settings.h"
#include "bxrbase/strings.h"
#include "core_binding.h"
#include "kr_wide_text.h"
#include "leader_command.h"
#include "place_command.h"
#include "placed_parts_list.h"
#include "placement_options.h"
#include "plugin_settings.h"
#include "zrxhost.h"

namespace krzw {

namespace {

constexpr const char16_t kGroupName[] = u"KESTRELACAD_GROUP";
constexpr int kNameUnits = 260;  // 259 characters and the terminator
constexpr unsigned kMenuDelay = 4000;

// This handle is set by SetModuleInstance. It is pushed as the resource handle and passed as the
// owner of each command.
void* g_instance = nullptr;
ZcApDocManagerReactor* g_reactor = nullptr;
uintptr_t g_menu_timer = 0;
// This holds the group name used at registration, so the same name is removed at clean-up.
std::u16string g_registered_group;

void CmdKRDOC() { BoundKROpenOnLineSiryou(zdsw_zcadMainWnd()); }

struct CommandEntry {
  const char* name;
  ZcCommandFunc func;
};
constexpr CommandEntry kCommands[] = {{"KR2D", CmdKR2D},
                                      {"KRREFER", CmdKRREFER},
                                      {"KRLEADER", CmdKRLEADER},
                                      {"KRLIST", CmdKRLIST},
                                      {"KRDOC", CmdKRDOC}};

// Returns null when the service is missing or is not of the given class.
ZcRxObject* service(const char16_t* name, const char16_t* class_name) {
  ZcRxObject* obj = zcrxServiceAt(name);
  return obj && zcrxServiceIsA(obj, class_name) ? obj : nullptr;
}

ZcRxObject* command_stack() { return service(u"ZCAD_REGISTERED_COMMANDS", u"ZcEdCommandStack"); }

// The prefixed form of a name ("%s%s" of the stored prefix and the name), or
// the name alone when the prefix is empty or blank.
std::u16string command_name(const char* name) {
  char prefix[260] = {};
  krplug::ReadSettingStr("", "CMDNAMEKEY", prefix, sizeof prefix);
  std::string full = name;
  if (!bxrIsStrNullSpace(prefix)) full = std::string(prefix) + name;
  char16_t wide[kNameUnits];
  krplug::MbToWide(full.c_str(), wide, kNameUnits);
  return wide;
}

// The group name gets the same prefix as the commands. Each command is registered with one name
// for both its global and local forms.
void register_command(ZcRxObject* stack, const CommandEntry& entry) {
  const std::u16string group = command_name("KESTRELACAD_GROUP");
  const std::u16string name = command_name(entry.name);
  g_registered_group = group;
  zcedCommandStackAddCommand(stack, group.c_str(), name.c_str(), name.c_str(), kZcCmdTransparent,
                             entry.func, nullptr, -1, g_instance);
}

// Unload and the clean-up of a failed load.
void clean_up(bool unload) {
  if (unload) SavePlacementOptions();
  if (g_reactor) {
    zcDocManagerRemoveReactor(zcDocManagerPtr(), g_reactor);
    delete g_reactor;
    g_reactor = nullptr;
  }
  BoundBxrExitCmd();
  if (ZcRxObject* stack = command_stack()) {
    if (!g_registered_group.empty()) zcedCommandStackRemoveGroup(stack, g_registered_group.c_str());
  }
  g_registered_group.clear();
  if (g_menu_timer) {
    zcKillThreadTimer(g_menu_timer);
    g_menu_timer = 0;
  }
  if (unload) {
    UnbindBxrBaseLibrary();
    UnbindBxrLayerLibrary();
  }
}

int load(void* app) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (ZcRxObject* linker = service(u"DynamicLinker", u"ZcRxDynamicLinker")) {
    zcrxDynamicLinkerUnlockApplication(linker, app);
    zcrxDynamicLinkerRegisterAppMDIAware(linker, app);
  }
  // No library is bound yet at this point, so clean_up(false) needs no unbinding.
  if (!BindBxrBaseLibrary(g_instance)) {
    zcutPrintf(u"\nBaseDllのﾛｰﾄﾞが失敗しました。\n");
    clean_up(false);
    return kZcrxRetError;
  }
  if (!BindBxrLayerLibrary(g_instance)) {
    // clean_up(false) does not unbind, so the base library already bound is released here.
    UnbindBxrBaseLibrary();
    zcutPrintf(u"\nLayerDllのﾛｰﾄﾞが失敗しました。\n");
    clean_up(false);
    return kZcrxRetError;
  }
  ZcApDocManager* dm = zcDocManagerPtr();
  // The instance is pushed once for the whole setup and again around registration. The two pops
  // below match these pushes.
  zcDocManagerPushResourceHandle(dm, g_instance);
  LoadPlacementOptions();
  g_reactor = NewDocReactor();
  zcDocManagerAddReactor(dm, g_reactor);
  zcDocManagerPushResourceHandle(dm, g_instance);
  if (ZcRxObject* stack = command_stack())
    for (const CommandEntry& entry : kCommands) register_command(stack, entry);
  zcDocManagerPopResourceHandle(dm);
  KRAcadSetDefaultSettings();
  KRAcadLoadSettings();
  zcDocManagerPopResourceHandle(dm);
  // The one-shot timer that later loads the stored menu file.
  g_menu_timer = zcSetThreadTimer(kMenuDelay, MenuTimerProc);
  return kZcrxRetOk;
}

}  // namespace

void SetModuleInstance(void* instance) { g_instance = instance; }
void* ModuleInstance() { return g_instance; }

// Example: C:\m\a.mnu gives (Command "_Menuload" "C:/m/a.mnu") with a trailing blank. The command
// is empty on any refusal.
bool MenuLoadCommand(const char* path, char16_t* command, int size) {
  if (!command || size <= 0) return false;
  command[0] = 0;
  if (bxrIsStrNullSpace(path)) return false;
  // The path goes into a command line the host executes: a double quote or a
  // control character would end the quoted text or the line.
  for (const char* p = path; *p; ++p)
    if (*p == '"' || (static_cast<unsigned char>(*p) < 0x20)) return false;
  char slashed[1024] = {};
  bxr_strncpy(slashed, path, sizeof slashed);
  bxrreplacechar(slashed, '\\', '/');
  char16_t wide[kNameUnits];
  if (!krplug::MbToWide(slashed, wide, kNameUnits)) return false;
  const std::u16string text = u"(Command \"_Menuload\" \"" + std::u16string(wide) + u"\") ";
  // `size` must also leave room for the terminator.
  if (text.size() >= static_cast<size_t>(size)) return false;
  std::memcpy(command, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return true;
}

void MenuTimerProc(uintptr_t timer_id) {
  // The timer is killed at once, so the menu load runs a single time.
  zcKillThreadTimer(timer_id);
  if (timer_id == g_menu_timer) g_menu_timer = 0;
  char path[1024] = {};
  krplug::ReadSettingStr("", "ZWMENU", path, sizeof path);
  if (bxrIsStrNullSpace(path)) return;
  char16_t command[kNameUnits];
  if (!MenuLoadCommand(path, command, kNameUnits)) {
    zcutPrintf(u"\nZWMENUのメニューファイル名は読み込めません。\n");
    return;
  }
  ZcApDocManager* dm = zcDocManagerPtr();
  // The stored menu name is cleared only when the command was handed over, so a failed send
  // retries on the next load.
  if (zcDocManagerSendStringToExecute(dm, zcDocManagerCurDocument(dm), command, 1, 0, 0) == 0)
    krplug::WriteSettingStr("", "ZWMENU", "");
}

// Any exception becomes an error return. Messages other than init and unload succeed without
// action.
int EntryPoint(int msg, void* app) {
  try {
    if (msg == kZcrxInitAppMsg) return load(app);
    if (msg == kZcrxUnloadAppMsg) clean_up(true);
    return kZcrxRetOk;
  } catch (...) {
    return kZcrxRetError;
  }
}

}  // namespace krzw
