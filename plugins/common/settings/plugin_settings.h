// The CAD plug-ins' settings store: the application layer's registry logic
// compiled into the plug-in (current user first, then the machine, copied up;
// writes to both), under the product key and the application keyword that
// the bound layer gives (none while it is unbound).
#pragma once

#include "krlayer_settings/settings_backend.h"

namespace krplug {

int ReadSettingStr(const char* section, const char* name, char* buf, int size);
int ReadSettingBinary(const char* section, const char* name, void* buf, int size);
int WriteSettingStr(const char* section, const char* name, const char* text);
int WriteSettingBinary(const char* section, const char* name, const void* data, int size);

// Reads a 4-byte integer; true when a value of exactly four bytes was read.
bool ReadSettingInt(const char* section, const char* name, int* value);
bool ReadSettingDouble(const char* section, const char* name, double* value);
int WriteSettingInt(const char* section, const char* name, int value);
int WriteSettingDouble(const char* section, const char* name, double value);

// The registry the store works on: the platform's, or a test's (null
// restores the platform's).
void SetSettingsRegistry(krlayer::Registry* registry);

}  // namespace krplug
