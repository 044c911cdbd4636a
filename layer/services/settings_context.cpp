// The process-wide values of the settings store and the context of a call.
#include <cstring>

#include "core_api.h"
#include "krlayer_settings/settings_store.h"

namespace krlayer {

namespace {

struct TestPlatform {
  Registry* registry = nullptr;
  Profile* profile = nullptr;
  FileSystem* files = nullptr;
  std::string app_folder;
  int lang_id = 0;
};

TestPlatform& test_platform() {
  static TestPlatform p;
  return p;
}

}  // namespace

// The host's main ini file name (KRSetMainIniFileName), 1023 characters.
char g_main_ini_override[kNameSize] = {};

SettingsContext CurrentContext() {
  SettingsContext ctx;
  PlatformContext(&ctx);
  const TestPlatform& t = test_platform();
  if (t.registry) ctx.registry = t.registry;
  if (t.profile) ctx.profile = t.profile;
  if (t.files) ctx.files = t.files;
  if (!t.app_folder.empty()) ctx.app_folder = t.app_folder;
  if (t.lang_id) ctx.default_lang_id = t.lang_id;
  ctx.app_code = BxrgAppCode(nullptr);
  ctx.main_ini_override = g_main_ini_override;
  return ctx;
}

void SetTestPlatform(Registry* registry, Profile* profile, FileSystem* files,
                     const std::string& app_folder, int default_lang_id) {
  TestPlatform& t = test_platform();
  t.registry = registry;
  t.profile = profile;
  t.files = files;
  t.app_folder = app_folder;
  t.lang_id = default_lang_id;
}

}  // namespace krlayer
