// The Halvex parts command: the entry protocol of StartExtrCmd and the
// command from binding the core libraries to unbinding them.
#pragma once

#include <string>

#include "parts_settings.h"
#include "placement_context.h"

namespace hvparts {

// What the command needs of its module and platform (dialogs, sound, the
// parts the next steps add); a null member does nothing and answers 0.
struct CommandHooks {
  void* module_instance;
  // The plug-in module's file name without folder.
  std::string (*module_name)();
  int (*load_string)(int id, char* buf, int size);
  // The usage agreement (1 agreed now or before).
  int (*usage_agreement)(void* host_window);
  void (*warning_beep)();
  // The re-pick panel of edit mode: 1 or 2 go on.
  int (*repick_panel)(PlacementContext* ctx);
  // The placement panel loop: 1 back to the catalog, 0 end the command.
  int (*placement_loop)(PlacementContext* ctx);
  // Capture of marked elements when the get-CAD-data window returns 4.
  void (*capture)(PlacementContext* ctx);
  // The wait cursor on, and the arrow again.
  void (*wait_cursor)(bool on);
  // Settings dialogs 112, 104 and 106: 1 when confirmed.
  int (*dialog)(int id);
};
void SetCommandHooks(const CommandHooks& hooks);

constexpr int kAppCode = 0x21080027;
constexpr int kPartsIdSize = 1024;

// The entry: stores its arguments, asks the host check, fetches the
// tolerance and start element, runs the command and gives back every host
// memory block. 0 when the host refuses.
int StartExtrCmdEntry(void* host_window, int value);
// 1 when the command could not start, else 0.
int RunPartsCommand();

// The command's placement settings (loaded at command start, replaced by
// the settings dialog).
hvset::PlacementSettings& CurrentPlacementSettings();
hvset::PartsTextSettings& CurrentTextSettings();

// Pieces of the command, for the tests.
std::string DataFolder();
bool IsEditModeName(const std::string& module_file_name);
// The start element's presets: the parts-ID of its group into the buffer
// and the origin of the part; false when its group has no PARTSID.
bool PresetFromStartElement(hvhost::Element start, char* parts_id, int size);
// The last catalog result r: 0 end, 1 catalog again (what the loop does next).
int ActOnCatalogResult(int r, PlacementContext* ctx);
PlacementContext& Context();
// The host input modes set before each catalog call.
void SetCatalogInputModes();
// A string of the plug-in's string table.
std::string CommandString(int id);
void WaitCursor(bool on);
void WarningBeep();
int SettingsDialog(int id);
// The parts-ID buffer, written by a pick of a placed part.
char* MutablePartsIdBuffer();
const char* PartsIdBuffer();

}  // namespace hvparts
