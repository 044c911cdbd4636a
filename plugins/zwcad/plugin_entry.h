// The plug-in's entry: what the host's load and unload messages do.
#pragma once

#include <cstdint>

namespace krzw {

// The module instance: it locates the plug-in folder and is the plug-in's
// resource handle.
void SetModuleInstance(void* instance);
void* ModuleInstance();

// Message 1 loads (0, or 3 when a core library can't be bound), message 2
// unloads, others are ignored.
int EntryPoint(int msg, void* app);

// The menu timer's tick: loads the menu file stored in "ZWMENU" once.
void MenuTimerProc(uintptr_t timer_id);
// The command text that loads a menu file: backslashes become slashes. False
// (and an empty text) for a blank path, a path with a double quote or a
// control character, or a text that does not fit.
bool MenuLoadCommand(const char* path, char16_t* command, int size);

}  // namespace krzw
