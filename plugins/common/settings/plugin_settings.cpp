// The plug-ins' copy of the settings store over the layer's registry logic.
#include "plugin_settings.h"

#include <cstring>

#include "core_binding.h"
#include "kr_port.h"
#include "krlayer_settings/settings_store.h"

namespace krplug {

namespace {

// Set by SetSettingsRegistry; while it is non-null it replaces the platform registry on every
// call.
krlayer::Registry* g_test_registry = nullptr;

// A fresh context is built for every read and write, so a changed registry or a newly bound
// keyword takes effect on the next call.
krlayer::SettingsContext context() {
  krlayer::SettingsContext ctx;
#ifdef _WIN32
  ctx.registry = krlayer::PlatformRegistry();
#endif
  // A test registry wins over the platform one; off Windows it is the only registry that is ever
  // set.
  if (g_test_registry) ctx.registry = g_test_registry;
  char keyword[krlayer::kKeywordSize] = {};
  // When the layer is unbound or the query fails, the keyword is empty, yet keyword_given is still
  // set to true.
  if (!BoundBxrGetAppKeyWord(0, keyword, sizeof keyword)) keyword[0] = 0;
  ctx.keyword_given = true;
  ctx.keyword = keyword;
  return ctx;
}

}  // namespace

void SetSettingsRegistry(krlayer::Registry* registry) { g_test_registry = registry; }

int ReadSettingStr(const char* section, const char* name, char* buf, int size) {
  return krlayer::ReadValueUserFirst(context(), section, name, buf, size, true, krlayer::kRegString);
}

int ReadSettingBinary(const char* section, const char* name, void* buf, int size) {
  return krlayer::ReadValueUserFirst(context(), section, name, buf, size, true, krlayer::kRegBinary);
}

int WriteSettingStr(const char* section, const char* name, const char* text) {
  // Null text writes nothing and returns 0; otherwise the text is stored together with its
  // terminator.
  if (!text) return 0;
  return krlayer::WriteValueBoth(context(), section, name, text,
                                 static_cast<int>(std::strlen(text) + 1), krlayer::kRegString);
}

int WriteSettingBinary(const char* section, const char* name, const void* data, int size) {
  // Negative sizes are rejected, while a size of zero is passed on.
  if (size < 0) return 0;
  return krlayer::WriteValueBoth(context(), section, name, data, size, krlayer::kRegBinary);
}

bool ReadSettingInt(const char* section, const char* name, int* value) {
  uint8_t bytes[4] = {};
  // The read must return exactly 4; otherwise false is returned and *value is left unchanged.
  if (ReadSettingBinary(section, name, bytes, sizeof bytes) != 4) return false;
  *value = kr_get_le32s(bytes);
  return true;
}

bool ReadSettingDouble(const char* section, const char* name, double* value) {
  uint8_t bytes[8] = {};
  // Same as for integers, but with exactly 8 bytes decoded as a little-endian double.
  if (ReadSettingBinary(section, name, bytes, sizeof bytes) != 8) return false;
  *value = kr_get_lef64(bytes);
  return true;
}

int WriteSettingInt(const char* section, const char* name, int value) {
  uint8_t bytes[4];
  // Stored as 4 little-endian bytes, the layout that ReadSettingInt reads back.
  kr_put_le32(bytes, static_cast<uint32_t>(value));
  return WriteSettingBinary(section, name, bytes, sizeof bytes);
}

int WriteSettingDouble(const char* section, const char* name, double value) {
  uint8_t bytes[8];
  kr_put_lef64(bytes, value);
  return WriteSettingBinary(section, name, bytes, sizeof bytes);
}

}  // namespace krplug
