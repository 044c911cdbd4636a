// StartExtrCmd and RunPartsCommand of the parts command.
#include "parts_command.h"

#include <cctype>
#include <cstring>

#include "core_binding.h"
#include "element_props.h"
#include "hvhost_ops.h"
#include "kr_port.h"
#include "parts_settings.h"
#include "placement.h"

namespace hvparts {

namespace {

constexpr unsigned kWmCommand = 0x0111;  // the window system's command message
constexpr int kHelpCommand = 166;

// Copied by SetCommandHooks. Each use checks its member, and a missing one answers 0 or does
// nothing.
CommandHooks g_hooks = {};
// Set by StartExtrCmdEntry before the command runs. The help callback, the agreement and the
// catalog window all use it.
void* g_host_window = nullptr;
int g_entry_value = 0;
PlacementContext g_context;
// Filled by PresetFromStartElement or through MutablePartsIdBuffer and handed to the catalog. It
// is cleared after every catalog call, so a preset applies to one call only.
char g_parts_id[kPartsIdSize];
// Starts at the defaults and is replaced by the stored settings at each command start.
hvset::PlacementSettings g_placement = hvset::DefaultPlacementSettings();
hvset::PartsTextSettings g_text;

std::string load_string(int id) {
  char buf[512] = {};
  if (g_hooks.load_string) g_hooks.load_string(id, buf, sizeof buf);
  return buf;
}

// The browser's help command reaches the host's help.
void help_callback() { hvhost::SendTo(g_host_window, kWmCommand, kHelpCommand, 2); }

void unbind_both() {
  UnbindBxrBaseLibrary();
  UnbindBxrLayerLibrary();
}


void load_text_settings() {
  uint8_t attr[hvhost::kTextAttrSize] = {};
  hvhost::CurrentTextAttributes(attr);
  int16_t style = 0;
  uint16_t flags = 0;
  std::memcpy(&style, attr + hvhost::kTextAttrStyle, 2);
  std::memcpy(&flags, attr + hvhost::kTextAttrFlags, 2);
  // Style is the 2-byte style field. Plot mode is 0 when bit 0 of the flags is set, else 1: flags
  // 3 give 0 and flags 2 give 1.
  g_text = hvset::LoadTextSettings(style, (flags & 1) ? 0 : 1);
}

}  // namespace

void SetCatalogInputModes() {
  // Set before each catalog call, so every call starts from the same input modes.
  hvhost::InputMode(12, 1);
  hvhost::InputMode(3, 0x2100001);
  hvhost::InputMode(13, 32);
  hvhost::Call(hvhost::kMsgInputMode, 17, 2830);
}

std::string CommandString(int id) { return load_string(id); }
void WaitCursor(bool on) {
  if (g_hooks.wait_cursor) g_hooks.wait_cursor(on);
}
void WarningBeep() {
  if (g_hooks.warning_beep) g_hooks.warning_beep();
}
int SettingsDialog(int id) { return g_hooks.dialog ? g_hooks.dialog(id) : 0; }
char* MutablePartsIdBuffer() { return g_parts_id; }

void SetCommandHooks(const CommandHooks& hooks) { g_hooks = hooks; }
hvset::PlacementSettings& CurrentPlacementSettings() { return g_placement; }
hvset::PartsTextSettings& CurrentTextSettings() { return g_text; }
PlacementContext& Context() { return g_context; }
const char* PartsIdBuffer() { return g_parts_id; }

int StartExtrCmdEntry(void* host_window, int value) {
  // Both arguments are stored before RunEntry calls RunPartsCommand, which reads the window
  // through g_host_window.
  g_host_window = host_window;
  g_entry_value = value;
  return hvhost::RunEntry(host_window, RunPartsCommand);
}

std::string DataFolder() {
  const char* home = hvhost::ProfileValue("SYSTEM", "HOMEDIR");
  const char* data = hvhost::ProfileValue("SYSTEM", "SYSDATADIR");
  std::string path = std::string(home ? home : "") + "\\" + (data ? data : "") + "\\morvik\\";
  // The Chinese data folder follows with its own backslash: two in a row.
  if (hvhost::Language() == 2052) path += "\\datacn\\";
  return path;
}

bool IsEditModeName(const std::string& name) {
  static const char kPrefix[] = "morvikedit";
  // A case-insensitive test for the 10-character prefix. "MorvikEdit2012.dll" passes, while
  // "morvik.dll" is too short and fails.
  if (name.size() < sizeof kPrefix - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kPrefix; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i]) return false;
  return true;
}

bool PresetFromStartElement(hvhost::Element start, char* parts_id, int size) {
  // Cleared first, so a false result leaves an empty ID. The last byte is forced to 0 after the
  // read.
  std::memset(parts_id, 0, static_cast<size_t>(size));
  const hvhost::Element group = start ? hvhost::GroupOf(start) : 0;
  if (!group || !hvprop::ReadProperty(group, hvprop::kGroupMorvik, hvprop::kPartsId, parts_id, size))
    return false;
  parts_id[size - 1] = 0;
  uint8_t origin[16] = {};
  // The origin is two little-endian doubles at offsets 0 and 8 and is set only when found. A part
  // without one still returns true.
  if (hvprop::FindInGroup(start, hvprop::kGroupMorvik, hvprop::kBaseOrig, origin, sizeof origin))
    BoundbxrSetCurOrigPos(kr_get_lef64(origin), kr_get_lef64(origin + 8));
  return true;
}

int ActOnCatalogResult(int r, PlacementContext* ctx) {
  // 0 and -1 beep and end. 1 ends quietly. 2 runs the placement loop, which returns 1 to the
  // catalog when there is no hook. 3 captures. 5 and 6 go back to the catalog. Anything else exits
  // the core command and ends.
  switch (r) {
    case 0:
    case -1:
      if (g_hooks.warning_beep) g_hooks.warning_beep();
      return 0;
    case 1:
      return 0;
    case 2:
      return g_hooks.placement_loop ? g_hooks.placement_loop(ctx) : 1;
    case 3: {
      uint8_t info[hvhost::kDrawingInfoSize] = {};
      hvhost::DrawingInfo(hvhost::CurrentDatabase(), info);
      // One byte larger than the copied bytes and zero-filled, so the drawing name always ends.
      char title[hvhost::kDrawingInfoSize - hvhost::kDrawingInfoNameOffset + 1] = {};
      std::memcpy(title, info + hvhost::kDrawingInfoNameOffset, sizeof title - 1);
      // The capture hook runs each time the window answers 4. Any other answer goes back to the
      // catalog.
      while (BoundbxrCreateGetCadDataWindow(title) == 4)
        if (g_hooks.capture) g_hooks.capture(ctx);
      return 1;
    }
    case 5:
    case 6:
      return 1;
    default:
      BoundBxrExitCmd();
      return 0;
  }
}

int RunPartsCommand() {
  // 1. The host check with both queries.
  if (!hvhost::HostCheck(4856) || !hvhost::HostCheck(4857)) return 1;
  // 2. Binding.
  if (!BindBxrBaseLibrary(g_hooks.module_instance)) return 1;
  if (!BindBxrLayerLibrary(g_hooks.module_instance)) {
    // The first library is unbound again, so a failed start leaves nothing bound.
    UnbindBxrBaseLibrary();
    return 1;
  }
  // 3. Usage agreement.
  if (!g_hooks.usage_agreement || !g_hooks.usage_agreement(g_host_window)) {
    unbind_both();
    return 1;
  }
  // 4. Versions.
  BoundKRSetDataVerNo(15, 4);
  hvhost::Step(hvhost::kMsgCommandStart, 1, 1);
  BoundbxrSetInterfaceCommandVersionInfo("MORVIK BXR");
  // 5. Fresh context and parts-ID buffer.
  std::memset(&g_context, 0, sizeof g_context);
  std::memset(g_parts_id, 0, sizeof g_parts_id);
  // 6. Data folder.
  BoundbxrSetDefaultDataBasePath(DataFolder().c_str());
  // 7. Settings and application type.
  g_placement = hvset::LoadPlacementSettings();
  int app_type = 1;
  BoundBxrgAppType(&app_type);
  // 8. Edit mode.
  const bool edit_mode = g_hooks.module_name && IsEditModeName(g_hooks.module_name());
  // 9. Start element.
  const hvhost::Element start = hvhost::EntryStartElement();
  if (start) {
    // Only in edit mode, and only when the start element's group has a parts-ID, is the start
    // element kept as the picked part.
    if (PresetFromStartElement(start, g_parts_id, sizeof g_parts_id) && edit_mode)
      g_context.picked_part = start;
  } else if (edit_mode) {
    const int r = g_hooks.repick_panel ? g_hooks.repick_panel(&g_context) : 0;
    // In edit mode without a start element, any re-pick answer other than 1 or 2 ends the command
    // with 0.
    if (r != 1 && r != 2) {
      unbind_both();
      return 0;
    }
  }
  // 10. Catalog loop.
  for (;;) {
    SetCatalogInputModes();
    g_context.layer_scale = CurrentLayerScale();
    hvhost::Title(load_string(1).c_str());
    BoundBxrSetHelpFunc(reinterpret_cast<void*>(&help_callback));
    hvhost::Prompt(load_string(2).c_str());
    const int r = BoundBxrCreateKestrel(g_host_window, kAppCode, g_parts_id);
    std::memset(g_parts_id, 0, sizeof g_parts_id);
    load_text_settings();
    // Run after every catalog call and once more after the loop ends.
    FinishPartGroup(&g_context);
    if (!ActOnCatalogResult(r, &g_context)) break;
  }
  // 11. End.
  unbind_both();
  FinishPartGroup(&g_context);
  return 0;
}

}  // namespace hvparts
