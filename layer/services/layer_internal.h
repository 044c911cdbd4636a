// Process-wide holders of the application layer that its services share with
// the catalog browser and the online client.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace krlayer {

// The module whose folder holds the language resource library (the browser's
// instance holder); null for the program's folder.
HINSTANCE ResModuleHolder();
HINSTANCE SetResModuleHolder(HINSTANCE module);
// Where the templates, menus and strings for `module` come from: the layer's
// cached language resource library when `module` sits beside the module that
// copy is looked for beside; otherwise a copy loaded for this call, returned
// in `*owned` for the caller to free. `module` itself when no library is found.
HINSTANCE ResourceSource(HINSTANCE module, HMODULE* owned);

// The online state that decides the user interface language; kept by the
// online client.
void SetOnlineLangState(bool online, bool switching);
bool OnlineForLang();

// The windows whose controls get the language fonts: the data list dialog and
// the catalog dialog of the browser.
void SetMainCtlFontWindows(HWND data_list_dialog, HWND catalog_dialog);

// The multibyte code page of the layer.
int LayerCodePage();

// The folder of a module (null: the program) with a trailing backslash;
// empty when the module's path cannot be had.
std::string ModuleFolder(HMODULE module);

}  // namespace krlayer
#endif
