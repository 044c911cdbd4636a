// Without the platform's registry and profile files the settings store has no
// backends of its own; tests install in-memory ones.
#include "krlayer_settings/settings_store.h"

namespace krlayer {

void PlatformContext(SettingsContext* ctx) { ctx->default_lang_id = 1041; }

}  // namespace krlayer
