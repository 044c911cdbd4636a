// What the CAD output takes from the platform: the local time, the temp
// folder, files of the application folder and hidden program starts.
#pragma once

#include <windows.h>

#include <string>

#include "handover_text.h"

namespace krcad {

LocalTime LocalNow();
// The user's temp folder with a backslash; empty when there is none.
std::string TempFolder();
// The application folder (the layer's) with a backslash; empty when unknown.
std::string AppFolder();
// A file of the application folder by its full path; empty when unknown.
std::string AppFile(const char* name);

// Starts a program through the shell with the "open" verb, its window
// hidden, in the given working folder, without waiting for it and without
// any box of the shell's own; true when the shell reports success.
bool ShellOpenHidden(HWND owner, const std::string& program, const std::string& parameters,
                     const std::string& folder);

}  // namespace krcad
